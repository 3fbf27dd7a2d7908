#include "window/terminal/terminalcontroller.h"

#include "app/config/appconfig.h"
#include "editors/code/codeeditor.h"
#include "terminal/widget/terminalwidget.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"

// ---- sending text to terminals

TerminalWidget *TerminalController::targetTerminal() const
{
    return m_targetTerminal;
}

void TerminalController::setTargetTerminal(TerminalWidget *terminal)
{
    m_targetTerminal = terminal;
}

bool TerminalController::isUsable(QWidget *page)
{
    auto *terminal = qobject_cast<TerminalWidget *>(page);
    // A full-screen program (editor, pager) would take the text as keys of its own.
    return terminal && !terminal->aiTab && terminal->isRunning() && !terminal->altScreen;
}

QList<TerminalWidget *> TerminalController::sendableTerminals() const
{
    QList<TerminalWidget *> out;
    for (QTabWidget *tabs : m_window->allTabWidgets()) {
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            if (isUsable(tabs->widget(i)))
                out << static_cast<TerminalWidget *>(tabs->widget(i));
        }
    }
    return out;
}

TerminalWidget *TerminalController::terminalForSend()
{
    TesselTabWidget *area = showTerminalPanel();
    QTabWidget *tabs = nullptr;
    int at = -1;
    if (m_targetTerminal && isUsable(m_targetTerminal)
        && findTerminalTab(m_targetTerminal, &tabs, &at)) {
        tabs->setCurrentIndex(at);
        return m_targetTerminal;
    }
    if (isUsable(area->currentWidget()))
        return static_cast<TerminalWidget *>(area->currentWidget());
    for (QTabWidget *widget : m_window->allTabWidgets()) {
        for (int i = 0; widget && i < widget->count(); ++i) {
            if (isUsable(widget->widget(i))) {
                widget->setCurrentIndex(i);
                return static_cast<TerminalWidget *>(widget->widget(i));
            }
        }
    }
    const QList<TerminalShell> &shells = AppConfig::instance().terminalShells;
    if (!shells.isEmpty())
        return newTerminalTab(shells.first().command, shells.first().label, false, QString(), true);
    return nullptr;
}

QString TerminalController::textForTerminal(const QString &text, bool pressEnter)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    out = TerminalWidget::stripControls(out);
    if (pressEnter && !out.endsWith(QLatin1Char('\r')))
        out += QLatin1Char('\r');
    return out;
}

void TerminalController::sendToTerminal(const QString &text, bool pressEnter)
{
    if (text.isEmpty())
        return;
    TerminalWidget *terminal = terminalForSend();
    if (!terminal) {
        m_window->showStatusMessage(tr("Nenhum shell configurado para executar"), 4000);
        return;
    }
    typeInto(terminal, text, pressEnter);
}

void TerminalController::typeInto(TerminalWidget *terminal, const QString &text, bool pressEnter)
{
    terminal->sendText(textForTerminal(text, pressEnter));
    terminal->setFocus(Qt::OtherFocusReason);
    m_lastTerminal = terminal;
}

void TerminalController::sendFileToTerminal()
{
    CodeEditor *editor = activeCodeEditor();
    if (!editor)
        return;
    const QString text = editor->allText();
    if (text.trimmed().isEmpty())
        return;
    sendToTerminal(text, true);
}

void TerminalController::sendSelectionToTerminal()
{
    CodeEditor *editor = activeCodeEditor();
    if (!editor)
        return;
    QString text = editor->selectedText();
    if (text.isEmpty()) {
        int line = 0;
        int column = 0;
        editor->caretLineColumn(&line, &column);
        text = editor->lineText(line);
    }
    if (text.trimmed().isEmpty())
        return;
    sendToTerminal(text, true);
}
