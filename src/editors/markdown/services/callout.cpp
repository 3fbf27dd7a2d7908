#include "editors/markdown/services/callout.h"

#include <QRegularExpression>

namespace callout {

Kind kindOf(const QString &type)
{
    const QString t = type.trimmed().toUpper();
    static const QStringList tip = {QStringLiteral("TIP"),
                                    QStringLiteral("HINT"),
                                    QStringLiteral("SUCCESS"),
                                    QStringLiteral("CHECK"),
                                    QStringLiteral("DONE")};
    static const QStringList important = {QStringLiteral("IMPORTANT"),
                                          QStringLiteral("EXAMPLE"),
                                          QStringLiteral("QUOTE"),
                                          QStringLiteral("CITE"),
                                          QStringLiteral("ABSTRACT"),
                                          QStringLiteral("SUMMARY"),
                                          QStringLiteral("TLDR")};
    static const QStringList warning = {QStringLiteral("WARNING"), QStringLiteral("ATTENTION")};
    static const QStringList danger = {QStringLiteral("DANGER"),
                                       QStringLiteral("ERROR"),
                                       QStringLiteral("BUG"),
                                       QStringLiteral("FAILURE"),
                                       QStringLiteral("FAIL"),
                                       QStringLiteral("MISSING")};
    if (tip.contains(t))
        return Tip;
    if (important.contains(t))
        return Important;
    if (warning.contains(t))
        return Warning;
    if (t == QLatin1String("CAUTION"))
        return Caution;
    if (danger.contains(t))
        return Danger;
    return Note;
}

Header parseHeader(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\[!([A-Za-z]{1,20})\][-+]?[ \t]*([^\n\x{2028}]*))"));
    Header h;
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return h;
    h.matched = true;
    h.text = m.captured(0);
    h.type = m.captured(1).toUpper();
    h.title = m.captured(2).trimmed();
    return h;
}

QColor accentColor(int kind, bool dark)
{
    switch (kind) {
    case 1:
        return dark ? QColor(63, 185, 80) : QColor(25, 115, 53);
    case 2:
        return dark ? QColor(171, 125, 248) : QColor(111, 66, 193);
    case 3:
        return dark ? QColor(210, 153, 34) : QColor(138, 90, 0);
    case 4:
    case 5:
        return dark ? QColor(248, 81, 73) : QColor(207, 34, 46);
    default:
        return dark ? QColor(68, 147, 248) : QColor(9, 105, 218);
    }
}

} // namespace callout
