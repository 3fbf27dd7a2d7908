#include "app/text/shellquote.h"

#include <QRegularExpression>

namespace shellquote {

namespace {

bool isPlain(const QString &word)
{
    for (const QChar c : word) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                        || (u >= u'0' && u <= u'9') || u == u'_' || u == u'@' || u == u'%'
                        || u == u'+' || u == u'=' || u == u':' || u == u',' || u == u'.'
                        || u == u'/' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

QString powershell(const QString &word)
{
    QString out = QStringLiteral("'");
    for (const QChar c : word) {
        out += c;
        // PowerShell also ends a single-quoted string at the typographic single quotes.
        if (c == u'\'' || c == QChar(0x2018) || c == QChar(0x2019) || c == QChar(0x201A)
            || c == QChar(0x201B))
            out += c;
    }
    return out + u'\'';
}

QString cmd(const QString &word)
{
    // cmd has no escape inside double quotes: a double quote cannot be passed at all.
    QString inner = word;
    inner.remove(u'"');
    return u'"' + inner + u'"';
}

enum class Context { Outside, Single, Double };

QString quotedFor(Context context, const QString &value)
{
    switch (context) {
    case Context::Single: {
        QString out = value;
        return out.replace(QLatin1String("'"), QLatin1String("'\\''"));
    }
    case Context::Double: {
        QString out;
        for (const QChar c : value) {
            if (c == u'\\' || c == u'"' || c == u'$' || c == u'`')
                out += u'\\';
            out += c;
        }
        return out;
    }
    case Context::Outside:
        break;
    }
    return posix(value);
}

} // namespace

Syntax platformSyntax()
{
#ifdef Q_OS_WIN
    return Syntax::Cmd;
#else
    return Syntax::Posix;
#endif
}

QString posix(const QString &word)
{
    if (word.isEmpty())
        return QStringLiteral("''");
    if (isPlain(word))
        return word;
    QString inner = word;
    inner.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return u'\'' + inner + u'\'';
}

QString quote(const QString &word, Syntax syntax)
{
    switch (syntax) {
    case Syntax::Posix:
        return posix(word);
    case Syntax::PowerShell:
        return word.isEmpty() || !isPlain(word) ? powershell(word) : word;
    case Syntax::Cmd:
        return word.isEmpty() || !isPlain(word) ? cmd(word) : word;
    }
    return posix(word);
}

QString substitutePosix(const QString &text,
                        const QRegularExpression &pattern,
                        const std::function<std::optional<QString>(const QString &)> &valueFor)
{
    QString out;
    out.reserve(text.size());
    Context context = Context::Outside;
    qsizetype i = 0;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    QRegularExpressionMatch next = it.hasNext() ? it.next() : QRegularExpressionMatch();
    while (i < text.size()) {
        // A match that starts inside text the scan took as a whole (an escaped character)
        // is dropped.
        while (next.hasMatch() && next.capturedStart() < i)
            next = it.hasNext() ? it.next() : QRegularExpressionMatch();
        if (next.hasMatch() && next.capturedStart() == i) {
            const std::optional<QString> value = valueFor(next.captured(1));
            out += value ? quotedFor(context, *value) : next.captured(0);
            i = next.capturedEnd();
            next = it.hasNext() ? it.next() : QRegularExpressionMatch();
            continue;
        }
        const QChar c = text.at(i);
        out += c;
        ++i;
        switch (context) {
        case Context::Outside:
            if (c == u'\\' && i < text.size()) {
                out += text.at(i);
                ++i;
            } else if (c == u'\'') {
                context = Context::Single;
            } else if (c == u'"') {
                context = Context::Double;
            }
            break;
        case Context::Single:
            if (c == u'\'')
                context = Context::Outside;
            break;
        case Context::Double:
            if (c == u'\\' && i < text.size()) {
                out += text.at(i);
                ++i;
            } else if (c == u'"') {
                context = Context::Outside;
            }
            break;
        }
    }
    return out;
}

} // namespace shellquote
