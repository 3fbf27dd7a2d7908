#include "app/store/store.h"
#include "app/files/ziparchive.h"
#include "support/testwindow.h"
#include "window/tabs/lazytab.h"
#include "window/tabs/panemanager.h"
#include "window/session/sessioncontroller.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

void touchFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QJsonObject stored(Store &store, const QString &root)
{
    return QJsonDocument::fromJson(store.workspaceSession(root).toUtf8()).object();
}

// The record without its sizes, which the splitters scale to whole pixels.
QJsonObject withoutSizes(QJsonObject record, QList<int> *sizes)
{
    QJsonObject layout = record.value("layout").toObject();
    QJsonArray rows;
    for (const QJsonValue &rowValue : layout.value("rows").toArray()) {
        QJsonObject row = rowValue.toObject();
        sizes->append(row.take("size").toInt(-1));
        QJsonArray panes;
        for (const QJsonValue &paneValue : row.value("panes").toArray()) {
            QJsonObject pane = paneValue.toObject();
            sizes->append(pane.take("size").toInt(-1));
            panes.append(pane);
        }
        row.insert("panes", panes);
        rows.append(row);
    }
    layout.insert("rows", rows);
    record.insert("layout", layout);
    return record;
}

} // namespace

class TestSessionController : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sessionSurvivesRestart();
    void mainPaneSnapshot();
    void currentTabRestoredByPath();
    void oldRecordFallsBackToIndex();
    void disabledFeaturesAreKept();
    void foreignMembersSurviveSave();
    void layoutFoldsIntoRoom();
    void explorerSessionCount();
    void folderMoveRewritesEveryPath();
    void mapPath_data();
    void mapPath();
    void failedMoveKeepsFolder();
    void switchingFolders();
    void recentFiles();
    void recentFolders();
    void workspaceCopy();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Store> m_store;
    QString m_root;
    int m_connection = 0;
};

void TestSessionController::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_store = std::make_unique<Store>(m_dir->filePath("orvelle.db"),
                                      QStringLiteral("session-test-%1").arg(++m_connection));
    QVERIFY(m_store->isOpen());
    m_root = m_dir->filePath("proj");
    QDir().mkpath(m_root);
}

void TestSessionController::cleanup()
{
    m_store.reset();
    m_dir.reset();
}

void TestSessionController::sessionSurvivesRestart()
{
    const QStringList names = {"a.md", "b.txt", "c.txt", "d.txt", "e.txt"};
    for (const QString &name : names)
        touchFile(m_root + u'/' + name);
    auto path = [this](const QString &name) {
        return m_root + u'/' + name;
    };

    QJsonObject first;
    {
        TestWindow window(m_store.get(), m_root);
        window.resize(1300, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TesselTabWidget *main = window.mainTabWidget();
        TesselTabBar *mainBar = TesselTabWidget::barOf(main);
        window.openView(main, path("a.md"));
        window.openView(main, path("b.txt"));
        window.openScratchpad("rascunho 1", false);
        mainBar->setTabColor(0, QColor("#ff0000"));
        mainBar->setPinned(1, true);
        static_cast<StubView *>(main->widget(1))->state = QJsonObject{{"caret", 5}};
        main->setCurrentIndex(1);

        PaneManager *panes = window.paneManager();
        TesselTabWidget *second = panes->secondPane();
        window.openView(second, path("c.txt"));
        window.openView(second, path("d.txt"));
        second->setCurrentIndex(1);
        TesselTabWidget::barOf(second)->setTabColor(1, QColor("#0000ff"));
        TesselTabWidget::barOf(second)->setPinned(0, true);
        TesselTabWidget *below = panes->ensurePaneAt(1, 0);
        window.openView(below, path("e.txt"));
        window.openScratchpad("rascunho 2", false);
        QCoreApplication::processEvents();
        window.firstRow()->setSizes({800, 400});
        window.paneRows()->setSizes({600, 200});
        window.tree.viewMode = 2;
        window.tree.sortKey = 1;
        window.tree.fileColors.insert(path("a.md"), QColor("#00ff00"));
        window.globs = "*.md";
        window.favoriteList = {path("a.md")};

        window.session()->saveSession();
        first = stored(*m_store, m_root);
    }
    QVERIFY(!first.isEmpty());
    QCOMPARE(first.value("activePath").toString(), path("b.txt"));

    TestWindow restored(m_store.get(), m_root);
    restored.resize(1300, 800);
    restored.session()->restoreSession(m_root);
    QVERIFY(restored.session()->pendingSizes().valid);
    restored.show();
    QVERIFY(QTest::qWaitForWindowExposed(&restored));
    QTRY_VERIFY(!restored.session()->pendingSizes().valid);

    // Current tabs are built; the others wait as lazy tabs with their states.
    TesselTabWidget *main = restored.mainTabWidget();
    QCOMPARE(main->currentIndex(), 1);
    QVERIFY(qobject_cast<StubView *>(main->currentWidget()));
    QCOMPARE(static_cast<StubView *>(main->currentWidget())->state, (QJsonObject{{"caret", 5}}));
    QVERIFY(qobject_cast<LazyTab *>(main->widget(0)));
    QCOMPARE(restored.tree.viewMode, 2);
    QCOMPARE(restored.globs, QString("*.md"));

    QJsonObject second = restored.session()->sessionRecord();
    QList<int> firstSizes;
    QList<int> secondSizes;
    const QJsonObject a = withoutSizes(first, &firstSizes);
    const QJsonObject b = withoutSizes(second, &secondSizes);
    QCOMPARE(QJsonDocument(b).toJson(QJsonDocument::Compact),
             QJsonDocument(a).toJson(QJsonDocument::Compact));
    QCOMPARE(secondSizes.size(), firstSizes.size());
    for (int i = 0; i < firstSizes.size(); ++i)
        QVERIFY2(
            qAbs(firstSizes.at(i) - secondSizes.at(i)) <= 2,
            qPrintable(
                QString("size %1: %2 vs %3").arg(i).arg(firstSizes.at(i)).arg(secondSizes.at(i))));
    QVERIFY(firstSizes.contains(667) || firstSizes.contains(666));
}

void TestSessionController::mainPaneSnapshot()
{
    touchFile(m_root + "/a");
    touchFile(m_root + "/b");
    TestWindow window(m_store.get(), m_root);
    TesselTabWidget *main = window.mainTabWidget();
    window.openView(main, m_root + "/a");
    window.openView(main, m_root + "/b");
    window.openScratchpad("x", true);
    TesselTabWidget::barOf(main)->setTabColor(0, QColor(255, 0, 0));
    TesselTabWidget::barOf(main)->setPinned(1, true);
    static_cast<StubView *>(main->widget(0))->state = QJsonObject{{"engine", 1}, {"webScroll", 2}};

    const QJsonObject snapshot = window.session()->mainPaneSnapshot();
    QCOMPARE(snapshot.value("openFiles").toArray(),
             QJsonArray::fromStringList({m_root + "/a", m_root + "/b"}));
    QCOMPARE(snapshot.value("active").toInt(), 2);
    QCOMPARE(snapshot.value("scratchpads").toArray(), QJsonArray::fromStringList({"x"}));
    QCOMPARE(snapshot.value("pinned").toArray(), QJsonArray::fromStringList({m_root + "/b"}));
    QCOMPARE(snapshot.value("tabColors").toObject().value(m_root + "/a").toString(),
             QString("#ff0000"));
    QVERIFY(!snapshot.contains("viewState"));
    QCOMPARE(snapshot.value("activeScratchpad").toInt(), 0);
}

void TestSessionController::currentTabRestoredByPath()
{
    touchFile(m_root + "/a.md");
    touchFile(m_root + "/b.md");
    const QJsonObject record{
        {"openFiles",
         QJsonArray::fromStringList({m_root + "/gone.md", m_root + "/a.md", m_root + "/b.md"})},
        {"active", 2},
        {"activePath", m_root + "/b.md"},
        {"scratchpads", QJsonArray::fromStringList({"um", "dois"})},
    };
    m_store->setWorkspaceSession(m_root, QJsonDocument(record).toJson(QJsonDocument::Compact));
    TestWindow window(m_store.get(), m_root);
    window.session()->restoreSession(m_root);
    TesselTabWidget *main = window.mainTabWidget();
    QCOMPARE(main->count(), 4);
    QCOMPARE(window.tabDocumentPath(main->currentWidget()), m_root + "/b.md");

    // A current scratchpad comes back as the same scratchpad.
    const QJsonObject scratch{
        {"openFiles", QJsonArray::fromStringList({m_root + "/gone.md", m_root + "/a.md"})},
        {"active", 3},
        {"activeScratchpad", 1},
        {"scratchpads", QJsonArray::fromStringList({"um", "dois"})},
    };
    TestWindow other(m_store.get(), m_root);
    other.session()->restoreMainTabs(scratch);
    QCOMPARE(other.scratchpadText(other.mainTabWidget()->currentWidget()), QString("dois"));
}

void TestSessionController::oldRecordFallsBackToIndex()
{
    touchFile(m_root + "/a.md");
    TestWindow window(m_store.get(), m_root);
    window.session()->restoreMainTabs(
        QJsonObject{{"openFiles", QJsonArray::fromStringList({m_root + "/a.md", "//server/x.md"})},
                    {"active", 7}});
    QCOMPARE(window.mainTabWidget()->count(), 2);
    QCOMPARE(window.mainTabWidget()->currentIndex(), 0);
}

void TestSessionController::disabledFeaturesAreKept()
{
    touchFile(m_root + "/db.zuc");
    touchFile(m_root + "/a.md");
    const QString link = "orvelle://dbobject?zuc=" + m_root + "/db.zuc&table=t";
    const QJsonArray terminals{
        QJsonObject{{"command", "bash"}, {"label", "bash"}, {"cwd", m_root}}};
    const QJsonObject chat{{"chatId", "c1"}, {"pane", "main"}};
    const QJsonObject record{
        {"openFiles", QJsonArray::fromStringList({link, m_root + "/db.zuc", m_root + "/a.md"})},
        {"terminals", terminals},
        {"aiChat", chat},
    };
    m_store->setWorkspaceSession(m_root, QJsonDocument(record).toJson(QJsonDocument::Compact));
    TestWindow window(m_store.get(), m_root);
    window.disabledSuffixes = {"zuc"};
    window.terminalEnabled = false;
    window.aiChatEnabled = false;
    window.session()->restoreSession(m_root);
    QCOMPARE(window.mainTabWidget()->count(), 1);
    window.session()->saveSession();
    const QJsonObject saved = stored(*m_store, m_root);
    QCOMPARE(saved.value("openFiles").toArray(),
             QJsonArray::fromStringList({m_root + "/a.md", link, m_root + "/db.zuc"}));
    QCOMPARE(saved.value("terminals").toArray(), terminals);
    QCOMPARE(saved.value("aiChat").toObject(), chat);
}

void TestSessionController::foreignMembersSurviveSave()
{
    const QJsonObject choices{{"model", "x"}};
    m_store->setWorkspaceSession(
        m_root, QJsonDocument(QJsonObject{{"aiChoices", choices}}).toJson(QJsonDocument::Compact));
    TestWindow window(m_store.get(), m_root);
    window.session()->saveSession();
    QCOMPARE(stored(*m_store, m_root), (QJsonObject{{"aiChoices", choices}}));

    // Without a root nothing is written.
    TestWindow rootless(m_store.get(), QString());
    rootless.session()->saveSession();
    QCOMPARE(stored(*m_store, m_root), (QJsonObject{{"aiChoices", choices}}));
}

void TestSessionController::layoutFoldsIntoRoom()
{
    for (const char *name : {"r1.txt", "r2.txt", "r3.txt", "r4.txt", "p3.txt"})
        touchFile(m_root + u'/' + QLatin1String(name));
    auto paneObject = [this](const QString &name) {
        return QJsonObject{{"files", QJsonArray::fromStringList({m_root + u'/' + name})},
                           {"active", 0},
                           {"size", 500}};
    };
    QJsonArray rows;
    rows.append(QJsonObject{
        {"size", 250},
        {"panes",
         QJsonArray{QJsonObject{{"size", 400}}, paneObject("r1.txt"), paneObject("p3.txt")}}});
    for (const char *name : {"r2.txt", "r3.txt", "r4.txt"})
        rows.append(QJsonObject{{"size", 250}, {"panes", QJsonArray{paneObject(name)}}});
    const QJsonObject record{{"layout", QJsonObject{{"v", 1}, {"rows", rows}}}};

    TestWindow window(m_store.get(), m_root);
    window.resize(900, 500);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaneManager *panes = window.paneManager();
    QCOMPARE(panes->maxRows(), 2);
    QCOMPARE(panes->maxColumns(window.firstRow()), 2);
    const LayoutPlan plan = window.session()->parseLayout(record);
    QVERIFY(plan.valid);
    QVERIFY(plan.overflowed);
    QCOMPARE(plan.rows.size(), 2);
    QCOMPARE(plan.rows.at(0).panes.size(), 2);
    QCOMPARE(plan.rows.at(0).panes.at(1).files,
             QStringList({m_root + "/r1.txt", m_root + "/p3.txt"}));
    QCOMPARE(plan.rows.at(0).panes.at(1).activePath, m_root + "/r1.txt");
    QCOMPARE(plan.rows.at(1).panes.at(0).files,
             QStringList({m_root + "/r2.txt", m_root + "/r3.txt", m_root + "/r4.txt"}));

    window.session()->restorePanes(plan, record);
    QCOMPARE(panes->rows().size(), 2);
    QCOMPARE(panes->findPane(window.firstRow(), 1)->count(), 2);
    window.session()->scheduleSplitterSizes(plan);
    QCOMPARE(window.session()->pendingSizes().rowHeights, QList<int>({-1, -1}));
    QVERIFY(window.session()->pendingSizes().rowWidths.at(0).isEmpty());

    // An invalid layout recreates nothing.
    QVERIFY(!window.session()->parseLayout(QJsonObject{{"layout", QJsonObject{{"v", 2}}}}).valid);
}

void TestSessionController::explorerSessionCount()
{
    QCOMPARE(SessionController::savedTabCount(QString()), 0);
    const QJsonObject record{{"openFiles", QJsonArray::fromStringList({"/x/1", "/x/2", "/x/3"})},
                             {"scratchpads", QJsonArray::fromStringList({"a", "b"})}};
    QCOMPARE(SessionController::savedTabCount(
                 QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))),
             5);

    touchFile(m_root + "/a.md");
    TestWindow window(m_store.get());
    window.openView(window.mainTabWidget(), m_root + "/a.md");
    window.session()->saveExplorerSession();
    TestWindow again(m_store.get());
    again.session()->restoreExplorerSession();
    QCOMPARE(again.mainTabWidget()->count(), 1);
}

void TestSessionController::folderMoveRewritesEveryPath()
{
    touchFile(m_root + "/a.md");
    touchFile(m_root + "/sub/b.md");
    const QString destination = m_dir->filePath("dest");
    QDir().mkpath(destination);
    const QString moved = destination + "/proj";
    const QString other = m_dir->filePath("other.md");
    touchFile(other);
    const QJsonObject record{
        {"openFiles", QJsonArray::fromStringList({m_root + "/a.md", other})},
        {"activePath", m_root + "/a.md"},
        {"pinned", QJsonArray::fromStringList({m_root + "/a.md"})},
        {"tabColors", QJsonObject{{m_root + "/a.md", "#ff0000"}}},
        {"viewState", QJsonObject{{m_root + "/a.md", QJsonObject{{"caret", 3}}}}},
        {"fileColors", QJsonObject{{m_root + "/sub", "#00ff00"}}},
        {"favorites", QJsonArray::fromStringList({m_root + "/sub/b.md", other})},
        {"recentsHidden", QJsonArray::fromStringList({m_root + "/a.md"})},
        {"terminals",
         QJsonArray{QJsonObject{{"command", "bash"}, {"label", "t"}, {"cwd", m_root + "/sub"}}}},
        {"layout",
         QJsonObject{
             {"v", 1},
             {"rows",
              QJsonArray{QJsonObject{{"panes",
                                      QJsonArray{QJsonObject{},
                                                 QJsonObject{{"files",
                                                              QJsonArray::fromStringList(
                                                                  {m_root + "/sub/b.md"})}}}}}}}}},
    };
    m_store->setStringList("recentFiles", {m_root + "/a.md", other});

    TestWindow window(m_store.get(), m_root);
    // Kept while the terminal feature is off, so the window's save carries them into the move.
    window.terminalEnabled = false;
    m_store->setWorkspaceSession(m_root, QJsonDocument(record).toJson(QJsonDocument::Compact));
    // The move saves the window's own session first; start from the record above.
    window.session()->restoreSession(m_root);
    window.chosenFolder = destination;
    window.session()->moveWorkspaceFolder();

    QVERIFY(QFileInfo(moved + "/sub/b.md").isFile());
    QVERIFY(!QFileInfo::exists(m_root));
    QCOMPARE(window.rootPath(), moved);
    QCOMPARE(window.messages.last(), QString("Pasta movida para: %1").arg(moved));
    const QJsonObject saved = stored(*m_store, moved);
    const QString text = QString::fromUtf8(QJsonDocument(saved).toJson());
    QVERIFY2(!text.contains(m_root + u'/') && !text.contains(u'"' + m_root + u'"'),
             qPrintable(text));
    QVERIFY(saved.value("openFiles").toArray().contains(moved + "/a.md"));
    QVERIFY(saved.value("openFiles").toArray().contains(other));
    QCOMPARE(saved.value("pinned").toArray(), QJsonArray::fromStringList({moved + "/a.md"}));
    QVERIFY(saved.value("tabColors").toObject().contains(moved + "/a.md"));
    QVERIFY(saved.value("viewState").toObject().contains(moved + "/a.md"));
    QVERIFY(saved.value("fileColors").toObject().contains(moved + "/sub"));
    QCOMPARE(saved.value("favorites").toArray(),
             QJsonArray::fromStringList({moved + "/sub/b.md", other}));
    QCOMPARE(saved.value("recentsHidden").toArray(), QJsonArray::fromStringList({moved + "/a.md"}));
    QCOMPARE(saved.value("terminals").toArray().at(0).toObject().value("cwd").toString(),
             moved + "/sub");
    QCOMPARE(m_store->stringList("recentFiles"), QStringList({moved + "/a.md", other}));
    QCOMPARE(m_store->value("lastFolder").toString(), moved);
    // The restored window shows the moved files.
    QCOMPARE(window.tabDocumentPath(window.mainTabWidget()->currentWidget()), moved + "/a.md");
}

void TestSessionController::mapPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("inside") << "/w/proj/a.md"
                            << "/x/proj/a.md";
    QTest::newRow("root itself") << "/w/proj"
                                 << "/x/proj";
    QTest::newRow("sibling sharing a prefix") << "/w/project2/a.md"
                                              << "/w/project2/a.md";
    QTest::newRow("outside") << "/w/other.md"
                             << "/w/other.md";
    QTest::newRow("case respected") << "/w/Proj/a.md"
                                    << "/w/Proj/a.md";
    QTest::newRow("program link") << "orvelle://graph"
                                  << "orvelle://graph";
}

void TestSessionController::mapPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const RootMove move{"/w/proj", "/x/proj"};
    QCOMPARE(move.mapPath(path), expected);
}

void TestSessionController::failedMoveKeepsFolder()
{
    touchFile(m_root + "/a.md");
    TestWindow window(m_store.get(), m_root);
    // A destination that holds the name already is refused before anything happens.
    const QString taken = m_dir->filePath("taken");
    QDir().mkpath(taken + "/proj");
    window.chosenFolder = taken;
    window.session()->moveWorkspaceFolder();
    QCOMPARE(window.messages.last(), QString("Já existe \"proj\" no destino"));

    // A rename the system refuses (no such parent) keeps the folder and says so.
    window.chosenFolder = m_dir->filePath("missing/deeper");
    window.session()->moveWorkspaceFolder();
    QVERIFY(QFileInfo(m_root + "/a.md").isFile());
    QCOMPARE(window.messages.last(),
             QString("Falha ao mover (destino em outro volume?). Pasta mantida."));
    QCOMPARE(window.rootPath(), m_root);

    // A refused save prompt stops the move.
    window.openView(window.mainTabWidget(), m_root + "/a.md");
    window.refusedTitles = {"a.md"};
    const QString destination = m_dir->filePath("dest");
    QDir().mkpath(destination);
    window.chosenFolder = destination;
    window.session()->moveWorkspaceFolder();
    QVERIFY(QFileInfo(m_root + "/a.md").isFile());
    QCOMPARE(window.mainTabWidget()->count(), 1);
}

void TestSessionController::switchingFolders()
{
    const QString next = m_dir->filePath("next");
    touchFile(next + "/n.md");
    touchFile(m_root + "/a.md");
    m_store->setWorkspaceSession(
        next,
        QJsonDocument(QJsonObject{{"openFiles", QJsonArray::fromStringList({next + "/n.md"})}})
            .toJson(QJsonDocument::Compact));
    TestWindow window(m_store.get(), m_root);
    window.openView(window.mainTabWidget(), m_root + "/a.md");
    QVERIFY(window.session()->openWorkspace(m_root + "/../proj"));
    QCOMPARE(window.mainTabWidget()->count(), 1);

    QVERIFY(window.session()->openWorkspace(next));
    QCOMPARE(window.rootPath(), next);
    QCOMPARE(window.tabDocumentPath(window.mainTabWidget()->widget(0)), next + "/n.md");
    QCOMPARE(stored(*m_store, m_root).value("openFiles").toArray(),
             QJsonArray::fromStringList({m_root + "/a.md"}));
    QCOMPARE(m_store->value("lastFolder").toString(), next);

    window.refusedTitles = {"n.md"};
    QVERIFY(!window.session()->openWorkspace(m_root));
    QCOMPARE(window.rootPath(), next);
}

void TestSessionController::recentFiles()
{
    TestWindow window(m_store.get(), m_root);
    window.session()->addRecentFile("/a.md");
    window.session()->addRecentFile("/b.md");
    window.session()->addRecentFile("/a.md");
    QCOMPARE(m_store->stringList("recentFiles"), QStringList({"/a.md", "/b.md"}));
    for (int i = 0; i < 16; ++i)
        window.session()->addRecentFile(QString("/f%1.md").arg(i));
    QCOMPARE(m_store->stringList("recentFiles").size(), 15);
    QCOMPARE(m_store->stringList("recentFiles").first(), QString("/f15.md"));
}

void TestSessionController::recentFolders()
{
    struct MenuWindow : TestWindow
    {
        using TestWindow::TestWindow;
        QMenu files;
        QMenu folders;
        QMenu *recentFilesMenu() override { return &files; }
        QMenu *recentFoldersMenu() override { return &folders; }
    } window(m_store.get(), m_root);
    window.session()->rebuildRecentFoldersMenu();
    QCOMPARE(window.folders.actions().size(), 1);
    QCOMPARE(window.folders.actions().at(0)->text(), QString("(nenhuma)"));
    window.session()->rememberFolder(m_root);
    QCOMPARE(window.folders.actions().at(0)->text(), Store::workspaceKey(m_root));

    window.session()->addRecentFile("/x/a.md");
    QCOMPARE(window.files.actions().at(0)->text(), QString("a.md"));
    QCOMPARE(window.files.actions().at(0)->toolTip(), QString("/x/a.md"));
    window.files.actions().last()->trigger(); // "Limpar lista"
    QCOMPARE(window.files.actions().size(), 1);
    QCOMPARE(window.files.actions().at(0)->text(), QString("(nenhum)"));
}

void TestSessionController::workspaceCopy()
{
    touchFile(m_root + "/.git/config");
    touchFile(m_root + "/.env");
    touchFile(m_root + "/.env.example");
    touchFile(m_root + "/notes/a.md");
    // A copy saved inside the folder, with a temporary file left by an earlier run.
    const QString zipPath = m_root + "/proj-copy.zip";
    touchFile(m_root + "/.proj-copy.zip.1f2e.tmp.zip");

    TestWindow window(m_store.get(), m_root);
    m_store->setGitEnabled(m_root, true);
    window.session()->startExport({zipPath, false});
    window.session()->startExport({zipPath, false});
    QVERIFY(window.lastSkipPrivate);
    QVERIFY(window.messages.last().startsWith("Comprimido: proj-copy.zip"));
    QVERIFY(window.messages.last().contains("1 arquivo(s) de segredo"));

    ZipArchive zip;
    QVERIFY(zip.openReadOnly(zipPath));
    QStringList names;
    for (const ArchiveEntry &entry : zip.entries())
        names << entry.name;
    names.sort();
    QCOMPARE(names,
             QStringList({"proj/.env.example", "proj/.orvelle-project.json", "proj/notes/a.md"}));
    QCOMPARE(zip.read("proj/.orvelle-project.json"), QByteArray(R"({"gitEnabled":true})"));

    // With secrets asked for, everything but the copy itself goes in.
    window.session()->startExport({zipPath, true});
    QVERIFY(zip.openReadOnly(zipPath));
    names.clear();
    for (const ArchiveEntry &entry : zip.entries())
        names << entry.name;
    QVERIFY(names.contains("proj/.git/config"));
    QVERIFY(names.contains("proj/.env"));
    QVERIFY(!names.contains("proj/proj-copy.zip"));
    QVERIFY(std::none_of(names.cbegin(), names.cend(), [](const QString &name) {
        return name.contains(".proj-copy.zip.");
    }));

    QCOMPARE(SessionController::suggestedCopyPath(
                 "/w/proj", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "/home/u"),
             QString("/home/u/proj-20240305-140709.zip"));
}

QTEST_MAIN(TestSessionController)
#include "tst_sessioncontroller.moc"
