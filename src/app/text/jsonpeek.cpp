#include "app/text/jsonpeek.h"

#include <QSet>

namespace jsonpeek {

namespace {

bool isSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Scanner
{
public:
    explicit Scanner(const QByteArray &bytes)
        : m_data(bytes.constData())
        , m_size(bytes.size())
    {}

    bool atEnd() const { return m_pos >= m_size; }
    char peek() const { return m_data[m_pos]; }
    void advance() { ++m_pos; }
    void setPos(qsizetype p) { m_pos = p; }

    void skipSpace()
    {
        while (m_pos < m_size && isSpace(m_data[m_pos]))
            ++m_pos;
    }

    // Position just after the opening quote; a null output only passes over the string.
    bool readString(QString *out)
    {
        QByteArray pending;
        while (m_pos < m_size) {
            const char c = m_data[m_pos++];
            if (c == '"') {
                if (out)
                    out->append(QString::fromUtf8(pending));
                return true;
            }
            if (c != '\\') {
                if (out)
                    pending.append(c);
                continue;
            }
            if (m_pos >= m_size)
                return false;
            const char e = m_data[m_pos++];
            char plain = 0;
            switch (e) {
            case '"':
            case '/':
            case '\\':
                plain = e;
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                if (m_size - m_pos < 4)
                    return false;
                int unit = 0;
                for (int i = 0; i < 4; ++i) {
                    const int h = hexValue(m_data[m_pos + i]);
                    if (h < 0)
                        return false;
                    unit = unit * 16 + h;
                }
                m_pos += 4;
                if (out) {
                    // Decode what came before so that the order stays.
                    out->append(QString::fromUtf8(pending));
                    pending.clear();
                    out->append(QChar(char16_t(unit)));
                }
                continue;
            }
            default:
                return false;
            }
            if (out)
                pending.append(plain);
        }
        return false;
    }

    // Position on "[" or "{"; brackets of both kinds are counted together.
    bool skipNested()
    {
        int depth = 0;
        while (m_pos < m_size) {
            const char c = m_data[m_pos++];
            if (c == '"') {
                if (!readString(nullptr))
                    return false;
            } else if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                if (--depth == 0)
                    return true;
            }
        }
        return false;
    }

    // A literal runs up to white space, ",", "}" or "]"; false when the input ends first.
    bool readLiteral(QByteArray *out)
    {
        const qsizetype start = m_pos;
        while (m_pos < m_size) {
            const char c = m_data[m_pos];
            if (isSpace(c) || c == ',' || c == '}' || c == ']') {
                *out = QByteArray(m_data + start, m_pos - start);
                return true;
            }
            ++m_pos;
        }
        return false;
    }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

} // namespace

QHash<QString, Scalar> scalars(const QByteArray &bytes, const QStringList &keys)
{
    QHash<QString, Scalar> result;
    if (keys.isEmpty())
        return result;
    const QSet<QString> wanted(keys.cbegin(), keys.cend());
    Scanner s(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        s.setPos(3);
    s.skipSpace();
    if (s.atEnd() || s.peek() != '{')
        return result;
    s.advance();
    for (;;) {
        s.skipSpace();
        if (s.atEnd() || s.peek() != '"')
            break;
        s.advance();
        QString name;
        if (!s.readString(&name))
            break;
        s.skipSpace();
        if (s.atEnd() || s.peek() != ':')
            break;
        s.advance();
        s.skipSpace();
        if (s.atEnd())
            break;
        const bool want = wanted.contains(name) && !result.contains(name);
        const char c = s.peek();
        if (c == '"') {
            s.advance();
            QString text;
            if (!s.readString(want ? &text : nullptr))
                break;
            if (want)
                result.insert(name, Scalar{Scalar::String, text});
        } else if (c == '[' || c == '{') {
            if (!s.skipNested())
                break;
        } else {
            QByteArray literal;
            if (!s.readLiteral(&literal))
                break;
            int kind;
            if (literal == "true" || literal == "false") {
                kind = Scalar::Bool;
            } else if (literal == "null") {
                kind = Scalar::Null;
            } else {
                bool ok = false;
                literal.toDouble(&ok);
                if (!ok)
                    break;
                kind = Scalar::Number;
            }
            if (want)
                result.insert(name, Scalar{kind, QString::fromLatin1(literal)});
        }
        if (result.size() == wanted.size())
            break;
        s.skipSpace();
        if (s.atEnd() || s.peek() != ',')
            break;
        s.advance();
    }
    return result;
}

} // namespace jsonpeek
