#include "documents/textconvert/textconvert.h"

#include "app/text/textxform.h"

#include <QHash>
#include <QList>

namespace textconvert {

namespace {

// Decodes the string literal that starts at `pos` (a quotation mark); false on a bad escape
// or when the text ends first. `end` is the index after the closing quotation mark.
bool readString(const QString &text, int pos, QString *out, int *end)
{
    if (pos >= text.size() || text.at(pos) != u'"')
        return false;
    QString value;
    for (int i = pos + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            *out = value;
            *end = i + 1;
            return true;
        }
        if (c != u'\\') {
            value.append(c);
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text.at(i).unicode()) {
        case u'"':
        case u'/':
        case u'\\':
            value.append(text.at(i));
            break;
        case u'b':
            value.append(QChar(0x08));
            break;
        case u'f':
            value.append(QChar(0x0C));
            break;
        case u'n':
            value.append(u'\n');
            break;
        case u'r':
            value.append(u'\r');
            break;
        case u't':
            value.append(u'\t');
            break;
        case u'u': {
            if (i + 4 >= text.size())
                return false;
            bool ok = false;
            const uint code = text.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok)
                return false;
            value.append(QChar(char16_t(code)));
            i += 4;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

struct Frame
{
    bool object = false;
    QHash<QString, QString> names; // new name -> source key
};

} // namespace

RenameResult renameKeys(const QString &text, int style)
{
    RenameResult result;
    QString &out = result.text;
    out.reserve(text.size());
    QList<Frame> stack;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'{' || c == u'[') {
            stack.append(Frame{c == u'{', {}});
            out.append(c);
            ++i;
            continue;
        }
        if (c == u'}' || c == u']') {
            if (!stack.isEmpty())
                stack.removeLast();
            out.append(c);
            ++i;
            continue;
        }
        if (c != u'"') {
            out.append(c);
            ++i;
            continue;
        }
        // A string literal: to the next quotation mark not taken by an escape.
        int end = i + 1;
        while (end < n && text.at(end) != u'"')
            end += text.at(end) == u'\\' ? 2 : 1;
        end = qMin(end + 1, n);
        const QString literal = text.mid(i, end - i);
        int after = end;
        while (after < n && text.at(after).isSpace())
            ++after;
        const bool isKey
            = after < n && text.at(after) == u':' && !stack.isEmpty() && stack.last().object;
        if (!isKey) {
            out.append(literal);
            i = end;
            continue;
        }
        QString key;
        int literalEnd = 0;
        if (!readString(literal, 0, &key, &literalEnd)
            || !literal.mid(literalEnd).trimmed().isEmpty()) {
            key.clear();
        }
        const QString renamed
            = key.isEmpty() ? QString() : textxform::convertCase(key, textxform::CaseStyle(style));
        QHash<QString, QString> &names = stack.last().names;
        const auto found = names.constFind(renamed);
        if (found != names.constEnd() && *found != literal && result.collision.isEmpty())
            result.collision = renamed;
        names.insert(renamed, literal);
        if (renamed == key) {
            out.append(literal);
        } else {
            out.append(jsonQuote(renamed));
            ++result.changed;
        }
        i = end;
    }
    return result;
}

} // namespace textconvert
