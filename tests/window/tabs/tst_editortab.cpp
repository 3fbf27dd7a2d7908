#include "app/config/appconfig.h"
#include "app/store/store.h"
#include "codeintel/symbols/codeoutline.h"
#include "window/tabs/breadcrumbbar.h"
#include "window/tabs/editortab.h"
#include "window/tabs/plainhostededitor.h"
#include "window/viewapi/breadcrumbpath.h"
#include "window/viewapi/zoomstate.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestEditorTab : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pathSegments();
    void breadcrumbRebuilds();
    void viewStateRoundTrip();
    void saveAsFollowsPath();
    void sidePanelsExcludeEachOther();
    void panelsAndGuards();
    void codeEditorOfHosts();
    void symbolSegment();
    void followsConfiguration();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestEditorTab::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    EditorTab::services() = EditorTab::Services();
}

void TestEditorTab::cleanup()
{
    EditorTab::services() = EditorTab::Services();
    m_dir.reset();
}

void TestEditorTab::pathSegments()
{
    const QStringList outside = codeoutline::pathSegments("/w/root", "/a/b.txt");
    QCOMPARE(outside, QStringList({"a", "b.txt"}));
    QCOMPARE(breadcrumbpath::folderPaths("/a/b.txt", outside), QStringList({"/a", "/a/b.txt"}));
    const QStringList top = codeoutline::pathSegments("/w/root", "/w/root/n.md");
    QCOMPARE(top, QStringList({"n.md"}));
    QCOMPARE(breadcrumbpath::folderPaths("/w/root/n.md", top), QStringList({"/w/root/n.md"}));
}

void TestEditorTab::breadcrumbRebuilds()
{
    BreadcrumbBar bar;
    auto buttons = [&] {
        return bar.findChildren<QToolButton *>();
    };
    bar.setSymbol("fn");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(buttons().size(), 1);
    QCOMPARE(bar.findChildren<QLabel *>().size(), 0);

    bar.setSymbol(QString());
    bar.setSegments({"a", "b.txt"}, {"/a"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QToolButton *> made = buttons();
    QCOMPARE(made.size(), 2);
    QToolButton *file = made.at(1)->text() == "b.txt" ? made.at(1) : made.at(0);
    QToolButton *folder = file == made.at(0) ? made.at(1) : made.at(0);
    QCOMPARE(file->toolTip(), QString("Arquivos desta pasta"));
    QVERIFY(file->menu());
    QCOMPARE(folder->toolTip(), QString("/a\nClique para revelar na árvore"));
    QSignalSpy folders(&bar, &BreadcrumbBar::folderClicked);
    folder->click();
    QCOMPARE(folders.at(0).at(0).toString(), QString("/a"));

    bar.setOpenFolders(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QToolButton *button : buttons())
        QVERIFY(!button->menu());
}

void TestEditorTab::viewStateRoundTrip()
{
    auto *editor = new PlainHostedEditor;
    editor->setPlainText(QString(40, u'x'));
    EditorTab tab(editor);
    tab.fileTabApplyViewState(QJsonObject{{"caret", 10}});
    QCOMPARE(editor->caretPosition(), 10);
    QCOMPARE(editor->anchorPosition(), 10);
    tab.fileTabApplyViewState(QJsonObject{{"caret", 12}, {"anchor", 4}, {"zoom", 1.5}});
    QCOMPARE(editor->anchorPosition(), 4);
    QCOMPARE(editor->zoomPercent(), 150);
    const QJsonObject state = tab.fileTabViewState();
    QCOMPARE(state.value("caret").toInt(), 12);
    QCOMPARE(state.value("zoom").toDouble(), 1.5);
    tab.fileTabApplyViewState(QJsonObject{{"firstLine", 0}});
    QCOMPARE(editor->caretPosition(), 12);
    QCOMPARE(EditorTab::zoomableOf(&tab), static_cast<IZoomable *>(editor));
}

void TestEditorTab::saveAsFollowsPath()
{
    auto *editor = new PlainHostedEditor;
    editor->setPlainText("texto");
    EditorTab tab(editor);
    QCOMPARE(tab.title(), QString("sem título"));
    QVERIFY(tab.canSaveAs());
    const QString path = m_dir->filePath("novo.txt");
    QVERIFY(tab.saveTo(path));
    QCOMPARE(tab.filePath(), path);
    QCOMPARE(tab.breadcrumbs()->segments().last(), QString("novo.txt"));
    // A folder in place of the file makes the write fail; the old path stays.
    QDir().mkpath(m_dir->filePath("blocked"));
    QVERIFY(!tab.saveTo(m_dir->filePath("blocked")));
    QCOMPARE(tab.filePath(), path);
    QCOMPARE(tab.aiSurfaceKind(), QString("code"));
    QVERIFY(tab.setFilePath(m_dir->filePath("q.sql")));
    QCOMPARE(tab.aiSurfaceKind(), QString("sql"));
}

void TestEditorTab::sidePanelsExcludeEachOther()
{
    EditorTab::services().makeSymbolPanel = [](QWidget *parent, std::function<void(int)>) {
        return new QLabel("symbols", parent);
    };
    EditorTab::services().makeAsciiPanel
        = [](QWidget *parent, std::function<void(const QString &)> insert) {
              auto *panel = new QLabel("ascii", parent);
              insert(QStringLiteral("@"));
              return panel;
          };
    auto *editor = new PlainHostedEditor;
    EditorTab tab(editor);
    tab.symbolsAction()->setChecked(true);
    QVERIFY(!tab.sidePanelStack()->isHidden());
    tab.asciiAction()->setChecked(true);
    QVERIFY(!tab.symbolsAction()->isChecked());
    QCOMPARE(static_cast<QLabel *>(tab.sidePanelStack()->currentWidget())->text(),
             QString("ascii"));
    QCOMPARE(editor->toPlainText(), QString("@"));
    tab.asciiAction()->setChecked(false);
    QVERIFY(tab.sidePanelStack()->isHidden());
}

void TestEditorTab::panelsAndGuards()
{
    EditorTab tab(new PlainHostedEditor);
    QVERIFY(!tab.keepLoaded());
    auto *first = new QLabel("1");
    tab.setBottomPanel(first);
    QPointer<QLabel> firstGuard(first);
    tab.setBottomPanel(new QLabel("2"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!firstGuard);
    QVERIFY(tab.keepLoaded());
    QCOMPARE(tab.findChildren<QSplitter *>("editorTabPanelSplit").size(), 1);

    auto *header = new QLabel("h");
    tab.setHeaderWidget(header);
    tab.setHeaderWidget(header);
    QCOMPARE(tab.headerWidget(), header);
    tab.setHeaderWidget(nullptr);
    QCOMPARE(tab.headerWidget(), nullptr);

    auto *owner = new QObject;
    tab.addCloseGuard(owner, [] { return false; });
    QVERIFY(!tab.prepareClose());
    delete owner;
    QVERIFY(tab.prepareClose());
}

void TestEditorTab::codeEditorOfHosts()
{
    QWidget host;
    host.setProperty("zuEditorTabHost", true);
    auto *tab = new EditorTab(new PlainHostedEditor, &host);
    QCOMPARE(EditorTab::codeEditorOf(&host), tab->editor()->editorWidget());
    QCOMPARE(EditorTab::pageOf(tab->editor()->editorWidget()), &host);
    tab->hide();
    QCOMPARE(EditorTab::codeEditorOf(&host), nullptr);
    QCOMPARE(EditorTab::codeEditorOf(nullptr), nullptr);
    QLabel plain;
    QCOMPARE(EditorTab::pageOf(&plain), &plain);
}

void TestEditorTab::symbolSegment()
{
    auto *editor = new PlainHostedEditor;
    editor->setPlainText("def main():\n    pass\n\nclass Tool:\n    pass\n");
    editor->setFilePath(m_dir->filePath("m.py"));
    EditorTab tab(editor);
    QCOMPARE(tab.breadcrumbs()->symbol(), QString("main"));
    editor->moveCursor(QTextCursor::End);
    QCOMPARE(tab.breadcrumbs()->symbol(), QString("Tool"));
    editor->moveCursor(QTextCursor::Start);
    editor->insertPlainText("def first():\n");
    QCOMPARE(tab.breadcrumbs()->symbol(), QString("main"));
    editor->moveCursor(QTextCursor::Start);
    QCOMPARE(tab.breadcrumbs()->symbol(), QString("first"));
    editor->setSymbolsOverride(true, {{"given", 0, -1, 0}});
    QCOMPARE(tab.breadcrumbs()->symbol(), QString("given"));

    // A text file has no outline.
    auto *plain = new PlainHostedEditor;
    plain->setPlainText("def main():\n");
    plain->setFilePath(m_dir->filePath("notes.txt"));
    EditorTab textTab(plain);
    QVERIFY(textTab.breadcrumbs()->symbol().isEmpty());

    EditorTab::services().breadcrumbsEnabled = [] {
        return false;
    };
    tab.refreshBreadcrumbs();
    QVERIFY(tab.breadcrumbs()->isHidden());
}

void TestEditorTab::followsConfiguration()
{
    Store store(m_dir->filePath("orvelle.db"), QStringLiteral("editortab-config"));
    AppConfig config(store, m_dir->filePath("config.json"));
    config.load();
    EditorTab::useConfig(&config);
    config.setMinimap(false);
    config.setBreadcrumbs(true);
    EditorTab tab(new PlainHostedEditor);
    QVERIFY(!tab.minimapAction()->isChecked());
    config.setMinimap(true);
    QVERIFY(tab.minimapAction()->isChecked());
    tab.minimapAction()->setChecked(false);
    QVERIFY(!config.minimap);
    config.setBreadcrumbs(false);
    QVERIFY(tab.breadcrumbs()->isHidden());
    config.setBreadcrumbs(true);
    QVERIFY(!tab.breadcrumbs()->isHidden());
}

QTEST_MAIN(TestEditorTab)
#include "tst_editortab.moc"
