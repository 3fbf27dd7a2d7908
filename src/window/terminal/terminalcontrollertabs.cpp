#include "window/terminal/terminalcontroller.h"

#include "app/config/appconfig.h"
#include "app/files/scriptrun.h"
#include "terminal/links/terminalfiles.h"
#include "terminal/session/cmdline.h"
#include "terminal/shell/shellintegration.h"
#include "terminal/widget/terminalwidget.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTimer>
#include <QUrl>

// ---- terminal tabs and shells

namespace {

constexpr char kStartFolder[] = "zuStartFolder";

} // namespace

QString TerminalController::commandProgram(const QString &commandLine)
{
    return cmdline::programOf(commandLine);
}

bool TerminalController::isShellAvailable(const QString &commandLine)
{
    const QString program = commandProgram(commandLine);
    if (!scriptrun::findExecutable(program).isEmpty())
        return true;
    return program.contains(QLatin1String("bash"), Qt::CaseInsensitive)
           && !scriptrun::findBash().isEmpty();
}

QString TerminalController::shortTitle(const QString &title)
{
    static const QRegularExpression windowsProgram(
        QStringLiteral(
            R"(^[A-Za-z]:[\\/](?:[^\\/:*?"<>|]+[\\/])*([^\\/:*?"<>|]+\.(?:exe|com|bat|cmd))$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression slashPath(QLatin1String(R"(^/(?:[^/\s]+/)*([^/\s]+)$)"));
    const QString trimmed = title.trimmed();
    QRegularExpressionMatch m = windowsProgram.match(trimmed);
    if (m.hasMatch())
        return m.captured(1);
    m = slashPath.match(trimmed);
    if (m.hasMatch())
        return m.captured(1);
    return title;
}

TerminalWidget *TerminalController::newTerminalTab(const QString &command,
                                                   const QString &title,
                                                   bool aiTab,
                                                   const QString &workingFolder,
                                                   bool focus)
{
    QString line = command.trimmed();
    const QString program = commandProgram(line);
    const bool bashName = program.contains(QLatin1String("bash"), Qt::CaseInsensitive);
    if (scriptrun::findExecutable(program).isEmpty()) {
        const QString bash = bashName ? scriptrun::findBash() : QString();
        if (bash.isEmpty()) {
            const QString hint
                = bashName ? tr("Instale o Git para Windows ou ajuste o comando do shell em "
                                "Configurações → Terminal.")
                           : tr("Ajuste o comando do shell em Configurações → Terminal.");
            bool configure = false;
            if (reportMissingProgram) {
                configure = reportMissingProgram(program, hint);
            } else {
                QMessageBox box(QMessageBox::Warning,
                                tr("Terminal"),
                                tr("O programa \"%1\" não foi encontrado.").arg(program),
                                QMessageBox::Close,
                                m_window);
                box.setInformativeText(hint);
                QPushButton *button = box.addButton(tr("Configurar..."), QMessageBox::ActionRole);
                box.exec();
                configure = box.clickedButton() == button;
            }
            if (configure && m_window->hasCommand(WindowCommand::ShowSettingsDialog))
                m_window->runCommand(WindowCommand::ShowSettingsDialog);
            return nullptr;
        }
        // Replace the whole program token, quotes included, by Git's bash.
        qsizetype tokenEnd = 0;
        if (line.startsWith(QLatin1Char('"'))) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), 1);
            tokenEnd = close < 0 ? line.size() : close + 1;
        } else {
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            tokenEnd = blank < 0 ? line.size() : blank;
        }
        line = QLatin1Char('"') + QDir::toNativeSeparators(bash) + QLatin1Char('"')
               + line.mid(tokenEnd);
    }

    TesselTabWidget *area = showTerminalPanel();
    auto *terminal = new TerminalWidget(area);
    terminal->aiTab = aiTab;
    const int index = area->addTab(terminal, title);
    area->setCurrentIndex(index);
    m_lastTerminal = terminal;

    QPointer<TerminalWidget> guarded(terminal);
    if (aiTab) {
        // Until the agent prints, its tab turns a spinner in front of its label.
        terminal->showBusyOverlay(tr("Iniciando %1...").arg(title));
        auto *spinner = new QTimer(terminal);
        spinner->setInterval(280);
        auto frame = std::make_shared<int>(0);
        connect(spinner, &QTimer::timeout, terminal, [this, guarded, frame, title] {
            static const char16_t frames[] = u"⠋⠙⠹⠸⠼⠴⠦⠧";
            QTabWidget *tabs = nullptr;
            int at = -1;
            if (!findTerminalTab(guarded, &tabs, &at))
                return;
            const int value = (*frame)++;
            tabs->setTabText(at, QString(QChar(frames[value % 8])) + QLatin1Char(' ') + title);
        });
        spinner->start();
        connect(
            terminal, &TerminalWidget::producedOutput, terminal, [this, guarded, spinner, title] {
                spinner->stop();
                QTabWidget *tabs = nullptr;
                int at = -1;
                if (findTerminalTab(guarded, &tabs, &at))
                    tabs->setTabText(at, title);
            });
    }
    connect(terminal, &TerminalWidget::titleChanged, this, [this, guarded](const QString &text) {
        if (!guarded || guarded->aiTab || text.isEmpty())
            return;
        QTabWidget *tabs = nullptr;
        int at = -1;
        if (findTerminalTab(guarded, &tabs, &at))
            tabs->setTabText(at, shortTitle(text));
    });
    connect(terminal, &TerminalWidget::focusReceived, this, [this, guarded] {
        if (guarded)
            m_lastTerminal = guarded;
    });
    // The tab goes away when its program exits, once the terminal finished emitting.
    connect(terminal, &TerminalWidget::finished, this, [this, guarded] {
        QMetaObject::invokeMethod(
            this,
            [this, guarded] {
                QTabWidget *tabs = nullptr;
                int at = -1;
                if (guarded && findTerminalTab(guarded, &tabs, &at))
                    m_window->closeTabAt(tabs, at);
            },
            Qt::QueuedConnection);
    });
    terminal->fileResolver = [this, guarded](const QString &text) {
        return resolveLinkPath(guarded, text);
    };
    const std::function<QString(const QString &)> resolver = terminal->fileResolver;
    connect(terminal, &TerminalWidget::urlClicked, this, &TerminalController::openUrlLink);
    connect(terminal,
            &TerminalWidget::fileClicked,
            this,
            [this, resolver](const QString &path, int line, int column) {
                openFileLink(resolver, path, line, column);
            });

    terminal->setProperty("shellKind", int(shellintegration::shellKind(line)));
    terminal->setProperty("shellCommand", line);
    terminal->setProperty(kStartFolder,
                          workingFolder.isEmpty() ? m_window->rootPath() : workingFolder);
    QString startLine = line;
    if (!aiTab && AppConfig::instance().terminalShellIntegration) {
        const shellintegration::Injection injection = shellintegration::prepare(line);
        if (injection.injected) {
            startLine = injection.commandLine;
            if (!injection.environment.isEmpty())
                terminal->environment = injection.environment;
        }
    }
    const QString folder = workingFolder.isEmpty() ? m_window->rootPath() : workingFolder;
    terminal->takeFocusOnStart = focus;
    terminal->start(startLine, folder);
    if (focus)
        terminal->setFocus(Qt::OtherFocusReason);
    return terminal;
}

void TerminalController::fillShellMenu(QMenu *menu)
{
    if (!menu)
        return;
    menu->clear();
    scriptrun::refreshPathFromRegistry();
    for (const TerminalShell &shell : AppConfig::instance().terminalShells) {
        if (!isShellAvailable(shell.command))
            continue;
        QAction *action = menu->addAction(shell.label);
        const QString command = shell.command;
        const QString label = shell.label;
        connect(action, &QAction::triggered, this, [this, command, label] {
            newTerminalTab(command, label, false, QString(), true);
        });
    }
    if (menu->isEmpty())
        menu->addAction(tr("(nenhum shell configurado)"))->setEnabled(false);
}

QList<termsession::Entry> TerminalController::collectSessionTerminals() const
{
    QList<termsession::Entry> out;
    const QString root = m_window->rootPath();
    const auto isFolder = [](const QString &path) {
        return QFileInfo(path).isDir();
    };
    for (QTabWidget *tabs : m_window->allTabWidgets()) {
        for (int i = 0; tabs && i < tabs->count(); ++i) {
            auto *terminal = qobject_cast<TerminalWidget *>(tabs->widget(i));
            if (!terminal || terminal->aiTab)
                continue;
            const QString command = terminal->property("shellCommand").toString();
            if (command.trimmed().isEmpty())
                continue;
            out.append({command,
                        tabs->tabText(i),
                        termsession::pickCwd(terminal->reportedFolder(),
                                             terminal->property(kStartFolder).toString(),
                                             root,
                                             isFolder)});
            if (out.size() >= termsession::kMaxEntries)
                return out;
        }
    }
    return out;
}

void TerminalController::restoreSessionTerminals(const QList<termsession::Entry> &entries)
{
    int missing = 0;
    for (const termsession::Entry &entry : entries) {
        if (!isShellAvailable(entry.command.trimmed())) {
            ++missing;
            continue;
        }
        const QString folder = QFileInfo(entry.cwd).isDir() ? entry.cwd : m_window->rootPath();
        newTerminalTab(entry.command, entry.label, false, folder, false);
    }
    if (missing > 0)
        m_window->showStatusMessage(tr("%n terminal(is) da sessão não reaberto(s): o programa "
                                       "não foi encontrado.",
                                       nullptr,
                                       missing),
                                    10000);
}

void TerminalController::toggleTerminal()
{
    QSplitter *area = m_window->terminalArea();
    TesselTabWidget *tabs = m_window->terminalTabWidget();
    if (area && tabs && !area->isHidden() && tabs->count() > 0) {
        area->hide();
        QTabWidget *active = m_window->activeTabWidget();
        if (active && m_window->bottomPanes().contains(active))
            m_window->activatePane(m_window->mainTabWidget());
        return;
    }
    tabs = showTerminalPanel();
    const QList<TerminalShell> &shells = AppConfig::instance().terminalShells;
    if (!qobject_cast<TerminalWidget *>(tabs->currentWidget()) && !shells.isEmpty())
        newTerminalTab(shells.first().command, shells.first().label, false, QString(), true);
    if (auto *terminal = qobject_cast<TerminalWidget *>(tabs->currentWidget()))
        terminal->setFocus(Qt::OtherFocusReason);
}

QString TerminalController::terminalTitle(TerminalWidget *terminal) const
{
    if (!terminal)
        return QString();
    QTabWidget *tabs = nullptr;
    int at = -1;
    if (findTerminalTab(terminal, &tabs, &at))
        return tabs->tabText(at);
    return tr("Terminal");
}

TerminalWidget *TerminalController::lastTerminal() const
{
    return m_lastTerminal;
}

void TerminalController::focusLastTerminal()
{
    TerminalWidget *terminal = m_lastTerminal;
    QTabWidget *tabs = nullptr;
    int at = -1;
    if (!terminal || !findTerminalTab(terminal, &tabs, &at))
        return;
    showTerminalPanel();
    tabs->setCurrentIndex(at);
    terminal->setFocus(Qt::OtherFocusReason);
}

// ---- links printed in terminals

QString TerminalController::resolveLinkPath(TerminalWidget *terminal, const QString &text)
{
    const QString treeRoot = m_window->rootPath();
    m_nameIndex.setRoot(treeRoot);
    return terminalfiles::resolve(text,
                                  terminal ? terminal->reportedFolder() : QString(),
                                  m_window->workspaceRoot(),
                                  treeRoot,
                                  &m_nameIndex);
}

void TerminalController::openFileLink(const std::function<QString(const QString &)> &resolver,
                                      const QString &text,
                                      int line,
                                      int column)
{
    const QString path = resolver ? resolver(text) : QString();
    if (path.isEmpty()) {
        m_window->showStatusMessage(tr("Arquivo não encontrado: %1").arg(text), 4000);
        return;
    }
    openLocation(path, line, column);
}

void TerminalController::openUrlLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("ftp"))
        QDesktopServices::openUrl(url);
}
