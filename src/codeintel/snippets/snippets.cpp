#include "codeintel/snippets/snippets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace snippets {

namespace {

const QStringList &cFamily()
{
    static const QStringList names = {QStringLiteral("C++"),
                                      QStringLiteral("Java"),
                                      QStringLiteral("C#"),
                                      QStringLiteral("JavaScript"),
                                      QStringLiteral("TypeScript")};
    return names;
}

QList<Snippet> &activeList()
{
    static QList<Snippet> list = builtins();
    return list;
}

bool appliesIn(const Snippet &s, const QString &language)
{
    return s.languages.isEmpty() || s.languages.contains(language, Qt::CaseInsensitive);
}

bool sharesLanguage(const Snippet &a, const Snippet &b)
{
    if (a.languages.isEmpty() || b.languages.isEmpty())
        return true;
    for (const QString &name : a.languages) {
        if (b.languages.contains(name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int utf8Length(QStringView text)
{
    // Counted without encoding: one byte below U+0080, two below U+0800, four for a pair.
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size()
                 && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QList<Snippet> builtins()
{
    const QStringList sql{QStringLiteral("SQL")};
    const QStringList python{QStringLiteral("Python")};
    const QStringList cpp{QStringLiteral("C++")};
    auto s = [](const char *prefix, const char *body, const char *description, QStringList langs) {
        return Snippet{QString::fromUtf8(prefix),
                       QString::fromUtf8(body),
                       QString::fromUtf8(description),
                       langs};
    };
    return {
        s("todo", "TODO: $0", "Marcador TODO", {}),
        s("fixme", "FIXME: $0", "Marcador FIXME", {}),
        s("fori",
          "for (int ${1:i} = 0; $1 < ${2:n}; $1++) {\n\t$0\n}",
          "Laço for com índice",
          cFamily()),
        s("forr",
          "for (const auto &${1:item} : ${2:items}) {\n\t$0\n}",
          "Laço range-based (C++)",
          cpp),
        s("main", "int main() {\n\t$0\n\treturn 0;\n}", "Função main (C/C++)", cpp),
        s("ifmain",
          "if __name__ == \"__main__\":\n\t${0:main()}",
          "Guarda __main__ (Python)",
          python),
        s("def", "def ${1:name}($2):\n\t$0", "Função (Python)", python),
        s("sf", "SELECT * FROM ${1:TABLE};$0", "SELECT * FROM tabela", sql),
        s("sc", "SELECT COUNT(*) FROM ${1:TABLE};$0", "Contar as linhas de uma tabela", sql),
        s("sw", "SELECT *\nFROM ${1:TABLE}\nWHERE ${2:CONDITION};$0", "SELECT com WHERE", sql),
        s("sj",
          "SELECT *\nFROM ${1:TABLE1} a\nJOIN ${2:TABLE2} b ON b.${3:ID} = a.${4:ID};$0",
          "SELECT com JOIN",
          sql),
        s("sg",
          "SELECT ${2:COLUMN}, COUNT(*)\nFROM ${1:TABLE}\nGROUP BY $2\nORDER BY 2 DESC;$0",
          "Contagem por grupo (GROUP BY)",
          sql),
        s("ins",
          "INSERT INTO ${1:TABLE} (${2:COLUMNS})\nVALUES (${3:VALUES});$0",
          "INSERT INTO",
          sql),
        s("upd",
          "UPDATE ${1:TABLE}\nSET ${2:COLUMN} = ${3:VALUE}\nWHERE ${4:CONDITION};$0",
          "UPDATE com WHERE",
          sql),
        s("del", "DELETE FROM ${1:TABLE}\nWHERE ${2:CONDITION};$0", "DELETE com WHERE", sql),
    };
}

QHash<QString, QString> legacyBodies()
{
    return {
        {QStringLiteral("todo"), QStringLiteral("TODO: $0")},
        {QStringLiteral("fixme"), QStringLiteral("FIXME: $0")},
        {QStringLiteral("fori"), QStringLiteral("for (int i = 0; i < $0; i++) {\n\t\n}")},
        {QStringLiteral("forr"), QStringLiteral("for (const auto &$0 : ) {\n\t\n}")},
        {QStringLiteral("main"), QStringLiteral("int main() {\n\t$0\n\treturn 0;\n}")},
        {QStringLiteral("ifmain"), QStringLiteral("if __name__ == \"__main__\":\n\t$0")},
        {QStringLiteral("def"), QStringLiteral("def $0():\n\t")},
    };
}

bool isSqlLanguage(const QString &language)
{
    return language.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0;
}

QList<Snippet> active()
{
    return activeList();
}

void setActive(const QList<Snippet> &list)
{
    activeList() = list.isEmpty() ? builtins() : list;
}

bool find(const QString &word, const QString &language, Snippet *out)
{
    if (word.isEmpty())
        return false;
    const Qt::CaseSensitivity cs
        = isSqlLanguage(language) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const Snippet *general = nullptr;
    for (const Snippet &s : activeList()) {
        if (s.prefix.compare(word, cs) != 0 || !appliesIn(s, language))
            continue;
        // A snippet bound to the language beats a general one, wherever it stands.
        if (!s.languages.isEmpty()) {
            if (out)
                *out = s;
            return true;
        }
        if (!general)
            general = &s;
    }
    if (!general)
        return false;
    if (out)
        *out = *general;
    return true;
}

QList<Snippet> complete(const QString &word, const QString &language)
{
    QList<Snippet> found;
    if (word.isEmpty())
        return found;
    const Qt::CaseSensitivity cs
        = isSqlLanguage(language) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const Snippet &s : activeList()) {
        if (appliesIn(s, language) && s.prefix.startsWith(word, cs))
            found.append(s);
    }
    return found;
}

QList<Snippet> upgrade(const QList<Snippet> &list, int seed)
{
    if (seed >= kCurrentSeed)
        return list;
    const QHash<QString, QString> legacy = legacyBodies();
    QList<Snippet> out = list;
    // Built-ins missing from the stored list go after it, so the walk covers only stored ones.
    const qsizetype stored = out.size();
    for (const Snippet &builtIn : builtins()) {
        bool present = false;
        for (qsizetype i = 0; i < stored; ++i) {
            Snippet &user = out[i];
            if (user.prefix != builtIn.prefix || !sharesLanguage(user, builtIn))
                continue;
            present = true;
            // Only a body the user never edited is replaced.
            if (user.languages.isEmpty() && user.body == legacy.value(user.prefix)) {
                user.languages = builtIn.languages;
                user.body = builtIn.body;
            }
        }
        if (!present)
            out.append(builtIn);
    }
    return out;
}

QList<Snippet> fromJson(const QByteArray &bytes)
{
    QList<Snippet> list;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isArray())
        return list;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Snippet s;
        s.prefix = o.value(QLatin1String("prefix")).toString();
        if (s.prefix.isEmpty())
            continue;
        s.body = o.value(QLatin1String("body")).toString();
        s.description = o.value(QLatin1String("description")).toString();
        for (const QJsonValue &name : o.value(QLatin1String("languages")).toArray()) {
            const QString trimmed = name.toString().trimmed();
            if (!trimmed.isEmpty())
                s.languages.append(trimmed);
        }
        list.append(s);
    }
    return list;
}

QByteArray toJson(const QList<Snippet> &list)
{
    QJsonArray array;
    for (const Snippet &s : list) {
        QJsonObject o{{QStringLiteral("prefix"), s.prefix}, {QStringLiteral("body"), s.body}};
        if (!s.description.isEmpty())
            o.insert(QLatin1String("description"), s.description);
        if (!s.languages.isEmpty())
            o.insert(QLatin1String("languages"), QJsonArray::fromStringList(s.languages));
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QList<Segment> parseBody(const QString &body)
{
    QList<Segment> segments;
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty()) {
            segments.append({false, 0, false, pending});
            pending.clear();
        }
    };
    const qsizetype n = body.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = body.at(i);
        if (c == u'\\') {
            if (i + 1 < n
                && (body.at(i + 1) == u'$' || body.at(i + 1) == u'}' || body.at(i + 1) == u'\\')) {
                pending += body.at(i + 1);
                i += 2;
            } else {
                pending += c;
                ++i;
            }
            continue;
        }
        if (c != u'$') {
            pending += c;
            ++i;
            continue;
        }
        // "$" followed by digits.
        qsizetype k = i + 1;
        while (k < n && isDigit(body.at(k)))
            ++k;
        if (k > i + 1) {
            flush();
            segments.append({true, body.mid(i + 1, k - i - 1).toInt(), false, QString()});
            i = k;
            continue;
        }
        // "${" digits, then "}" or ":" default "}".
        if (i + 1 < n && body.at(i + 1) == u'{') {
            k = i + 2;
            while (k < n && isDigit(body.at(k)))
                ++k;
            if (k > i + 2 && k < n) {
                const int index = body.mid(i + 2, k - i - 2).toInt();
                if (body.at(k) == u'}') {
                    flush();
                    segments.append({true, index, false, QString()});
                    i = k + 1;
                    continue;
                }
                if (body.at(k) == u':') {
                    QString value;
                    qsizetype m = k + 1;
                    bool closed = false;
                    while (m < n) {
                        const QChar d = body.at(m);
                        if (d == u'\\' && m + 1 < n) {
                            value += body.at(m + 1);
                            m += 2;
                            continue;
                        }
                        if (d == u'}') {
                            closed = true;
                            break;
                        }
                        value += d;
                        ++m;
                    }
                    if (closed) {
                        flush();
                        segments.append({true, index, true, value});
                        i = m + 1;
                        continue;
                    }
                }
            }
        }
        // Anything else: the "$" alone is literal and reading goes on after it.
        pending += c;
        ++i;
    }
    flush();
    return segments;
}

Expansion expand(const QString &body, const QString &indent, const QString &indentStep)
{
    const QList<Segment> segments = parseBody(body);
    QHash<int, QString> defaults;
    for (const Segment &s : segments) {
        if (s.tabStop && s.hasDefault && !defaults.contains(s.index))
            defaults.insert(s.index, s.text);
    }

    Expansion out;
    int bytes = 0;
    QMap<int, bool> numbers;
    bool hasFinal = false;
    for (const Segment &s : segments) {
        const QString piece = s.tabStop ? defaults.value(s.index) : s.text;
        QString converted;
        converted.reserve(piece.size());
        for (const QChar c : piece) {
            if (c == u'\n')
                converted += u'\n' + indent;
            else if (c == u'\t')
                converted += indentStep;
            else
                converted += c;
        }
        const int length = utf8Length(converted);
        if (s.tabStop) {
            out.stops.append({s.index, bytes, length});
            if (s.index > 0)
                numbers.insert(s.index, true);
            else
                hasFinal = true;
        }
        out.text += converted;
        bytes += length;
    }
    out.order = numbers.keys();
    if (hasFinal)
        out.order.append(0);
    return out;
}

} // namespace snippets
