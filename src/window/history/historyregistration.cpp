#include "window/history/historyregistration.h"

#include "editors/code/codeeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/history/localhistorydialog.h"
#include "window/seams/iseamhost.h"
#include "window/seams/windowcommands.h"
#include "window/tabs/editortab.h"
#include "window/viewapi/iapphost.h"
#include "window/viewapi/ifiletab.h"

#include <QCoreApplication>
#include <QPointer>

namespace historyregistration {

namespace {

constexpr int kStatusMs = 4000;

QString tr(const char *text)
{
    return QCoreApplication::translate("LocalHistoryCommand", text);
}

CodeEditor *codeEditorOf(QWidget *page)
{
    return qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(page));
}

// The text of a code or note tab as it stands in the editor.
QString currentText(QWidget *page)
{
    if (CodeEditor *editor = codeEditorOf(page))
        return editor->allText();
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return note->markdownText();
    return {};
}

void showLocalHistory(QWidget *window, ISeamHost &host)
{
    QWidget *page = host.currentTabPage();
    IFileTab *tab = dynamic_cast<IFileTab *>(page);
    const bool text = codeEditorOf(page) || qobject_cast<MarkdownView *>(page);
    if (!text || !tab || tab->filePath().isEmpty()) {
        host.showStatusMessage(tr("Histórico local: abra um arquivo de texto salvo"), kStatusMs);
        return;
    }
    QPointer<QWidget> guarded(page);
    ISeamHost *seams = &host;
    LocalHistoryDialog dialog(tab->filePath(), window);
    QObject::connect(&dialog,
                     &LocalHistoryDialog::restoreRequested,
                     window,
                     [seams, guarded](const QString &version) {
                         if (!guarded)
                             return;
                         seams->activatePage(guarded);
                         if (CodeEditor *editor = codeEditorOf(guarded))
                             editor->setAllText(version);
                         else if (auto *note = qobject_cast<MarkdownView *>(guarded.data()))
                             note->replaceText(version);
                         seams->showStatusMessage(tr("Versão restaurada na aba"), kStatusMs);
                     });
    QObject::connect(&dialog,
                     &LocalHistoryDialog::compareRequested,
                     window,
                     [window, guarded](const QString &version) {
                         auto *app = dynamic_cast<IAppHost *>(window);
                         IFileTab *shown = dynamic_cast<IFileTab *>(guarded.data());
                         if (!guarded || !app)
                             return;
                         app->openDiff(version,
                                       tr("Versão salva"),
                                       currentText(guarded),
                                       tr("Atual"),
                                       shown ? shown->filePath() : QString());
                     });
    dialog.exec();
}

} // namespace

void registerAll()
{
    windowcommands::add(WindowCommand::ShowLocalHistory, showLocalHistory);
}

} // namespace historyregistration
