#include "window/terminal/terminalcontroller.h"

#include "ai/agents/agentsmd.h"
#include "app/config/appconfig.h"
#include "app/files/scriptrun.h"
#include "terminal/widget/terminalwidget.h"
#include "window/icons/icons.h"
#include "window/mainwindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// ---- AI agents in terminal tabs

QList<QAction *> TerminalController::populateAiCliActions(QMenu *menu, QAction *before)
{
    QList<QAction *> out;
    if (!menu)
        return out;
    scriptrun::refreshPathFromRegistry();
    for (const AiCliEntry &entry : AppConfig::instance().aiClis) {
        if (entry.command.trimmed().isEmpty() || scriptrun::findExecutable(entry.exe).isEmpty())
            continue;
        auto *action
            = new QAction(icons::icon(QStringLiteral("application-terminal")), entry.label, menu);
        action->setObjectName(QStringLiteral("aiCli:") + entry.id);
        const QString command = entry.command;
        const QString label = entry.label;
        connect(action, &QAction::triggered, this, [this, command, label] {
            openTerminalCli(command, label);
        });
        menu->insertAction(before, action);
        out.append(action);
    }
    if (out.isEmpty()) {
        auto *none = new QAction(
            tr("(nenhuma CLI de IA detectada — configure em Provedores de IA)"), menu);
        none->setEnabled(false);
        menu->insertAction(before, none);
        out.append(none);
    }
    return out;
}

QString TerminalController::repositoryOf(const QString &folder)
{
    if (folder.isEmpty())
        return QString();
    QDir dir(folder);
    do {
        if (QFileInfo::exists(dir.filePath(QStringLiteral(".git"))))
            return dir.absolutePath();
    } while (dir.cdUp());
    return QString();
}

TerminalWidget *
TerminalController::openTerminalCli(const QString &command,
                                    const QString &label,
                                    const std::function<void(TerminalWidget *)> &callback)
{
    TerminalWidget *terminal = launchAiCliTab(command, label, repositoryOf(m_window->rootPath()));
    if (callback)
        callback(terminal);
    return terminal;
}

TerminalWidget *TerminalController::launchAiCliTab(const QString &command,
                                                   const QString &label,
                                                   const QString &repository)
{
    TerminalWidget *terminal = newTerminalTab(command, label, true, QString(), true);
    if (!terminal)
        return nullptr;
    const QString root = m_window->rootPath();
    terminal->setProperty("aiCliLabel", label);
    terminal->setProperty("aiCliCommand", command);
    terminal->setProperty("aiCliWorkspaceRoot", root);
    QPointer<TerminalController> self(this);
    QTimer::singleShot(0, this, [self, root] {
        if (self)
            self->offerContextFile(root);
    });
    if (repository.isEmpty())
        m_window->showStatusMessage(
            tr("Sessão de IA sem Git nesta pasta — sem checkpoint nem revisão de mudanças."), 6000);
    return terminal;
}

void TerminalController::offerContextFile(const QString &root)
{
    AppConfig &config = AppConfig::instance();
    if (root.isEmpty() || config.agentContextPref == 2 || agentsmd::hasContextFile(root))
        return;
    if (config.agentContextPref != 1) {
        bool dontAsk = false;
        bool generate = false;
        if (askContextFile) {
            generate = askContextFile(&dontAsk);
        } else {
            QMessageBox box(m_window);
            box.setIcon(QMessageBox::Question);
            box.setWindowTitle(tr("Arquivo de contexto do espaço"));
            box.setTextFormat(Qt::RichText);
            box.setText(tr("Este espaço ainda não tem um arquivo de contexto "
                           "(<b>CLAUDE.md</b>/<b>AGENTS.md</b>)."));
            box.setInformativeText(tr("Ele ajuda a IA a errar menos, sem precisar reexplicar a "
                                      "estrutura e as convenções do espaço a cada sessão. Gerar "
                                      "agora?"));
            auto *check = new QCheckBox(tr("Não perguntar de novo"), &box);
            box.setCheckBox(check);
            QPushButton *yes = box.addButton(tr("Gerar"), QMessageBox::AcceptRole);
            QPushButton *no = box.addButton(tr("Agora não"), QMessageBox::RejectRole);
            box.setDefaultButton(yes);
            box.setEscapeButton(no);
            box.exec();
            generate = box.clickedButton() == yes;
            dontAsk = check->isChecked();
        }
        if (dontAsk)
            config.setAgentContextPref(generate ? 1 : 2);
        if (!generate)
            return;
    }
    m_window->generateAgentContextFileTo(
        QDir(root).filePath(QLatin1String(agentsmd::defaultFileName)));
}
