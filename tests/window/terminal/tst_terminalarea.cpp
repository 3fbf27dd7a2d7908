#include "app/config/appconfig.h"
#include "app/core/subsystemregistry.h"
#include "app/files/scriptrun.h"
#include "app/text/shellquote.h"
#include "codeintel/runners/scriptrunners.h"
#include "editors/code/codeeditor.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "terminal/widget/terminalwidget.h"
#include "window/mainwindow.h"
#include "window/session/sessioncontroller.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/terminal/terminalcontroller.h"
#include "window/tree/filetreemenu.h"

#include <QActionGroup>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

// Shell tabs in the terminal area of the real window: F5, sends, the run menu's targets and
// the toggle.
class TestTerminalArea : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_root;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_root + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        return path;
    }

    static void prepare(MainWindow &w)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1100, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }

    static QList<TerminalWidget *> terminals(MainWindow &w)
    {
        QList<TerminalWidget *> out;
        TesselTabWidget *area = w.terminalTabWidget();
        for (int i = 0; area && i < area->count(); ++i) {
            if (auto *t = qobject_cast<TerminalWidget *>(area->widget(i)))
                out << t;
        }
        return out;
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
        m_root = m_tmp.filePath(QStringLiteral("ws"));
        QVERIFY(QDir().mkpath(m_root));
        if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("python")).isEmpty())
            QSKIP("bash and python are needed");
        AppConfig::instance().terminalShells
            = {{QStringLiteral("Bash"), QStringLiteral("bash --norc --noprofile -i")}};
    }

    void cleanup() { deleteMainWindows(); }

    void f5TypesTheRunCommandIntoAShell()
    {
        const QString marker = m_tmp.filePath(QStringLiteral("f5-marker.txt"));
        const QString script = write(QStringLiteral("run me 'now'.py"),
                                     QStringLiteral("import sys\nopen(%1, 'w').write("
                                                    "'ran ' + sys.argv[0])\n")
                                         .arg(QStringLiteral("'") + marker + QStringLiteral("'"))
                                         .toUtf8());
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        QVERIFY(w.hasCommand(WindowCommand::RunCurrentFile));
        QTest::keyClick(w.currentCodeEditor(), Qt::Key_F5);
        QCOMPARE(terminals(w).size(), 1);
        TerminalWidget *shell = terminals(w).first();
        QCOMPARE(w.terminalTabWidget()->currentWidget(), shell);
        QCOMPARE(shell->property("shellKind").toInt(), 2);
        QCOMPARE(shell->property("shellCommand").toString(),
                 QStringLiteral("bash --norc --noprofile -i"));
        QTRY_COMPARE_WITH_TIMEOUT(readAll(marker), QByteArray("ran ") + script.toUtf8(), 20000);
        QCOMPARE(w.lastTerminal(), shell);

        // The next run goes to the same shell.
        QFile::remove(marker);
        w.runCurrentFile();
        QCOMPARE(terminals(w).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 20000);
    }

    void oddNamesRunInTheShell_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("dollar, backticks, double quotes") << QStringLiteral("$HOME `id` \"q\".py");
        QTest::newRow("leading dash and a line break") << QStringLiteral("-x\nquebra.py");
        QTest::newRow("return and control characters")
            << QStringLiteral("cr\rctl\x01\x7f\u0085.py");
    }
    void oddNamesRunInTheShell()
    {
        QFETCH(QString, name);
        const QString marker = m_tmp.filePath(QStringLiteral("odd-marker.txt"));
        QFile::remove(marker);
        const QString script = write(name,
                                     QStringLiteral("import sys\nopen(%1, 'w').write("
                                                    "'ran ' + sys.argv[0])\n")
                                         .arg(QStringLiteral("'") + marker + QStringLiteral("'"))
                                         .toUtf8());
        QVERIFY(!script.isEmpty());
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        QVERIFY(w.currentCodeEditor());
        w.runCurrentFile();
        QTRY_COMPARE_WITH_TIMEOUT(readAll(marker), QByteArray("ran ") + script.toUtf8(), 20000);
    }

    void runMenuListsOpenTerminals()
    {
        MainWindow w(m_root);
        prepare(w);
        TerminalController *controller = w.terminalController();
        TerminalWidget *first
            = controller->newTerminalTab(QStringLiteral("bash --norc --noprofile -i"),
                                         QStringLiteral("um"),
                                         false,
                                         QString(),
                                         true);
        TerminalWidget *second
            = controller->newTerminalTab(QStringLiteral("bash --norc --noprofile -i"),
                                         QStringLiteral("dois"),
                                         false,
                                         QString(),
                                         true);
        QVERIFY(first && second);
        w.terminalTabWidget()->setCurrentWidget(first);
        QTRY_COMPARE_WITH_TIMEOUT(controller->sendableTerminals().size(), 2, 15000);

        QMenu *menu = w.editorRunMenu();
        w.fillRunMenu(menu);
        QStringList texts;
        QAction *pickSecond = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            texts << a->text();
            if (a->text() == QLatin1String("dois"))
                pickSecond = a;
        }
        QCOMPARE(texts,
                 QStringList({QStringLiteral("Executar arquivo (F5)"),
                              QStringLiteral("Automático (terminal atual)"),
                              QStringLiteral("um"),
                              QStringLiteral("dois")}));
        QVERIFY(pickSecond);
        pickSecond->trigger();
        QCOMPARE(controller->targetTerminal(), second);
        w.fillRunMenu(menu);
        // Each showing refills the menu without leaving the old entries' group behind.
        QCOMPARE(menu->findChildren<QActionGroup *>().size(), 1);
        for (QAction *a : menu->actions()) {
            if (a->text() == QLatin1String("dois"))
                QVERIFY(a->isChecked());
            if (a->text() == QLatin1String("Automático (terminal atual)"))
                QVERIFY(!a->isChecked());
        }

        // The chosen terminal receives sends, even while another is current.
        const QString marker = m_tmp.filePath(QStringLiteral("target-marker.txt"));
        w.terminalTabWidget()->setCurrentWidget(first);
        w.sendTextToTerminal(QStringLiteral("echo $PPID \x1b> '%1'").arg(marker), 1);
        QCOMPARE(w.terminalTabWidget()->currentWidget(), second);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 15000);
    }

    void textForTerminal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("typed");
        QTest::newRow("windows line ends")
            << QStringLiteral("a\r\nb\r\n") << true << QStringLiteral("a\rb\r");
        QTest::newRow("enter added") << QStringLiteral("ls") << true << QStringLiteral("ls\r");
        QTest::newRow("no enter") << QStringLiteral("ls") << false << QStringLiteral("ls");
        QTest::newRow("controls dropped, tab kept")
            << QStringLiteral("a\x1b[31m\tb\x7f") << false << QStringLiteral("a[31m\tb");
    }
    void textForTerminal()
    {
        QFETCH(QString, text);
        QFETCH(bool, enter);
        QFETCH(QString, typed);
        QCOMPARE(TerminalController::textForTerminal(text, enter), typed);
    }

    void runLineIsQuotedForTheShell()
    {
        const QString script = write(QStringLiteral("it's $x.py"), "print(1)\n");
        QString posixPath = script;
        posixPath.replace(QLatin1String("'"), QLatin1String("'\\''"));
        QString psPath = script;
        psPath.replace(QLatin1String("'"), QLatin1String("''"));
        const QString program = scriptrun::commandForFile(script).program;
        QVERIFY(!program.isEmpty());
        // PowerShell takes a quoted first word as a string: the call operator must run it.
        QCOMPARE(TerminalController::runLineFor(script, 1),
                 QStringLiteral("& ") + shellquote::quote(program, shellquote::Syntax::PowerShell)
                     + QStringLiteral(" '") + psPath + QLatin1Char('\''));
        for (int kind : {2, 3})
            QCOMPARE(TerminalController::runLineFor(script, kind),
                     shellquote::posix(program) + QStringLiteral(" '") + posixPath
                         + QLatin1Char('\''));
        // fish reads \\ and \' inside single quotes as escapes.
        const QString slashed = write(QStringLiteral("a\\\\b'c\\.py"), "print(1)\n");
        QString fishPath = slashed;
        fishPath.replace(QLatin1String("\\"), QLatin1String("\\\\"));
        fishPath.replace(QLatin1String("'"), QLatin1String("\\'"));
        QCOMPARE(TerminalController::runLineFor(slashed, 4),
                 shellquote::posix(program) + QStringLiteral(" '") + fishPath + QLatin1Char('\''));
        // Control characters never travel raw: they would be dropped or act as keys.
        const QString control = write(QStringLiteral("x\ry.py"), "print(1)\n");
        QString bashPath = control;
        bashPath.replace(QLatin1Char('\r'), QLatin1String("\\x0d"));
        QCOMPARE(TerminalController::runLineFor(control, 2),
                 shellquote::posix(program) + QStringLiteral(" $'") + bashPath + QLatin1Char('\''));
        QString fishControl = control;
        fishControl.replace(QLatin1Char('\r'), QLatin1String("'\\u000d'"));
        QCOMPARE(TerminalController::runLineFor(control, 4),
                 shellquote::posix(program) + QStringLiteral(" '") + fishControl
                     + QLatin1Char('\''));
    }

    void shortTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tab");
        QTest::newRow("windows program")
            << QStringLiteral("C:\\Windows\\System32\\cmd.exe") << QStringLiteral("cmd.exe");
        QTest::newRow("slash path") << QStringLiteral("/usr/bin/htop") << QStringLiteral("htop");
        QTest::newRow("tilde") << QStringLiteral("~/src") << QStringLiteral("~/src");
        QTest::newRow("blank kept")
            << QStringLiteral(" user@host ") << QStringLiteral(" user@host ");
    }
    void shortTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, tab);
        QCOMPARE(TerminalController::shortTitle(title), tab);
    }

    void toggleShowsAShellAndHidesTheArea()
    {
        MainWindow w(m_root);
        prepare(w);
        QVERIFY(w.hasCommand(WindowCommand::ToggleTerminal));
        w.runCommand(WindowCommand::ToggleTerminal);
        QVERIFY(!w.terminalArea()->isHidden());
        QCOMPARE(terminals(w).size(), 1);
        QTRY_VERIFY(terminals(w).first()->hasFocus());
        w.runCommand(WindowCommand::ToggleTerminal);
        QVERIFY(w.terminalArea()->isHidden());
        QCOMPARE(w.activeTabWidget(), w.mainTabWidget());
        // The last terminal comes back with the area.
        w.focusLastTerminal();
        QVERIFY(!w.terminalArea()->isHidden());
        QCOMPARE(w.lastTerminal(), terminals(w).first());
        QTRY_VERIFY(terminals(w).first()->hasFocus());
        w.runCommand(WindowCommand::ToggleTerminal);
        QVERIFY(w.terminalArea()->isHidden());
        w.runCommand(WindowCommand::ToggleTerminal);
        QVERIFY(!w.terminalArea()->isHidden());
        QCOMPARE(terminals(w).size(), 1);

        // A shell that exits closes its tab.
        TerminalWidget *shell = terminals(w).first();
        QTRY_VERIFY_WITH_TIMEOUT(shell->isRunning(), 15000);
        shell->sendText(QStringLiteral("exit\r"));
        QTRY_COMPARE_WITH_TIMEOUT(terminals(w).size(), 0, 15000);
    }

    void treeRootOpensAShellThere()
    {
        const QString marker = m_tmp.filePath(QStringLiteral("cwd-marker.txt"));
        MainWindow w(m_root);
        prepare(w);
        QMenu menu;
        w.findChild<FileTreeMenu *>()->fillRootRowMenu(&menu);
        QAction *open = menu.findChild<QAction *>(QStringLiteral("rootOpenTerminal"));
        QVERIFY(open);
        QCOMPARE(open->text(), QStringLiteral("Abrir no terminal"));
        open->trigger();
        QCOMPARE(terminals(w).size(), 1);
        TerminalWidget *shell = terminals(w).first();
        QTRY_VERIFY_WITH_TIMEOUT(shell->isRunning(), 15000);
        shell->sendText(QStringLiteral("pwd > '%1'\r").arg(marker));
        QTRY_COMPARE_WITH_TIMEOUT(readAll(marker).trimmed(), w.rootPath().toUtf8(), 15000);
        // The prompt hooks report the shell's folder.
        QTRY_COMPARE_WITH_TIMEOUT(shell->reportedFolder(), w.rootPath(), 15000);
        shell->sendText(QStringLiteral("cd '%1'\r").arg(m_tmp.path()));
        QTRY_COMPARE_WITH_TIMEOUT(shell->reportedFolder(), m_tmp.path(), 15000);
    }

    void sessionReopensTheShells()
    {
        const QString root = m_tmp.filePath(QStringLiteral("sessionws"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/sub")));
        {
            MainWindow w(root);
            prepare(w);
            TerminalWidget *shell = w.terminalController()->newTerminalTab(
                QStringLiteral("bash --norc --noprofile -i"),
                QStringLiteral("meu shell"),
                false,
                root + QStringLiteral("/sub"),
                true);
            QVERIFY(shell);
            QTRY_COMPARE_WITH_TIMEOUT(
                shell->reportedFolder(), root + QStringLiteral("/sub"), 15000);
            const QJsonArray saved
                = w.session()->sessionRecord().value(QStringLiteral("terminals")).toArray();
            QCOMPARE(saved.size(), 1);
            QCOMPARE(saved.first().toObject().value(QStringLiteral("label")).toString(),
                     QStringLiteral("meu shell"));
            QCOMPARE(saved.first().toObject().value(QStringLiteral("cwd")).toString(),
                     root + QStringLiteral("/sub"));
            w.session()->saveSession();
        }
        deleteMainWindows();
        MainWindow again(root);
        prepare(again);
        QTRY_COMPARE(terminals(again).size(), 1);
        QCOMPARE(again.terminalTabWidget()->tabText(0), QStringLiteral("meu shell"));
        QTRY_COMPARE_WITH_TIMEOUT(
            terminals(again).first()->reportedFolder(), root + QStringLiteral("/sub"), 15000);
    }

    void backgroundShellLeavesTheFocus()
    {
        const QString file = write(QStringLiteral("focus.txt"), "texto\n");
        MainWindow w(m_root);
        prepare(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.openInTab(file, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(QApplication::focusWidget());
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused == editor || editor->isAncestorOf(focused));
        // As the session restore opens its shells: in the background.
        TerminalWidget *shell
            = w.terminalController()->newTerminalTab(QStringLiteral("bash --norc --noprofile -i"),
                                                     QStringLiteral("fundo"),
                                                     false,
                                                     QString(),
                                                     false);
        QVERIFY(shell);
        QTRY_VERIFY_WITH_TIMEOUT(shell->isRunning(), 15000);
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), focused);
        QVERIFY(!shell->hasFocus());
    }

    void closingTheWindowEndsTheShellsJobs()
    {
        const QString pidFile = m_tmp.filePath(QStringLiteral("job-pid.txt"));
        QString pid;
        {
            MainWindow w(m_root);
            prepare(w);
            TerminalWidget *shell = w.terminalController()->newTerminalTab(
                QStringLiteral("bash --norc --noprofile -i"),
                QStringLiteral("jobs"),
                false,
                QString(),
                true);
            QVERIFY(shell);
            shell->sendText(QStringLiteral("sleep 300 & echo $! > '%1'\r").arg(pidFile));
            QTRY_VERIFY_WITH_TIMEOUT(!readAll(pidFile).trimmed().isEmpty(), 15000);
            pid = QString::fromUtf8(readAll(pidFile).trimmed());
            QVERIFY(QFileInfo::exists(QStringLiteral("/proc/") + pid));
        }
        deleteMainWindows();
        // Gone, or only a zombie waiting for its reaper.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&pid] {
                QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
                if (!stat.open(QIODevice::ReadOnly))
                    return true;
                const QByteArray line = stat.readAll();
                return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
            }(),
            10000);
    }

    void aiToolsOpenAgentTabs()
    {
        AppConfig &config = AppConfig::instance();
        const QList<AiCliEntry> before = config.aiClis;
        AiCliEntry installed;
        installed.id = QStringLiteral("agente");
        installed.label = QStringLiteral("Agente");
        installed.exe = QStringLiteral("bash");
        installed.command = QStringLiteral("bash --norc --noprofile -i");
        AiCliEntry missing = installed;
        missing.id = QStringLiteral("ausente");
        missing.exe = QStringLiteral("zu-no-such-agent");
        config.aiClis = {missing, installed};
        config.agentContextPref = 0;

        MainWindow w(m_root);
        prepare(w);
        int asked = 0;
        w.terminalController()->askContextFile = [&asked](bool *dontAsk) {
            ++asked;
            *dontAsk = false;
            return false;
        };
        QMenu menu;
        QAction *end = menu.addAction(QStringLiteral("fim"));
        w.refreshAiCliEntries(&menu, end);
        w.refreshAiCliEntries(&menu, end);
        QCOMPARE(menu.actions().size(), 2);
        QAction *agent = menu.actions().first();
        QCOMPARE(agent->objectName(), QStringLiteral("aiCli:agente"));
        QCOMPARE(agent->text(), QStringLiteral("Agente"));

        agent->trigger();
        QCOMPARE(terminals(w).size(), 1);
        TerminalWidget *tab = terminals(w).first();
        QVERIFY(tab->aiTab);
        QCOMPARE(tab->property("aiCliLabel").toString(), QStringLiteral("Agente"));
        QCOMPARE(tab->property("aiCliWorkspaceRoot").toString(), w.rootPath());
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Sessão de IA sem Git nesta pasta — sem checkpoint nem revisão "
                                "de mudanças."));
        QTRY_COMPARE(asked, 1);
        // Agent tabs are never targets of sends.
        QTRY_VERIFY_WITH_TIMEOUT(tab->isRunning(), 15000);
        QVERIFY(w.terminalController()->sendableTerminals().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(
            w.terminalTabWidget()->tabText(0), QStringLiteral("Agente"), 15000);

        // Without any installed tool the menu explains why it is empty.
        config.aiClis = {missing};
        w.refreshAiCliEntries(&menu, end);
        QCOMPARE(menu.actions().size(), 2);
        QVERIFY(!menu.actions().first()->isEnabled());
        QCOMPARE(menu.actions().first()->text(),
                 QStringLiteral("(nenhuma CLI de IA detectada — configure em Provedores de IA)"));
        config.aiClis = before;
    }

    void missingProgramOpensNoTab()
    {
        MainWindow w(m_root);
        prepare(w);
        QStringList reported;
        w.terminalController()->reportMissingProgram
            = [&reported](const QString &program, const QString &hint) {
                  reported << program << hint;
                  return false;
              };
        QVERIFY(!w.terminalController()->newTerminalTab(
            QStringLiteral("zu-pwsh.exe -NoLogo"), QStringLiteral("PS"), false, QString(), true));
        QCOMPARE(reported,
                 QStringList({QStringLiteral("zu-pwsh.exe"),
                              QStringLiteral("Ajuste o comando do shell em Configurações → "
                                             "Terminal.")}));
        QVERIFY(!w.terminalArea() || w.terminalArea()->isHidden());

        // A bash that is not on the search path gives way to the installed one, quotes and all.
        const QString bash = scriptrun::findBash();
        if (bash.isEmpty())
            return;
        TerminalWidget *shell
            = w.terminalController()->newTerminalTab(QStringLiteral("\"zu-old bash\" --norc -i"),
                                                     QStringLiteral("b"),
                                                     false,
                                                     QString(),
                                                     true);
        QVERIFY(shell);
        QVERIFY(reported.size() == 2);
        QCOMPARE(shell->property("shellCommand").toString(),
                 QLatin1Char('"') + QDir::toNativeSeparators(bash)
                     + QStringLiteral("\" --norc -i"));
        QCOMPARE(shell->property("shellKind").toInt(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(shell->isRunning(), 15000);
    }

    void shellMenuAndSessionTerminals()
    {
        AppConfig::instance().terminalShells
            = {{QStringLiteral("Bash"), QStringLiteral("bash --norc --noprofile -i")},
               {QStringLiteral("Ausente"), QStringLiteral("zu-no-such-shell")}};
        MainWindow w(m_root);
        prepare(w);
        QMenu menu;
        w.fillTerminalMenu(&menu);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("Bash"));
        menu.actions().first()->trigger();
        QCOMPARE(terminals(w).size(), 1);

        const QList<termsession::Entry> saved = w.terminalController()->collectSessionTerminals();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().command, QStringLiteral("bash --norc --noprofile -i"));
        QCOMPARE(saved.first().label, QStringLiteral("Bash"));

        w.restoreSessionTerminals(termsession::toJson(
            {{QStringLiteral("bash --norc --noprofile -i"), QStringLiteral("sessão"), m_root},
             {QStringLiteral("zu-no-such-shell"), QStringLiteral("x"), QString()},
             {QStringLiteral("zu-other-missing -i"), QStringLiteral("y"), QString()}}));
        QCOMPARE(terminals(w).size(), 2);
        QVERIFY(w.statusBar()->currentMessage().startsWith(QStringLiteral("2 terminal")));
        AppConfig::instance().terminalShells
            = {{QStringLiteral("Bash"), QStringLiteral("bash --norc --noprofile -i")}};
    }
};

QTEST_MAIN(TestTerminalArea)
#include "tst_terminalarea.moc"
