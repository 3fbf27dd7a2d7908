#include "app/core/subsystemregistry.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/palette/commandpalette.h"
#include "window/palette/commandpalettecontroller.h"
#include "window/seams/palettesources.h"
#include "window/status/statusbarcontroller.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"

#include <QAction>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

// The palette as the real window offers it: its commands, the rows of each mode and what
// choosing a row does.
class TestCommandPaletteController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString workspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root + QStringLiteral("/src/deep"));
        write(root + QStringLiteral("/readme.md"), "# Leia\n");
        write(root + QStringLiteral("/src/tool.py"),
              "import os\n\n\ndef helper():\n    return 1\n\n\ndef runner():\n    return 2\n");
        write(root + QStringLiteral("/src/deep/more.txt"), "texto\n");
        return root;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static void prepare(MainWindow &w)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    static QStringList texts(const CommandPalette *palette)
    {
        QStringList out;
        for (const PaletteItem &item : palette->model()->rows())
            out.append(item.text);
        return out;
    }
    static CodeEditor *currentEditor(MainWindow &w)
    {
        return qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(w.currentTabPage()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void menuEntriesOpenThePalette()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        QAction *palette = w.menus()->menus.commandPaletteAction;
        QAction *quickOpen = w.menus()->menus.quickOpenAction;
        QVERIFY(palette && quickOpen);
        QVERIFY(palette->isVisible());
        QVERIFY(quickOpen->isVisible());
        QVERIFY(w.menus()->menus.projectSymbolsAction->isVisible());
        // No task boards can be read yet, so the entry stays hidden.
        QVERIFY(!w.menus()->menus.taskPaletteAction->isVisible());
        palette->trigger();
        CommandPalette *shown = w.commandPalette()->palette();
        QVERIFY(shown && shown->isVisible());
        QCOMPARE(shown->input()->text(), QStringLiteral(">"));
        QCOMPARE(shown->mode(), int(Commands));
        shown->close();
        quickOpen->trigger();
        QCOMPARE(shown->input()->text(), QString());
        QCOMPARE(shown->mode(), int(Files));
    }

    void filesScanAndCache()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        // The tree's model fills its root while the window starts; rows it adds later would
        // count as a change and ask for a rescan.
        QFileSystemModel *model = w.fileSystemModel();
        QTRY_VERIFY(model->rowCount(model->index(root)) >= 1);
        QTest::qWait(50);
        CommandPaletteController *controller = w.commandPalette();
        w.showQuickOpen();
        CommandPalette *palette = controller->palette();
        // First time: an empty, busy list until the scan ends.
        QCOMPARE(palette->model()->rowCount(), 0);
        QVERIFY(controller->isScanning());
        QTRY_VERIFY(controller->filesReady());
        QCOMPARE(palette->model()->rowCount(), 3);
        const quint64 generation = controller->scanGeneration();
        palette->input()->setText(QStringLiteral("more"));
        const PaletteItem more = palette->model()->rows().first();
        QCOMPARE(more.text, QStringLiteral("more.txt"));
        QCOMPARE(more.detail, QStringLiteral("src/deep/more.txt"));
        QCOMPARE(more.hint, QStringLiteral("src/deep"));
        QCOMPARE(more.data.toString(), root + QStringLiteral("/src/deep/more.txt"));

        // Within 30 seconds, without changes, the cache serves and no scan starts.
        palette->close();
        w.showQuickOpen();
        QCOMPARE(palette->model()->rowCount(), 3);
        QCOMPARE(controller->scanGeneration(), generation);

        // Picking a file row opens it.
        palette->input()->setText(QStringLiteral("tool"));
        QTest::keyClick(palette->input(), Qt::Key_Return);
        QVERIFY(currentEditor(w));
        QCOMPARE(currentEditor(w)->filePath(), root + QStringLiteral("/src/tool.py"));
    }

    void scanStopsAtTheLimit()
    {
        const QString root = m_tmp.filePath(QStringLiteral("many"));
        QDir().mkpath(root);
        for (int i = 0; i < 12; ++i)
            write(root + QStringLiteral("/f%1.txt").arg(i), "x");
        QCOMPARE(CommandPaletteController::scanFiles(root, 10).size(), 10);
        QCOMPARE(CommandPaletteController::scanFiles(root, 8000).size(), 12);
    }

    void commandRows()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        CommandPaletteController *controller = w.commandPalette();
        QMenu *top = w.menus()->menus.topMenus.first();
        auto *disabled = top->addAction(QStringLiteral("Comando desligado"));
        disabled->setEnabled(false);
        auto *hidden = top->addAction(QStringLiteral("Comando oculto"));
        hidden->setVisible(false);
        QMenu *hiddenSub = top->addMenu(QStringLiteral("Sub oculto"));
        hiddenSub->addAction(QStringLiteral("Dentro do oculto"));
        hiddenSub->menuAction()->setVisible(false);
        QMenu *sub = top->addMenu(QStringLiteral("Sub"));
        sub->addAction(QStringLiteral("Dentro do &sub\tCtrl+J"));

        const QList<PaletteItem> rows = controller->itemsForMode(Commands);
        QStringList titles;
        for (const PaletteItem &row : rows)
            titles.append(row.text);
        QVERIFY(!titles.contains(QStringLiteral("Comando desligado")));
        QVERIFY(!titles.contains(QStringLiteral("Comando oculto")));
        QVERIFY(!titles.contains(QStringLiteral("Dentro do oculto")));
        QVERIFY(titles.contains(QStringLiteral("Dentro do sub")));
        QVERIFY(titles.contains(QStringLiteral("Paleta de comandos...")));
        bool language = false;
        for (const QString &title : titles)
            language = language || title.startsWith(QStringLiteral("Linguagem ▸ "));
        QVERIFY(language);
        QVERIFY(w.languageMenu());
        QVERIFY(w.lineEndingMenu());

        // Choosing a command row triggers its action.
        QSignalSpy triggered(sub->actions().first(), &QAction::triggered);
        for (const PaletteItem &row : rows) {
            if (row.text == QStringLiteral("Dentro do sub"))
                controller->activate(row);
        }
        QCOMPARE(triggered.size(), 1);
    }

    void symbolsOfTheCurrentFileAndLines()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        CommandPaletteController *controller = w.commandPalette();
        QVERIFY(controller->itemsForMode(Symbols).isEmpty());
        w.openInTab(root + QStringLiteral("/src/tool.py"), false);
        const QList<PaletteItem> symbols = controller->itemsForMode(Symbols);
        QCOMPARE(symbols.size(), 2);
        QCOMPARE(symbols.at(1).text, QStringLiteral("runner"));
        QCOMPARE(symbols.at(1).hint, QStringLiteral("Linha 8"));
        controller->activate(symbols.at(1));
        int line = -1;
        int column = -1;
        currentEditor(w)->caretLineColumn(&line, &column);
        QCOMPARE(line, 7);

        w.showCommandPalette();
        CommandPalette *palette = controller->palette();
        palette->input()->setText(QStringLiteral(":2"));
        QTest::keyClick(palette->input(), Qt::Key_Return);
        currentEditor(w)->caretLineColumn(&line, &column);
        QCOMPARE(line, 1);
        // Both jumps are in the back and forward history.
        QVERIFY(w.menus()->menus.navBackAction->isEnabled());
    }

    void workspaceSymbolOpensTheFileAtItsLine()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.showProjectSymbols();
        CommandPalette *palette = w.commandPalette()->palette();
        QCOMPARE(palette->input()->text(), QStringLiteral("##"));
        QTRY_VERIFY(texts(palette).contains(QStringLiteral("helper")));
        palette->input()->setText(QStringLiteral("##helper"));
        const PaletteItem row = palette->model()->rows().first();
        QCOMPARE(row.kind, int(PaletteItem::WorkspaceSymbol));
        QCOMPARE(row.hint, QStringLiteral("src/tool.py:4"));
        QTest::keyClick(palette->input(), Qt::Key_Return);
        CodeEditor *editor = currentEditor(w);
        QVERIFY(editor);
        QCOMPARE(editor->filePath(), root + QStringLiteral("/src/tool.py"));
        int line = -1;
        int column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 3);
        QCOMPARE(column, 0);
    }

    void tasksAndHelpComeFromTheirSources()
    {
        const QString root = workspace();
        const QString board = root + QStringLiteral("/Quadro.zut");
        QDir().mkpath(board);
        Store::instance().rememberTaskBoard(board, root);
        palettesources::setTaskReader([board](const QString &path) {
            QList<palettesources::TaskEntry> tasks;
            if (path == board) {
                tasks.append({QStringLiteral("Revisar texto"), board + QStringLiteral("/t1.md")});
                tasks.append({QStringLiteral("Sem nota"), QString()});
            }
            return tasks;
        });
        QStringList searched;
        palettesources::setHelp(
            [] {
                return QList<palettesources::HelpTopic>({{QStringLiteral("atalhos"),
                                                          QStringLiteral("Atalhos"),
                                                          QStringLiteral("Teclado")}});
            },
            [&searched](QWidget *, const QString &query) { searched.append(query); });

        MainWindow w(root);
        prepare(w);
        QVERIFY(w.menus()->menus.taskPaletteAction->isVisible());
        w.showTaskPalette();
        CommandPalette *palette = w.commandPalette()->palette();
        QCOMPARE(palette->input()->text(), QStringLiteral("@"));
        QCOMPARE(palette->model()->rowCount(), 1);
        const PaletteItem task = palette->model()->rows().first();
        QCOMPARE(task.kind, int(PaletteItem::File));
        QCOMPARE(task.text, QStringLiteral("Revisar texto"));
        QCOMPARE(task.hint, QStringLiteral("Quadro.zut"));
        QCOMPARE(task.data.toString(), board + QStringLiteral("/t1.md"));

        w.showHelpTopics();
        QCOMPARE(palette->input()->text(), QStringLiteral("?"));
        QCOMPARE(palette->model()->rows().first().hint, QStringLiteral("Teclado"));
        palette->input()->setText(QStringLiteral("?como salvar"));
        QTest::keyClick(palette->input(), Qt::Key_Return);
        QCOMPARE(searched, QStringList({"como salvar"}));

        palettesources::setTaskReader({});
        palettesources::setHelp({}, {});
    }

    void createNoteRowMakesTheNote()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.showQuickOpen();
        CommandPalette *palette = w.commandPalette()->palette();
        QTRY_VERIFY(w.commandPalette()->filesReady());
        palette->input()->setText(QStringLiteral("Ideias soltas"));
        QCOMPARE(palette->model()->rows().last().kind, int(PaletteItem::CreateNote));
        palette->list()->setCurrentIndex(palette->model()->index(palette->model()->rowCount() - 1));
        QTest::keyClick(palette->input(), Qt::Key_Return);
        QTRY_VERIFY(!QDir(root).entryList({QStringLiteral("Ideias soltas*")}).isEmpty());
        QVERIFY(w.currentFilePath().contains(QStringLiteral("Ideias soltas")));
    }

    void aChangedFolderIsScannedAgainBehindTheOldList()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        // The tree's model fills its root while the window starts; rows it adds later would
        // count as a change and ask for a rescan.
        QFileSystemModel *model = w.fileSystemModel();
        QTRY_VERIFY(model->rowCount(model->index(root)) >= 1);
        QTest::qWait(50);
        CommandPaletteController *controller = w.commandPalette();
        w.showQuickOpen();
        QTRY_VERIFY(controller->filesReady());
        const quint64 generation = controller->scanGeneration();
        QSignalSpy inserted(w.fileSystemModel(), &QAbstractItemModel::rowsInserted);
        write(root + QStringLiteral("/nova.txt"), "n");
        QTRY_VERIFY(!inserted.isEmpty());
        controller->palette()->close();
        w.showQuickOpen();
        QCOMPARE(controller->palette()->model()->rowCount(), 3);
        QCOMPARE(controller->scanGeneration(), generation + 1);
        QTRY_COMPARE(controller->palette()->model()->rowCount(), 4);
    }
};

QTEST_MAIN(TestCommandPaletteController)
#include "tst_commandpalettecontroller.moc"
