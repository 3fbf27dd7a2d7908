#include "window/links/wikilinkopener.h"

#include "app/runtime/inflight.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/mdoutline.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/links/anchoropener.h"
#include "window/mainwindow.h"
#include "workspace/links/notelinks.h"
#include "workspace/links/vaultindex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBlock>

namespace wikilinkopener {

namespace {

const char *const kGeneration = "zuWikilinkGen";

QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

void show(MainWindow *w, const QString &file, const QString &ref)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != QLatin1String("md") && suffix != QLatin1String("markdown")) {
        if (ref.isEmpty())
            w->openInTab(file, false);
        else
            anchoropener::open(w, file, ref);
        return;
    }
    w->openInTab(file, false);
    if (ref.isEmpty())
        return;
    w->currentPageLoaded();
    MarkdownView *view = w->currentMarkdownView();
    if (!view || QDir::cleanPath(view->filePath()) != QDir::cleanPath(file))
        return;
    // The text as edited, unsaved changes included.
    const QString text = view->markdownText();
    const bool block = ref.startsWith(QLatin1Char('^'));
    const int line = text.isEmpty() ? -1
                     : block        ? notelinks::blockAnchorLine(text, ref)
                                    : mdoutline::headingLine(text, ref);
    if (line < 0) {
        w->showStatus(block ? windowText("Bloco não encontrado: %1").arg(ref)
                            : windowText("Seção não encontrada: %1").arg(ref),
                      4000);
        return;
    }
    MarkdownEditor *editor = view->sourceEditor();
    const QTextBlock textBlock = editor->document()->findBlockByNumber(line);
    if (!textBlock.isValid())
        return;
    editor->setTextCursor(QTextCursor(textBlock));
    editor->ensureCursorVisible();
    editor->setFocus();
}

} // namespace

QString target(const QString &link)
{
    return notelinks::linkPath(link);
}

QString anchor(const QString &link)
{
    return notelinks::linkHeading(link);
}

QString resolve(const QString &root, const QString &linkingNote, const QString &target)
{
    if (target.isEmpty() || root.isEmpty())
        return QString();
    return notelinks::VaultIndex(root).resolve(linkingNote, target);
}

void open(MainWindow *window, const QString &link, const QString &linkingNote)
{
    if (!window)
        return;
    const QString note = target(link);
    const QString ref = anchor(link);
    if (note.isEmpty() && ref.isEmpty())
        return;
    const quint64 generation = window->property(kGeneration).toULongLong() + 1;
    window->setProperty(kGeneration, generation);
    if (note.isEmpty()) {
        QString file = linkingNote;
        if (file.isEmpty() && window->currentMarkdownView())
            file = window->currentMarkdownView()->filePath();
        if (!file.isEmpty())
            show(window, file, ref);
        return;
    }
    const QString root = window->rootPath();
    if (root.isEmpty()) {
        window->showStatus(windowText("Nota não encontrada: %1").arg(note), 4000);
        return;
    }
    QPointer<MainWindow> guarded(window);
    auto finish = [guarded, generation, note, ref](const QString &found) {
        if (!guarded || guarded->isDestroying()
            || guarded->property(kGeneration).toULongLong() != generation)
            return;
        if (found.isEmpty())
            guarded->showStatus(windowText("Nota não encontrada: %1").arg(note), 4000);
        else
            show(guarded, found, ref);
    };
    const bool started = inflight::start("MainWindow::openWikilink", [=] {
        QString found;
        try {
            found = resolve(root, linkingNote, note);
        } catch (...) {
            found.clear();
        }
        QMetaObject::invokeMethod(
            qApp, [finish, found] { finish(found); }, Qt::QueuedConnection);
    });
    if (!started)
        finish(QString());
}

} // namespace wikilinkopener
