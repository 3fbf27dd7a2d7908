#include "window/links/linkopener.h"

#include "window/links/anchoropener.h"
#include "window/links/applinkhandler.h"
#include "window/links/applinks.h"
#include "window/mainwindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace linkopener {

namespace {

QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

Target resolve(const QString &link, const QString &notePath, const QString &root)
{
    const QString text = link.trimmed();
    if (text.isEmpty())
        return {};
    if (applinks::isAppLink(text))
        return {Kind::App, text, {}};
    if (text.startsWith(QLatin1Char('#')))
        return {};
    const QUrl plain(text, QUrl::TolerantMode);
    QString path;
    if (plain.isLocalFile()) {
        path = plain.toLocalFile();
    } else if (!plain.scheme().isEmpty() && plain.scheme().size() > 1) {
        const QString scheme = plain.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            return {Kind::Web, plain.toString(), {}};
        return {Kind::Refused, text, {}};
    } else {
        // Markdown writes spaces in targets as %20.
        path = QUrl::fromPercentEncoding(text.toUtf8());
    }
    // A page or line anchor after the last "#" places the opened file; any other fragment
    // (a heading of a note) is for the note's own view.
    QString anchor;
    const qsizetype last = path.lastIndexOf(QLatin1Char('#'));
    if (last > 0 && anchoropener::isAnchor(path.mid(last + 1))) {
        anchor = path.mid(last + 1);
        path.truncate(last);
    }
    const qsizetype hash = path.indexOf(QLatin1Char('#'), 1);
    if (hash > 0 && !QFileInfo::exists(path))
        path.truncate(hash);
    if (QDir::isRelativePath(path)) {
        const QString base = !notePath.isEmpty() ? QFileInfo(notePath).absolutePath() : root;
        if (!base.isEmpty())
            path = QDir(base).filePath(path);
    }
    path = QDir::cleanPath(path);
    if (QFileInfo(path).isFile())
        return {Kind::File, path, anchor};
    return {Kind::Missing, path, {}};
}

void open(MainWindow *window, const QString &link, const QString &notePath)
{
    if (!window)
        return;
    const Target t = resolve(link, notePath, window->rootPath());
    switch (t.kind) {
    case Kind::Nothing:
        return;
    case Kind::Web:
        QDesktopServices::openUrl(QUrl(t.where));
        return;
    case Kind::File:
        if (t.anchor.isEmpty())
            window->openInTab(t.where, false);
        else
            anchoropener::open(window, t.where, t.anchor);
        return;
    case Kind::App: {
        const QString message = applinkhandler::follow(window, t.where);
        if (!message.isEmpty())
            window->showStatus(message, 8000);
        return;
    }
    case Kind::Missing:
        window->showStatus(windowText("Arquivo do link não encontrado: %1").arg(t.where), 8000);
        return;
    case Kind::Refused:
        window->showStatus(windowText("Link não aberto: só endereços http e https abrem no "
                                      "navegador: %1")
                               .arg(t.where),
                           8000);
        return;
    }
}

} // namespace linkopener
