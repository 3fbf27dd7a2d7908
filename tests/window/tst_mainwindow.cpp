#include "app/config/appconfig.h"
#include "app/config/configmigrations.h"
#include "app/core/subsystemregistry.h"
#include "app/store/store.h"
#include "app/text/textcodec.h"
#include "documents/pandoc/pandocbridge.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "tasks/activityindicator.h"
#include "window/history/localhistory.h"
#include "window/mainwindow.h"
#include "window/menus/agentcontextcommand.h"
#include "window/menus/mainwindowmenus.h"
#include "window/status/statusbarcontroller.h"
#include "window/status/zustatusbar.h"
#include "window/tabs/editortab.h"
#include "window/tabs/lazytab.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/views/viewfactory.h"

#include <QtTest>

#include <QFileSystemModel>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    // A fresh workspace folder with a note, a text file and a file in a subfolder.
    QString makeWorkspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root + QStringLiteral("/sub"));
        write(root + QStringLiteral("/notas.md"), "# Notas\n\ntexto\n");
        write(root + QStringLiteral("/leia.txt"), "um\ndois\n");
        write(root + QStringLiteral("/sub/main.cpp"), "int main() { return 0; }\n");
        return root;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A window that never shows a box: every save question is answered by `answer`.
    static void quiet(MainWindow &w, int *asked, int answer = QMessageBox::Discard)
    {
        w.askSaveChanges = [asked, answer](QWidget *, const QString &) {
            if (asked)
                ++*asked;
            return answer;
        };
        w.askSaveFileName = [](const QString &, const QString &, const QString &) {
            return QString();
        };
        w.confirmOverwrite = [](const QString &) {
            return false;
        };
    }
    static CodeEditor *editorOf(QWidget *page)
    {
        return qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(page));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QDir().mkpath(m_tmp.filePath(QStringLiteral("xdg-data")));
        qputenv("XDG_DATA_HOME", m_tmp.filePath(QStringLiteral("xdg-data")).toLocal8Bit());
        QVERIFY(Store::instance().isOpen());
        QVERIFY(configmigrations::run(Store::instance()));
        // The window as the program builds it, with what the subsystems add to it.
        subsystemregistry::registerAll();
    }

    // Every row of the tree has an icon, also where the desktop offers no icon theme.
    void treeRowsHaveIcons()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAbstractItemModel *model = w.fileTree()->model();
        QTRY_VERIFY(model->rowCount(w.fileTree()->rootIndex()) >= 3);
        const QModelIndex parent = w.fileTree()->rootIndex();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
            QVERIFY2(!icon.isNull() && !icon.pixmap(16, 16).isNull(),
                     qPrintable(index.data().toString()));
        }
    }

    void layoutHasTheFourAreas()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.activityBar() && w.activityBar()->isVisible());
        QVERIFY(w.sidebar() && w.sidebar()->isVisible());
        QVERIFY(w.fileTree()->isVisible());
        QVERIFY(w.mainTabWidget()->isVisible());
        QVERIFY(w.statusBar()->isVisible());
        QCOMPARE(w.rootPath(), root);
        QCOMPARE(w.sidebarStack()->count(), 8);
        QCOMPARE(w.windowTitle(), QStringLiteral("[ %1 ] Orvelle").arg(QFileInfo(root).fileName()));
        auto *header = w.findChild<QLabel *>(QStringLiteral("sidebarHeader"));
        QCOMPARE(header->text(), QStringLiteral("EXPLORADOR"));
        w.sidebarStack()->setCurrentIndex(3);
        QCOMPARE(header->text(), QStringLiteral("HISTÓRICO"));
    }

    void explorerWindowHidesPagesWithoutPanels()
    {
        MainWindow w(makeWorkspace(), MainWindow::Explorer);
        const QList<QToolButton *> tabs
            = w.sidebar()->findChildren<QToolButton *>(QStringLiteral("sidebarTab"));
        QCOMPARE(tabs.size(), 8);
        int hidden = 0;
        for (QToolButton *tab : tabs)
            hidden += tab->isHidden() ? 1 : 0;
        // The own pages without a panel in this window (search, git, file history, tags), and
        // the connections page, whose panel is not built yet.
        QCOMPARE(hidden, 5);
        QVERIFY(w.sidebar()->isHidden());
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("[ Arquivos avulsos ]")));
    }

    void openPathKeepsRootForFilesInside()
    {
        const QString root = makeWorkspace();
        const QString other = makeWorkspace();
        MainWindow w(root);
        quiet(w, nullptr);
        QSignalSpy rootChanged(&w, &MainWindow::vaultRootChanged);

        w.openPath(root + QStringLiteral("/sub/main.cpp"));
        QCOMPARE(w.rootPath(), root);
        QCOMPARE(rootChanged.count(), 0);
        QCOMPARE(w.mainTabWidget()->count(), 1);

        w.openPath(other + QStringLiteral("/leia.txt"));
        QCOMPARE(w.rootPath(), other);
        QCOMPARE(rootChanged.count(), 1);
        QCOMPARE(w.mainTabWidget()->count(), 1);
        QCOMPARE(w.currentFilePath(), other + QStringLiteral("/leia.txt"));

        w.openPath(other + QStringLiteral("/nada.txt"));
        QVERIFY(
            w.statusBar()->currentMessage().startsWith(QStringLiteral("Caminho não encontrado")));
    }

    void alreadyOpenComparesNormalisedPaths_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("dot-dot") << QStringLiteral("/sub/../leia.txt");
        QTest::newRow("dot") << QStringLiteral("/./leia.txt");
        QTest::newRow("double slash") << QStringLiteral("//leia.txt");
    }
    void alreadyOpenComparesNormalisedPaths()
    {
        QFETCH(QString, second);
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w, nullptr);
        w.openInTab(root + QStringLiteral("/leia.txt"), false);
        w.openInTab(root + second, false);
        w.openInTab(root + second, true);
        QCOMPARE(w.mainTabWidget()->count(), 1);
    }

    void previewTabFollowsSingleClicksAndEditingPinsIt()
    {
        const QString root = makeWorkspace();
        write(root + QStringLiteral("/b.txt"), "b\n");
        MainWindow w(root);
        quiet(w, nullptr);
        w.openInTab(root + QStringLiteral("/leia.txt"), true);
        w.openInTab(root + QStringLiteral("/b.txt"), true);
        QCOMPARE(w.mainTabWidget()->count(), 1);
        QCOMPARE(w.currentFilePath(), root + QStringLiteral("/b.txt"));
        TesselTabBar *bar = TesselTabWidget::barOf(w.mainTabWidget());
        QCOMPARE(bar->previewIndex(), 0);

        editorOf(w.currentTabPage())->setAllText(QStringLiteral("novo\n"));
        QCOMPARE(bar->previewIndex(), -1);
        QCOMPARE(w.mainTabWidget()->tabText(0), QStringLiteral("b.txt \u2022"));
        w.openInTab(root + QStringLiteral("/leia.txt"), true);
        QCOMPARE(w.mainTabWidget()->count(), 2);

        // A note never takes over the text preview tab.
        w.openInTab(root + QStringLiteral("/notas.md"), true);
        QCOMPARE(w.mainTabWidget()->count(), 3);
        QVERIFY(qobject_cast<MarkdownView *>(w.currentTabPage()));
    }

    void factoryChoosesViews()
    {
        const QString root = makeWorkspace();
        write(root + QStringLiteral("/x.exe"), "MZ");
        write(root + QStringLiteral("/blob.log"), QByteArray("a\0b", 3));
        write(root + QStringLiteral("/p.htm"), "<p>x</p>");
        write(root + QStringLiteral("/d.pdf"), "%PDF-1.4");
        MainWindow w(root);
        ViewFactory *factory = w.viewFactory();
        QCOMPARE(factory->entryCount(), 19);
        QCOMPARE(factory->kindFor(root + QStringLiteral("/notas.md")), 1);
        QCOMPARE(factory->kindFor(root + QStringLiteral("/leia.txt")), 2);
        QCOMPARE(factory->kindFor(root + QStringLiteral("/p.htm")), 3);
        QCOMPARE(factory->kindFor(root + QStringLiteral("/d.pdf")), 0);
        QCOMPARE(factory->kindFor(root + QStringLiteral("/a.zuc")), 0);

        std::unique_ptr<QWidget> note(factory->create(root + QStringLiteral("/notas.md")));
        QVERIFY(qobject_cast<MarkdownView *>(note.get()));
        std::unique_ptr<QWidget> code(factory->create(root + QStringLiteral("/sub/main.cpp")));
        QVERIFY(editorOf(code.get()));
        for (const char *name : {"/x.exe", "/blob.log", "/d.pdf"}) {
            std::unique_ptr<QWidget> view(factory->create(root + QLatin1String(name)));
            QVERIFY2(view && !editorOf(view.get()) && !qobject_cast<MarkdownView *>(view.get()),
                     name);
        }
        QVERIFY(!factory->create(root + QStringLiteral("/sub")));
        QVERIFY(!factory->create(root + QStringLiteral("/missing.txt")));
    }

    void saveKeepsFirstSnapshotAndSignals()
    {
        const QString root = makeWorkspace();
        const QString path = root + QStringLiteral("/leia.txt");
        MainWindow w(root);
        quiet(w, nullptr);
        QSignalSpy saved(&w, &MainWindow::fileSaved);
        w.openInTab(path, false);
        editorOf(w.currentTabPage())->setAllText(QStringLiteral("três\n"));
        QVERIFY(w.saveCurrent());
        QCOMPARE(read(path), QByteArray("três\n"));
        QCOMPARE(saved.count(), 1);
        const QList<LocalHistory::Version> versions = LocalHistory::instance().versions(path);
        QCOMPARE(versions.size(), 2);
        QStringList texts;
        for (const LocalHistory::Version &v : versions)
            texts << LocalHistory::instance().snapshotText(v.id);
        QVERIFY(texts.contains(QStringLiteral("um\ndois\n")));
        QVERIFY(texts.contains(QStringLiteral("três\n")));
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Salvo: %1").arg(path));
        QCOMPARE(w.mainTabWidget()->tabText(0), QStringLiteral("leia.txt"));
    }

    void saveAsAppendsSuffixBeforeOverwriteCheck()
    {
        const QString root = makeWorkspace();
        write(root + QStringLiteral("/existente.md"), "não me apague\n");
        MainWindow w(root);
        quiet(w, nullptr);
        QStringList asked;
        w.askSaveFileName = [&root](const QString &, const QString &, const QString &) {
            return root + QStringLiteral("/existente");
        };
        w.confirmOverwrite = [&asked](const QString &path) {
            asked << path;
            return false;
        };
        QSignalSpy saved(&w, &MainWindow::fileSaved);
        w.openInTab(root + QStringLiteral("/notas.md"), false);
        QVERIFY(!w.saveCurrentAs());
        QCOMPARE(asked, QStringList{root + QStringLiteral("/existente.md")});
        QCOMPARE(read(root + QStringLiteral("/existente.md")), QByteArray("não me apague\n"));

        w.confirmOverwrite = [](const QString &) {
            return true;
        };
        QVERIFY(w.saveCurrentAs());
        QCOMPARE(read(root + QStringLiteral("/existente.md")), QByteArray("# Notas\n\ntexto\n"));
        QCOMPARE(w.currentFilePath(), root + QStringLiteral("/existente.md"));
        QCOMPARE(saved.count(), 0);
    }

    void freshFileDiscardedOnlyWhenUntouched()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        int asked = 0;
        quiet(w, &asked);

        // Untouched: the close lets it go.
        w.newFile();
        const QString first = w.currentFilePath();
        QVERIFY(first.endsWith(QStringLiteral("Novo 01.txt")));
        QVERIFY(QFileInfo::exists(first));
        QVERIFY(w.closeTab(w.mainTabWidget()->currentIndex()));
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(w.closedTabs().isEmpty());

        // Written by another program meanwhile: the file is kept.
        w.newFile();
        const QString second = w.currentFilePath();
        write(second, "de fora\n");
        QVERIFY(w.closeTab(w.mainTabWidget()->currentIndex()));
        QCOMPARE(read(second), QByteArray("de fora\n"));

        // Saved by save-all: no longer fresh.
        w.newFile();
        const QString third = w.currentFilePath();
        editorOf(w.currentTabPage())->setAllText(QStringLiteral("meu\n"));
        w.saveAll();
        QVERIFY(w.closeTab(w.mainTabWidget()->currentIndex()));
        QCOMPARE(read(third), QByteArray("meu\n"));

        // Still shown by another tab: kept, and the last close decides.
        w.newFile();
        const QString fourth = w.currentFilePath();
        const int lazy = w.addLazyTab(fourth);
        QVERIFY(w.closeTab(w.mainTabWidget()->indexOf(w.tabForPath(fourth)) == lazy ? 0 : 0));
        QVERIFY(QFileInfo::exists(fourth));
        QVERIFY(w.closeTab(w.mainTabWidget()->count() - 1));
        QVERIFY(!QFileInfo::exists(fourth));
        QCOMPARE(asked, 0);
    }

    void autosaveClearsFreshMark()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w, nullptr);
        w.newFile();
        const QString path = w.currentFilePath();
        editorOf(w.currentTabPage())->setAllText(QStringLiteral("auto\n"));
        w.autosaveCurrent();
        QCOMPARE(read(path), QByteArray("auto\n"));
        // Emptied again by the user and closed: it holds the created bytes, yet it was saved.
        editorOf(w.currentTabPage())->setAllText(QString());
        w.autosaveCurrent();
        QCOMPARE(read(path), QByteArray());
        QVERIFY(w.closeTab(w.mainTabWidget()->currentIndex()));
        QVERIFY(QFileInfo::exists(path));
    }

    void closingAsksAndCancelKeepsTab()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        int asked = 0;
        quiet(w, &asked, QMessageBox::Cancel);
        w.openInTab(root + QStringLiteral("/leia.txt"), false);
        editorOf(w.currentTabPage())->setAllText(QStringLiteral("mudou\n"));
        QVERIFY(!w.closeTab(0));
        QCOMPARE(asked, 1);
        QCOMPARE(w.mainTabWidget()->count(), 1);

        quiet(w, &asked, QMessageBox::Save);
        QVERIFY(w.closeTab(0));
        QCOMPARE(read(root + QStringLiteral("/leia.txt")), QByteArray("mudou\n"));
        QCOMPARE(w.closedTabs().size(), 1);
    }

    void reopenKeepsTheTenMostRecent()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        int asked = 0;
        quiet(w, &asked);
        for (int i = 0; i < 11; ++i) {
            const QString path = root + QStringLiteral("/f%1.txt").arg(i);
            write(path, "x\n");
            w.openInTab(path, false);
            QVERIFY(w.closeTab(w.mainTabWidget()->currentIndex()));
        }
        QCOMPARE(w.closedTabs().size(), MainWindow::kMaxClosedTabs);
        w.openInTab(root + QStringLiteral("/f10.txt"), false);
        w.reopenClosedTab(); // f10 is open: activates it
        QCOMPARE(w.mainTabWidget()->count(), 1);
        w.reopenClosedTab();
        QCOMPARE(w.mainTabWidget()->count(), 2);
        QCOMPARE(w.tabDocumentPath(w.mainTabWidget()->currentWidget()),
                 root + QStringLiteral("/f9.txt"));
        QTRY_VERIFY(!qobject_cast<LazyTab *>(w.mainTabWidget()->currentWidget()));
        for (int i = 0; i < 10; ++i)
            w.reopenClosedTab();
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Nenhuma aba fechada para reabrir"));
    }

    void sessionEndSkipsQuestionOnlyForCopiedText()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        int asked = 0;
        quiet(w, &asked, QMessageBox::Cancel);
        // Both edited without leaving a tab, so that no autosave runs.
        w.openInTab(root + QStringLiteral("/leia.txt"), false);
        QWidget *text = w.currentTabPage();
        w.openInTab(root + QStringLiteral("/notas.md"), false);
        auto *note = qobject_cast<MarkdownView *>(w.currentTabPage());
        QVERIFY(note);
        editorOf(text)->setAllText(QStringLiteral("copiado\n"));
        note->replaceText(QStringLiteral("# copiada\n"));

        QCOMPARE(w.snapshotModifiedTabs(), 2);
        // Typed after the copy: that text is in no history, so the question comes back.
        note->replaceText(QStringLiteral("# depois da cópia\n"));
        QVERIFY(!w.closeTab(w.mainTabWidget()->indexOf(note)));
        QCOMPARE(asked, 1);
        QVERIFY(w.closeTab(w.mainTabWidget()->indexOf(text)));
        QCOMPARE(asked, 1);
        QCOMPARE(read(root + QStringLiteral("/leia.txt")), QByteArray("um\ndois\n"));
    }

    void closeEventStoresFolderAndCanBeRefused()
    {
        const QString root = makeWorkspace();
        auto *w = new MainWindow(root);
        int asked = 0;
        quiet(*w, &asked, QMessageBox::Cancel);
        QSignalSpy closed(w, &MainWindow::windowClosed);
        w->show();
        w->openInTab(root + QStringLiteral("/leia.txt"), false);
        editorOf(w->currentTabPage())->setAllText(QStringLiteral("x\n"));
        QVERIFY(!w->close());
        QCOMPARE(closed.count(), 0);
        quiet(*w, &asked, QMessageBox::Discard);
        QVERIFY(w->close());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(Store::instance().value(QStringLiteral("lastFolder")).toString(), root);
        QCOMPARE(read(root + QStringLiteral("/leia.txt")), QByteArray("um\ndois\n"));
        delete w;
    }

    // Every key of the window, from the menu bar, the activity bar, the status bar and the
    // window's own actions, answers one thing; each piece of chrome is there once.
    void chromeHoldsEachKeyAndPieceOnce()
    {
        const QString root = makeWorkspace();
        AppConfig::instance().setChromeMenuBar(true);
        MainWindow w(root);
        quiet(w, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(root + QStringLiteral("/leia.txt"), false);
        w.openInTab(root + QStringLiteral("/notas.md"), false);
        QVERIFY(w.menuBar()->isVisible());

        QHash<QKeySequence, QString> owners;
        auto claim = [&owners](const QKeySequence &key, const QString &owner) {
            if (key.isEmpty())
                return;
            QVERIFY2(!owners.contains(key),
                     qPrintable(key.toString() + " in " + owners.value(key) + " and " + owner));
            owners.insert(key, owner);
        };
        for (QAction *action : w.findChildren<QAction *>()) {
            if (action->shortcutContext() == Qt::WidgetShortcut
                || action->associatedObjects().isEmpty())
                continue;
            for (const QKeySequence &key : action->shortcuts())
                claim(key, action->text());
        }
        for (QShortcut *shortcut : w.findChildren<QShortcut *>()) {
            if (shortcut->context() != Qt::WidgetShortcut)
                claim(shortcut->key(), shortcut->objectName());
        }
        const WindowActions &actions = w.windowActions();
        QCOMPARE(owners.value(QKeySequence(QKeySequence::Save)), actions.saveAction->text());
        QCOMPARE(owners.value(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+S"))),
                 actions.saveAllAction->text());
        QVERIFY(owners.contains(QKeySequence(QStringLiteral("Ctrl+Shift+A"))));
        // F2 is the tree's own rename, never a window key beside the bookmarks.
        QVERIFY(!owners.value(QKeySequence(Qt::Key_F2)).contains(QStringLiteral("Renomear")));

        for (const char *name : {"activityNew", "activityOpen", "activitySave", "activityAppMenu"})
            QCOMPARE(w.findChildren<QToolButton *>(QLatin1String(name)).size(), 1);
        QCOMPARE(w.findChildren<ActivityIndicator *>().size(), 1);
        QCOMPARE(w.findChildren<QWidget *>(QStringLiteral("statusAppIndicators")).size(), 1);
        // The menu bar replaces the application-menu button.
        QVERIFY(!w.menus()->menus.appMenuButton->isVisible());
        AppConfig::instance().setChromeMenuBar(false);
        QVERIFY(!w.menuBar()->isVisible());
        QVERIFY(w.menus()->menus.appMenuButton->isVisible());
    }

    // The AI menu's context file command writes AGENTS.md into the workspace and opens it;
    // without an assistant the skeleton is written.
    void agentContextFileFromTheMenu()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w, nullptr);
        w.agentContextCommand()->askName = [](QString *name) {
            *name = QString();
            return true;
        };
        QAction *entry = w.findChild<QAction *>(QStringLiteral("aiAgentContextFile"));
        QVERIFY(entry && entry->isVisible());
        entry->trigger();
        const QString path = root + QStringLiteral("/AGENTS.md");
        QVERIFY(read(path).startsWith("# " + QFileInfo(root).fileName().toUtf8()));
        QCOMPARE(w.currentFilePath(), path);

        MainWindow explorer(makeWorkspace(), MainWindow::Explorer);
        QVERIFY(!explorer.findChild<QAction *>(QStringLiteral("aiAgentContextFile"))->isVisible());
    }

    // Opening a folder whose registration points at an old program location brings it up
    // to date.
    void refreshesTheMcpEntry()
    {
        const QString root = makeWorkspace();
        write(root + QStringLiteral("/.mcp.json"),
              "{\"mcpServers\":{\"orvelle\":{\"command\":\"/velho/"
              "kovra\",\"args\":[\"--mcp\",\"x\"]}}}");
        MainWindow w(root);
        w.refreshMcpEntry(root);
        const QJsonObject entry = QJsonDocument::fromJson(read(root + QStringLiteral("/.mcp.json")))
                                      .object()
                                      .value(QStringLiteral("mcpServers"))
                                      .toObject()
                                      .value(QStringLiteral("orvelle"))
                                      .toObject();
        QCOMPARE(entry.value(QStringLiteral("command")).toString(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/kovra"));
        QCOMPARE(entry.value(QStringLiteral("args")).toArray().at(1).toString(), root);
    }

    // An entry shows exactly when the window runs its operation.
    void menuEntriesFollowTheWindowsOperations()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w, nullptr);
        auto find = [&w](const QString &name) {
            return w.findChild<QAction *>(name);
        };
        QAction *newNote = find(QStringLiteral("newNote"));
        QVERIFY(newNote && newNote->isVisible());
        QVERIFY(find(QStringLiteral("fileOpenFile"))->isVisible());
        QVERIFY(find(QStringLiteral("showCommandPalette"))->isVisible());
        QVERIFY(!find(QStringLiteral("fileCloneRepo"))->isVisible());
        // Of the AI menu only the context file command runs here so far.
        QVERIFY(w.menus()->menus.aiMenu->menuAction()->isVisible());
        QVERIFY(find(QStringLiteral("aiAgentContextFile"))->isVisible());
        QVERIFY(!find(QStringLiteral("aiSettings"))->isVisible());

        newNote->trigger();
        QCOMPARE(w.currentFilePath(), root + QStringLiteral("/Nota 01.md"));
        QVERIFY(qobject_cast<MarkdownView *>(w.currentTabPage()));
        w.newCodeFile(QStringLiteral("py"));
        QCOMPARE(w.currentFilePath(), root + QStringLiteral("/Novo 01.py"));
        w.newCodeFile(QStringLiteral("../fora"));
        QCOMPARE(w.currentFilePath(), root + QStringLiteral("/Novo 01.py"));
        QVERIFY(!QFileInfo::exists(m_tmp.filePath(QStringLiteral("fora"))));

        // The recent files menu of the Open menus is the one the session fills.
        QMenu *recent = w.menus()->menus.recentFilesMenu;
        QVERIFY(recent && recent->menuAction()->isVisible());
        QCOMPARE(recent->actions().first()->toolTip(), root + QStringLiteral("/Novo 01.py"));
    }

    // A note from the tree is the real note tab: it edits, saves with Ctrl+S and keeps the
    // file's encoding mark and line ends; the status bar shows them.
    void noteFromTheTreeSavesItsBytes()
    {
        const QString root = makeWorkspace();
        const QString path = root + QStringLiteral("/crlf.md");
        write(path, "\xEF\xBB\xBF# T\r\n\r\nx\r\n");
        MainWindow w(root);
        quiet(w, nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QModelIndex index;
        QTRY_VERIFY(
            (index = w.statusProxy()->mapFromSource(w.fileSystemModel()->index(path))).isValid());
        w.pinFromTree(index);
        auto *note = qobject_cast<MarkdownView *>(w.currentTabPage());
        QVERIFY(note);
        QCOMPARE(w.currentMarkdownView(), note);

        StatusBarController *status = w.statusBarController();
        QVERIFY(status->encodingButton->isVisible());
        QCOMPARE(status->encodingButton->text(),
                 textcodec::encodingName(QStringConverter::Utf8) + QStringLiteral(" BOM"));
        QCOMPARE(status->lineEndingButton->text(), textcodec::lineEndingName(0));
        QVERIFY(status->lineButton->isVisible());
        QVERIFY(status->wordCountLabel->isVisible());

        note->replaceText(QStringLiteral("# T\n\nx\ny\n"));
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()),
                 QStringLiteral("crlf.md \u2022"));
        w.windowActions().saveAction->trigger();
        QCOMPARE(read(path), QByteArray("\xEF\xBB\xBF# T\r\n\r\nx\r\ny\r\n"));
        QVERIFY(!note->isModified());
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()),
                 QStringLiteral("crlf.md"));
    }

    // The note export menu offers the pandoc formats, enabled once a note is current.
    void exportNoteMenuActsOnTheCurrentNote()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w, nullptr);
        QAction *menuAction = w.menus()->menus.exportNoteMenuAction;
        QVERIFY(menuAction && menuAction->isVisible());
        QMenu *exportMenu = menuAction->menu();
        QVERIFY(exportMenu);
        QAction *rtf = exportMenu->findChild<QAction *>(QStringLiteral("mdPandoc_rtf"));
        QVERIFY(rtf);
        emit exportMenu->aboutToShow();
        QVERIFY(!rtf->isEnabled());
        w.openInTab(root + QStringLiteral("/notas.md"), false);
        QVERIFY(w.currentMarkdownView());
        emit exportMenu->aboutToShow();
        QCOMPARE(rtf->isEnabled(), !pandocbridge::findPandoc().isEmpty());
    }

    // "Salvar tudo" saves what it can and names the tab it could not save.
    void saveAllNamesTheTabThatFailed()
    {
        const QString root = makeWorkspace();
        const QString note = root + QStringLiteral("/notas.md");
        const QString text = root + QStringLiteral("/leia.txt");
        MainWindow w(root);
        quiet(w, nullptr);
        w.openInTab(text, false);
        editorOf(w.currentTabPage())->setAllText(QStringLiteral("salvo\n"));
        w.openInTab(note, false);
        auto *view = qobject_cast<MarkdownView *>(w.currentTabPage());
        QVERIFY(view);
        view->replaceText(QStringLiteral("# perdida?\n"));
        // A folder where the note was: its write cannot succeed.
        QVERIFY(QFile::remove(note));
        QVERIFY(QDir().mkdir(note));

        w.windowActions().saveAllAction->trigger();
        QCOMPARE(read(text), QByteArray("salvo\n"));
        auto *bar = qobject_cast<ZuStatusBar *>(w.statusBar());
        QVERIFY(bar->isAlertShown());
        QVERIFY2(bar->currentMessage().contains(QStringLiteral("notas.md")),
                 qPrintable(bar->currentMessage()));
        QVERIFY(!bar->currentMessage().contains(QStringLiteral("leia.txt")));
        QVERIFY(view->isModified());
        QCOMPARE(view->markdownText(), QStringLiteral("# perdida?\n"));
    }

    void titleFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("default") << QString() << "a.md"
                                 << ""
                                 << "[ notas ] a.md — Orvelle";
        QTest::newRow("default no tab") << QString() << ""
                                        << ""
                                        << "[ notas ] Orvelle";
        QTest::newRow("bar") << "{arquivo} | {espaço}"
                             << "a.md"
                             << ""
                             << "a.md | notas Orvelle";
        QTest::newRow("bar no tab") << "{arquivo} | {espaço}"
                                    << ""
                                    << ""
                                    << "notas Orvelle";
        QTest::newRow("case and separator") << "{FILE} - {Workspace} · "
                                            << "a.md"
                                            << ""
                                            << "a.md - notas · Orvelle";
        QTest::newRow("empty parens") << "({caminho})"
                                      << ""
                                      << ""
                                      << "Orvelle";
        QTest::newRow("parens") << "({caminho})"
                                << ""
                                << "C:/x.txt"
                                << "(C:/x.txt) Orvelle";
    }
    void titleFormats()
    {
        QFETCH(QString, format);
        QFETCH(QString, file);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(MainWindow::formatTitle(
                     format, QStringLiteral("notas"), file, path, QStringLiteral("Orvelle")),
                 title);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
