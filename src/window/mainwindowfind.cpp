#include "window/mainwindow.h"

#include "documents/print/printservice.h"
#include "editors/code/codeeditor.h"
#include "editors/code/itexttarget.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/find/findbar.h"
#include "window/find/finddialog.h"
#include "window/menus/mainwindowmenus.h"
#include "window/viewapi/iplainfindtarget.h"
#include "window/viewapi/iprintable.h"

#include <QAction>
#include <QVBoxLayout>

// ---- find and replace

void MainWindow::buildFindBar(QVBoxLayout *editorBox)
{
    m_findBar = new FindBar(m_editorArea);
    m_findBar->hide();
    editorBox->addWidget(m_findBar);
    connect(m_findBar,
            &FindBar::advancedRequested,
            this,
            [this](const QString &text, bool caseSensitive, bool wholeWord, bool regex) {
                showFindDialog(text);
                if (m_findDialog)
                    m_findDialog->setOptions(caseSensitive, wholeWord, regex);
            });
}

ITextTarget *MainWindow::currentTextTarget()
{
    QWidget *page = currentTabPage();
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return dynamic_cast<ITextTarget *>(note->editTarget());
    if (CodeEditor *editor = codeEditorOfPage(page))
        return editor;
    return dynamic_cast<ITextTarget *>(page);
}

IPlainFindTarget *MainWindow::currentPlainFindTarget()
{
    return dynamic_cast<IPlainFindTarget *>(currentTabPage());
}

void MainWindow::aimFindBar()
{
    if (!m_findBar)
        return;
    if (IPlainFindTarget *plain = currentPlainFindTarget())
        m_findBar->setPlainTarget(plain);
    else
        m_findBar->setTarget(currentTextTarget());
}

void MainWindow::showFindBar()
{
    if (!m_findBar)
        return;
    aimFindBar();
    m_findBar->open(false);
}

void MainWindow::showReplaceBar()
{
    if (!m_findBar)
        return;
    aimFindBar();
    m_findBar->open(true);
}

void MainWindow::findNextInFile()
{
    if (!m_findBar)
        return;
    aimFindBar();
    if (m_findBar->hasFindText())
        m_findBar->findNext();
    else
        showFindBar();
}

void MainWindow::findPrevInFile()
{
    if (!m_findBar)
        return;
    aimFindBar();
    if (m_findBar->hasFindText())
        m_findBar->findPrev();
    else
        showFindBar();
}

void MainWindow::showFindDialog(const QString &seed)
{
    if (!m_findDialog)
        m_findDialog = new FindDialog([this] { return currentTextTarget(); }, this);
    QString text = seed;
    if (text.isEmpty()) {
        if (ITextTarget *target = currentTextTarget()) {
            const QString selected = target->findSeed();
            if (!selected.contains(QLatin1Char('\n')))
                text = selected;
        }
    }
    m_findDialog->showWith(text);
}

// ---- printing

void MainWindow::printCurrent()
{
    runCommand(WindowCommand::PrintCurrent);
}

// The print entry shows once printing is offered; it is enabled only for a tab that prints,
// and otherwise says why not.
void MainWindow::updatePrintAction()
{
    QAction *print = m_menus ? m_menus->actions.printAction : nullptr;
    if (!print)
        return;
    print->setVisible(hasCommand(WindowCommand::PrintCurrent));
    if (!print->isVisible()) {
        print->setEnabled(false);
        return;
    }
    QWidget *page = currentTabPage();
    IPrintable *printable = dynamic_cast<IPrintable *>(page);
    QString reason;
    const bool can = printable && printable->canPrint(&reason);
    print->setEnabled(can);
    if (can)
        print->setToolTip(QString());
    else
        print->setToolTip(reason.isEmpty() ? printservice::unavailableReason(page) : reason);
}
