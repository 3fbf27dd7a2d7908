#include "app/core/startargs.h"

#include "app/files/workspacefiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace startargs {

namespace {
const QString kDoubleDash = QStringLiteral("--");
} // namespace

bool isAppLinkArgument(const QString &argument)
{
    return argument.startsWith(QLatin1String("orvelle:"), Qt::CaseInsensitive);
}

QList<Target> targets(const QStringList &arguments)
{
    static const QRegularExpression urlPattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    QList<Target> out;
    bool optionsEnded = false;
    for (int i = 1; i < arguments.size(); ++i) {
        QString arg = arguments.at(i);
        if (!optionsEnded) {
            if (arg == kDoubleDash) {
                optionsEnded = true;
                continue;
            }
            if (arg.startsWith(QLatin1Char('-')) && !QFileInfo::exists(arg))
                continue;
            // An app link is followed as a link, never also opened as a folder.
            if (isAppLinkArgument(arg))
                continue;
        }
        if (urlPattern.match(arg).hasMatch()) {
            const QUrl url(arg, QUrl::TolerantMode);
            if (!url.isLocalFile())
                continue;
            arg = url.toLocalFile();
        }
        Target target;
        target.path = QFileInfo(arg).absoluteFilePath();
        if (workspacefiles::isNetworkLocation(arg)
            || workspacefiles::isNetworkLocation(target.path))
            target.isFile = !QFileInfo(target.path).suffix().isEmpty();
        else {
            const QFileInfo info(target.path);
            target.isFile = info.exists() && info.isFile();
        }
        out << target;
    }
    return out;
}

bool hasStandalone(const QStringList &arguments)
{
    return arguments.indexOf(QStringLiteral("--standalone"), 1) >= 1;
}

bool hasTray(const QStringList &arguments)
{
    return arguments.indexOf(QStringLiteral("--tray"), 1) >= 1;
}

QStringList appLinks(const QStringList &arguments)
{
    QStringList links;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == kDoubleDash)
            break;
        if (arg.size() <= maxAppLinkLength && isAppLinkArgument(arg))
            links << arg;
    }
    return links;
}

bool trayOnly(const QStringList &arguments)
{
    return hasTray(arguments) && targets(arguments).isEmpty() && appLinks(arguments).isEmpty()
           && !hasStandalone(arguments);
}

QStringList
messages(const QList<Target> &targets, bool standalone, const QStringList &appLinks, bool tray)
{
    QStringList out;
    for (const Target &t : targets)
        out << (t.isFile ? QStringLiteral("OPENFILE\n") + t.path : t.path);
    for (const QString &link : appLinks)
        out << QStringLiteral("APPLINK\n") + link;
    if (out.isEmpty()) {
        if (standalone)
            out << QStringLiteral("STANDALONE");
        else if (tray)
            out << QStringLiteral("TRAY");
        else
            out << QString();
    }
    return out;
}

} // namespace startargs
