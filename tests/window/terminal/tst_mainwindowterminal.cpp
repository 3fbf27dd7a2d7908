#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/core/subsystemregistry.h"
#include "codeintel/problems/problemspanel.h"
#include "editors/code/codeeditor.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "terminal/run/runoutputpanel.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/terminal/terminalcontroller.h"

#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// The run commands, the run output tab and the problems tab of the real window.
class TestMainWindowTerminal : public QObject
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

    static QToolBar *toolbarOf(MainWindow &w)
    {
        auto *tab = qobject_cast<EditorTab *>(w.mainTabWidget()->currentWidget());
        return tab ? tab->toolbar() : nullptr;
    }

    static RunOutputPanel *outputPanel(MainWindow &w)
    {
        TesselTabWidget *area = w.terminalTabWidget();
        for (int i = 0; area && i < area->count(); ++i) {
            if (auto *panel = qobject_cast<RunOutputPanel *>(area->widget(i)))
                return panel;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
        m_root = m_tmp.filePath(QStringLiteral("ws"));
        QVERIFY(QDir().mkpath(m_root));
        // Snippet files of this run stay apart from other test programs running at once.
        const QString temp = m_tmp.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temp));
        qputenv("TMPDIR", QFile::encodeName(temp));
        QCOMPARE(QDir::tempPath(), temp);
        if (QStandardPaths::findExecutable(QStringLiteral("python")).isEmpty())
            QSKIP("python is needed");
    }

    void cleanup() { deleteMainWindows(); }

    void runInPanelKeepsTheScriptPathWhole()
    {
        // Blanks, quotes and a dollar sign reach the interpreter as one argument.
        const QString script = write(QStringLiteral("my 'odd' \"run\" $x.py"),
                                     "import sys, os\nprint('arg=' + sys.argv[0])\n"
                                     "print('cwd=' + os.getcwd())\nsys.exit(4)\n");
        QVERIFY(!script.isEmpty());
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        QVERIFY(w.hasCommand(WindowCommand::RunCurrentFileInPanel));
        w.runCommand(WindowCommand::RunCurrentFileInPanel);
        RunOutputPanel *panel = outputPanel(w);
        QVERIFY(panel);
        QVERIFY(!w.terminalArea()->isHidden());
        QCOMPARE(w.terminalTabWidget()->tabText(w.terminalTabWidget()->indexOf(panel)),
                 QStringLiteral("Saída"));
        QTRY_VERIFY_WITH_TIMEOUT(
            !panel->isRunning() && panel->outputText().contains(QStringLiteral("código")), 10000);
        const QString out = panel->outputText();
        QVERIFY2(out.startsWith(QStringLiteral("▶ my 'odd' \"run\" $x.py\n")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("arg=") + script), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("cwd=") + m_root), qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("✘ código 4 · ")));
        QVERIFY(panel->statusText().startsWith(QStringLiteral("Código 4 · ")));

        // A second run reuses the one output tab.
        const int tabs = w.terminalTabWidget()->count();
        w.runCommand(WindowCommand::RunCurrentFileInPanel);
        QCOMPARE(w.terminalTabWidget()->count(), tabs);
        QCOMPARE(outputPanel(w), panel);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isRunning(), 10000);
    }

    void modifiedScriptIsSavedFirst()
    {
        const QString script = write(QStringLiteral("saved.py"), "print('old')\n");
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->setAllText(QStringLiteral("print('new text')\n"));
        QVERIFY(editor->isModified());
        w.runCurrentFileInPanel();
        RunOutputPanel *panel = outputPanel(w);
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->outputText().contains(QStringLiteral("✔ código 0")), 10000);
        QVERIFY(panel->outputText().contains(QStringLiteral("new text")));
        QVERIFY(!editor->isModified());
    }

    void errorLocationOpensTheFileAtItsLine()
    {
        const QString script
            = write(QStringLiteral("err.py"), "a = 1\nb = 2\nraise ValueError('x')\n");
        const QString other = write(QStringLiteral("other.txt"), "texto\n");
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        w.runCurrentFileInPanel();
        RunOutputPanel *panel = outputPanel(w);
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->outputText().contains(QStringLiteral("✘ código 1")), 10000);
        QCOMPARE(panel->locations().size(), 1);
        QCOMPARE(panel->locations().first().filePath, script);
        w.openInTab(other, false);
        QCOMPARE(w.currentFilePath(), other);
        panel->goToNextError();
        QCOMPARE(w.currentFilePath(), script);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        int line = -1;
        int column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 2);
        QCOMPARE(column, 0);
    }

    void terminalFeatureOffRunsInThePanel()
    {
        const QString script = write(QStringLiteral("off.py"), "print('no terminal')\n");
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        const int terminal = static_cast<int>(Feature::Terminal);
        AppConfig::instance().features[terminal] = false;
        w.runCommand(WindowCommand::RunCurrentFile);
        AppConfig::instance().features[terminal] = true;
        RunOutputPanel *panel = outputPanel(w);
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->outputText().contains(QStringLiteral("✔ código 0")), 10000);
        QVERIFY(panel->outputText().contains(QStringLiteral("no terminal")));
    }

    void snippetRunsUpToTheCaret()
    {
        const QString script
            = write(QStringLiteral("snip.py"), "print('one')\nprint('two')\nprint('three')\n");
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->goToLineColumn(1, 0);
        w.runCommand(WindowCommand::RunSelectionInPanel);
        RunOutputPanel *panel = outputPanel(w);
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->outputText().contains(QStringLiteral("✔ código 0")), 10000);
        QVERIFY(panel->outputText().startsWith(QStringLiteral("▶ Trecho\none\ntwo\n")));
        QVERIFY(!panel->outputText().contains(QStringLiteral("three")));
        QFile snippet(TerminalController::snippetPath(QStringLiteral("py")));
        QVERIFY(snippet.open(QIODevice::ReadOnly));
        QCOMPARE(snippet.readAll(), QByteArray("print('one')\nprint('two')"));
    }

    void snippetNeverWritesThroughALink()
    {
        const QString script = write(QStringLiteral("linked.py"), "print('snippet ran')\n");
        const QString victim = write(QStringLiteral("victim.txt"), "keep me\n");
        const QString snippetFile = TerminalController::snippetPath(QStringLiteral("py"));
        QFile::remove(snippetFile);
        QVERIFY(QFile::link(victim, snippetFile));
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        w.runCommand(WindowCommand::RunSelectionInPanel);
        RunOutputPanel *panel = outputPanel(w);
        QVERIFY(panel);
        QTRY_VERIFY_WITH_TIMEOUT(panel->outputText().contains(QStringLiteral("✔ código 0")), 10000);
        QVERIFY(panel->outputText().contains(QStringLiteral("snippet ran")));
        QFile kept(victim);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me\n"));
        const QFileInfo info(snippetFile);
        QVERIFY(!info.isSymLink());
        QVERIFY(info.isFile());
        QCOMPARE(
            info.permissions()
                & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
            QFile::Permissions());
        QCOMPARE(QDir(QDir::tempPath())
                     .entryList({QStringLiteral("orvelle-run-selection*")}, QDir::Files)
                     .size(),
                 1);
    }

    void goneLocationLeavesTheCurrentEditorAlone()
    {
        const QString open = write(QStringLiteral("aberto.py"), "a = 1\nb = 2\nc = 3\nd = 4\n");
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(open, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->goToLineColumn(0, 0);
        // A link found while its file existed, followed after the file went away.
        w.terminalController()->openLocation(m_root + QStringLiteral("/apagado.py"), 3, 2);
        int line = -1;
        int column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 0);
        QCOMPARE(column, 0);
    }

    void commandsSayWhyTheyCannotRun()
    {
        const QString odd = write(QStringLiteral("data.xyz"), "texto\n");
        MainWindow w(m_root);
        prepare(w);
        w.runCommand(WindowCommand::RunCurrentFileInPanel);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Nenhum arquivo de código ativo para executar"));

        w.openInTab(odd, false);
        QToolBar *bar = toolbarOf(w);
        QVERIFY(bar);
        QAction *run = bar->findChild<QAction *>(QStringLiteral("editorRunAct"));
        QAction *panelRun = bar->findChild<QAction *>(QStringLiteral("editorRunPanelAct"));
        QVERIFY(run && panelRun);
        QVERIFY(run->isVisible());
        QVERIFY(!run->isEnabled());
        QVERIFY(!panelRun->isEnabled());
        const QString tip = QStringLiteral("Tipo \".xyz\" sem interpretador — cadastre em "
                                           "Configurações → Ferramentas de código");
        QCOMPARE(run->toolTip(), tip);
        QCOMPARE(panelRun->toolTip(), tip);
        w.runCommand(WindowCommand::RunCurrentFileInPanel);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Tipo \".xyz\" não tem execução configurada."));
        w.runCommand(WindowCommand::RunSelectionInPanel);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Tipo \".xyz\" não tem execução configurada"));

        // An editor without a file.
        auto *editor = new CodeEditor;
        EditorTab *tab = w.makeEditorTab(editor);
        w.mainTabWidget()->setCurrentIndex(w.mainTabWidget()->addTab(tab, QStringLiteral("novo")));
        QAction *unsavedRun = tab->toolbar()->findChild<QAction *>(QStringLiteral("editorRunAct"));
        QVERIFY(unsavedRun);
        QVERIFY(!unsavedRun->isEnabled());
        QCOMPARE(unsavedRun->toolTip(), QStringLiteral("Salve o arquivo para executar"));
        QCOMPARE(
            tab->toolbar()->findChild<QAction *>(QStringLiteral("editorRunPanelAct"))->toolTip(),
            QStringLiteral("Salve o arquivo para executar"));
        w.runCommand(WindowCommand::RunCurrentFileInPanel);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Salve o arquivo antes de executar"));
        w.runCommand(WindowCommand::RunSelectionInPanel);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Salve o arquivo (com extensão) para definir a linguagem do "
                                "trecho"));
        QVERIFY(!outputPanel(w));
    }

    void runButtonOpensTheRunMenu()
    {
        const QString script = write(QStringLiteral("menu.py"), "print(1)\n");
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        QToolBar *bar = toolbarOf(w);
        QAction *run = bar->findChild<QAction *>(QStringLiteral("editorRunAct"));
        QVERIFY(run->isEnabled());
        QCOMPARE(run->toolTip(), QStringLiteral("Executar arquivo (F5)"));
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(run));
        QVERIFY(button);
        QCOMPARE(button->menu(), w.editorRunMenu());
        QCOMPARE(button->popupMode(), QToolButton::InstantPopup);

        QMenu *menu = w.editorRunMenu();
        w.fillRunMenu(menu);
        QStringList texts;
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator())
                texts << a->text();
        }
        QCOMPARE(texts,
                 QStringList({QStringLiteral("Executar arquivo (F5)"),
                              QStringLiteral("Automático (terminal atual)"),
                              QStringLiteral("(nenhum terminal aberto)")}));
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("runTargetAuto"))->isChecked());
        QVERIFY(!menu->findChild<QAction *>(QStringLiteral("runTargetNone"))->isEnabled());
    }

    void problemsTabIsReused()
    {
        const QString script = write(QStringLiteral("lint.py"), "x = 1\ny = 2\n");
        MainWindow w(m_root);
        prepare(w);
        w.openInTab(script, false);
        QTabWidget *active = w.activeTabWidget();
        lint::Diagnostic d;
        d.line = 2;
        d.column = 1;
        d.message = QStringLiteral("unused");
        w.showProblems(script, {d});
        w.showProblems(script, {d, d});
        TesselTabWidget *area = w.terminalTabWidget();
        int problems = 0;
        for (int i = 0; i < area->count(); ++i) {
            if (qobject_cast<ProblemsPanel *>(area->widget(i))) {
                ++problems;
                QCOMPARE(area->tabText(i), QStringLiteral("Problemas"));
                QCOMPARE(area->currentIndex(), i);
            }
        }
        QCOMPARE(problems, 1);
        QCOMPARE(w.activeTabWidget(), active);
    }
};

QTEST_MAIN(TestMainWindowTerminal)
#include "tst_mainwindowterminal.moc"
