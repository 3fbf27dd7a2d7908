#include "app/files/safefilenames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace workspacefiles {

namespace {

bool isForbidden(QChar c)
{
    if (c.unicode() < 32)
        return true;
    switch (c.unicode()) {
    case '\\':
    case '/':
    case ':':
    case '*':
    case '?':
    case '<':
    case '>':
    case '|':
    case '"':
        return true;
    default:
        return false;
    }
}

void chopTrailingDotsAndBlanks(QString &s)
{
    while (!s.isEmpty() && (s.endsWith(QLatin1Char('.')) || s.endsWith(QLatin1Char(' '))))
        s.chop(1);
}

// Never leave half of a surrogate pair at the end of a cut text.
QString cutAt(const QString &s, int maxLength)
{
    if (s.size() <= maxLength)
        return s;
    int n = qMax(0, maxLength);
    if (n > 0 && n < s.size() && s.at(n - 1).isHighSurrogate() && s.at(n).isLowSurrogate())
        --n;
    return s.left(n);
}

bool exists(const QString &path)
{
    // An entry of any kind counts as taken, dangling symlinks included.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

QString safeFileName(const QString &text, int maxLength)
{
    QString s = text;
    for (QChar &c : s) {
        if (isForbidden(c))
            c = QLatin1Char('-');
    }
    s = s.simplified();
    if (maxLength >= 0 && s.size() > maxLength)
        s = cutAt(s, maxLength).trimmed();
    chopTrailingDotsAndBlanks(s);
    if (s.isEmpty())
        return QStringLiteral("Sem titulo");

    int dot = s.indexOf(QLatin1Char('.'));
    QString stem = dot < 0 ? s : s.left(dot);
    while (stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    if (isReservedStem(stem))
        s.insert(stem.size(), QLatin1Char('_'));
    return s;
}

QString safeFileComponent(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        if (isForbidden(c))
            c = QLatin1Char('_');
    }
    chopTrailingDotsAndBlanks(s);
    if (s.isEmpty())
        return QStringLiteral("_");
    static const QRegularExpression reserved(
        QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (reserved.match(s).hasMatch())
        s.prepend(QLatin1Char('_'));
    return s;
}

bool isReservedStem(const QString &stem)
{
    static const QSet<QString> stems = [] {
        QSet<QString> set = {QStringLiteral("con"),
                             QStringLiteral("prn"),
                             QStringLiteral("aux"),
                             QStringLiteral("nul")};
        for (int i = 1; i <= 9; ++i) {
            set.insert(QStringLiteral("com%1").arg(i));
            set.insert(QStringLiteral("lpt%1").arg(i));
        }
        return set;
    }();
    return stems.contains(stem.toLower());
}

QString uniquePath(const QString &folder, const QString &wantedName)
{
    const QDir dir(folder);
    if (!exists(dir.filePath(wantedName)))
        return dir.filePath(wantedName);
    const int dot = wantedName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? wantedName : wantedName.left(dot);
    const QString suffix = dot < 0 ? QString() : wantedName.mid(dot + 1);
    for (qint64 n = 2;; ++n) {
        const QString candidate = dot < 0
                                      ? QStringLiteral("%1 (%2)").arg(base).arg(n)
                                      : QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(suffix);
        if (!exists(dir.filePath(candidate)))
            return dir.filePath(candidate);
    }
}

bool isValidFileName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (isForbidden(c))
            return false;
    }
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return false;
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString stem = (dot > 0 ? name.left(dot) : name).toUpper();
    static const QStringList devices = {QStringLiteral("CON"),
                                        QStringLiteral("PRN"),
                                        QStringLiteral("AUX"),
                                        QStringLiteral("NUL"),
                                        QStringLiteral("CONIN$"),
                                        QStringLiteral("CONOUT$")};
    if (devices.contains(stem))
        return false;
    if (stem.size() == 4
        && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))) {
        const QChar d = stem.at(3);
        if (d.isDigit() && d.digitValue() != 0)
            return false;
        if (d == QChar(0x00B9) || d == QChar(0x00B2) || d == QChar(0x00B3))
            return false;
    }
    return true;
}

} // namespace workspacefiles
