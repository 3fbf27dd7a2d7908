#include "app/store/store.h"
#include "support/testwindow.h"
#include "window/tabs/edgedropzone.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/plainhostededitor.h"
#include "window/tabs/tesseltabwidget.h"

#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

QStringList titles(QTabWidget *pane)
{
    QStringList list;
    for (int i = 0; i < pane->count(); ++i)
        list << pane->tabText(i);
    return list;
}

// A window whose current code editor is the first hosted editor of the main pane.
class EditorWindow : public TestWindow
{
public:
    using TestWindow::TestWindow;
    IHostedEditor *currentHostedEditor() override
    {
        return dynamic_cast<IHostedEditor *>(mainTabWidget()->currentWidget());
    }
};

} // namespace

class TestPaneManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gridMergesInOrder();
    void gridNeedsRoom_data();
    void gridNeedsRoom();
    void emptiedPaneCollapses();
    void removingActivePaneMovesFocus();
    void splitRightSharesTheEditor();
    void splitWithoutEditorNeedsTwoTabs();
    void focusWrapsAround();
    void emptyPaneHintCloses();
    void dropZonesDuringDrag();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<TestWindow> m_window;
    int m_connection = 0;
};

void TestPaneManager::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<Store>(m_dir->filePath("orvelle.db"),
                                      QStringLiteral("pane-test-%1").arg(++m_connection));
    m_window = std::make_unique<EditorWindow>(m_store.get(), m_dir->path());
    m_window->resize(1300, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPaneManager::cleanup()
{
    m_window.reset();
    m_store.reset();
    m_dir.reset();
}

void TestPaneManager::gridMergesInOrder()
{
    PaneManager *panes = m_window->paneManager();
    TesselTabWidget *a = m_window->mainTabWidget();
    m_window->openView(a, "/w/A");
    m_window->openView(a, "/w/A2");
    a->setCurrentIndex(0);
    panes->setGrid(2, 2);
    QCOMPARE(panes->rows().size(), 2);
    TesselTabWidget *b = panes->findPane(m_window->firstRow(), 1);
    TesselTabWidget *c = panes->findPane(panes->rows().at(1), 0);
    TesselTabWidget *d = panes->findPane(panes->rows().at(1), 1);
    QVERIFY(b && c && d);
    m_window->openView(b, "/w/B");
    m_window->openView(c, "/w/C");
    m_window->openView(d, "/w/D");

    panes->setGrid(1, 1);
    QCOMPARE(panes->rows().size(), 1);
    QCOMPARE(PaneManager::panesOf(m_window->firstRow()).size(), 1);
    QCOMPARE(titles(a), QStringList({"A", "A2", "C", "B", "D"}));
    QCOMPARE(a->currentIndex(), 0);
}

void TestPaneManager::gridNeedsRoom_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("fits");
    QTest::newRow("1259 px") << 1259 << false;
    QTest::newRow("1260 px") << 1260 << true;
}

void TestPaneManager::gridNeedsRoom()
{
    QFETCH(int, width);
    QFETCH(bool, fits);
    m_window->resize(width, 900);
    QTRY_COMPARE(m_window->firstRow()->width(), width);
    PaneManager *panes = m_window->paneManager();
    QString why;
    QCOMPARE(panes->canApplyGrid(1, 3, &why), fits);
    panes->setGrid(1, 3);
    QCOMPARE(PaneManager::panesOf(m_window->firstRow()).size(), fits ? 3 : 1);
    if (!fits) {
        QCOMPARE(why, QString("Sem espaço para outro painel nesta largura"));
        QCOMPARE(m_window->messages.last(), why);
    }
    // Two columns and two rows always fit.
    m_window->resize(300, 300);
    QTRY_COMPARE(m_window->firstRow()->width(), 300);
    QVERIFY(panes->canApplyGrid(2, 2));
}

void TestPaneManager::emptiedPaneCollapses()
{
    PaneManager *panes = m_window->paneManager();
    TesselTabWidget *main = m_window->mainTabWidget();
    m_window->openView(main, "/w/a");
    TesselTabWidget *second = panes->secondPane();
    m_window->openView(second, "/w/b");

    // Same pane, same place or the place after it: nothing moves.
    panes->moveTab(second, 0, second, 1);
    QCOMPARE(second->count(), 1);

    QPointer<TesselTabWidget> guard(second);
    panes->moveTab(second, 0, main, -1);
    QCOMPARE(titles(main), QStringList({"a", "b"}));
    QCOMPARE(m_window->activePane(), main);
    QTRY_VERIFY(!guard);
    QCOMPARE(PaneManager::panesOf(m_window->firstRow()).size(), 1);

    // The main pane is never removed.
    panes->moveTabToNewPane(main, main, 0);
    TesselTabWidget *right = panes->findPane(m_window->firstRow(), 1);
    QVERIFY(right);
    panes->moveTab(main, 0, right, -1);
    QCOMPARE(main->count(), 0);
    QTest::qWait(0);
    QCOMPARE(PaneManager::panesOf(m_window->firstRow()).first(), main);
}

void TestPaneManager::removingActivePaneMovesFocus()
{
    PaneManager *panes = m_window->paneManager();
    TesselTabWidget *below = panes->ensurePaneAt(1, 0);
    m_window->setActivePane(below);
    panes->removePane(below);
    QCOMPARE(panes->rows().size(), 1);
    QCOMPARE(m_window->activePane(), m_window->mainTabWidget());

    TesselTabWidget *second = panes->secondPane();
    TesselTabWidget *third = panes->ensurePane(m_window->firstRow(), 2);
    m_window->setActivePane(third);
    panes->removePane(third);
    QCOMPARE(m_window->activePane(), second);
}

void TestPaneManager::splitRightSharesTheEditor()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("code.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("hello");
    file.close();
    auto *editor = new PlainHostedEditor;
    QVERIFY(editor->loadFile(file.fileName()));
    TesselTabWidget *main = m_window->mainTabWidget();
    main->addTab(editor, "code.txt");

    m_window->paneManager()->splitRight();
    TesselTabWidget *right = m_window->paneManager()->findPane(m_window->firstRow(), 1);
    QVERIFY(right);
    QCOMPARE(right->tabText(0), QString("code.txt [split]"));
    QCOMPARE(right->tabPath(0), file.fileName());
    auto *split = qobject_cast<PlainHostedEditor *>(right->widget(0));
    QVERIFY(split);
    editor->insertPlainText("X");
    QVERIFY(split->toPlainText().contains(u'X'));
    QCOMPARE(main->count(), 1);
}

void TestPaneManager::splitWithoutEditorNeedsTwoTabs()
{
    m_window.reset();
    TestWindow window(m_store.get(), m_dir->path());
    window.resize(1300, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TesselTabWidget *main = window.mainTabWidget();
    window.openView(main, "/w/only");
    window.paneManager()->splitRight();
    QCOMPARE(window.messages.last(), QString("É a única aba deste painel"));
    QCOMPARE(PaneManager::panesOf(window.firstRow()).size(), 1);

    window.openView(main, "/w/two");
    main->setCurrentIndex(1);
    window.paneManager()->splitDown();
    QCOMPARE(window.paneManager()->rows().size(), 2);
    QCOMPARE(titles(window.paneManager()->findPane(window.paneManager()->rows().at(1), 0)),
             QStringList({"two"}));
}

void TestPaneManager::focusWrapsAround()
{
    PaneManager *panes = m_window->paneManager();
    TesselTabWidget *main = m_window->mainTabWidget();
    TesselTabWidget *second = panes->secondPane();
    m_window->setActivePane(second);
    panes->focusPaneRelative(1);
    QCOMPARE(m_window->activePane(), main);
    QCOMPARE(panes->paneRelative(nullptr, -1), second);
    QVERIFY(!panes->moveTabToOtherPane(main, 0, 1));
    QCOMPARE(m_window->messages.last(), QString("Não há outro painel"));
}

void TestPaneManager::emptyPaneHintCloses()
{
    PaneManager *panes = m_window->paneManager();
    panes->setGrid(1, 2);
    TesselTabWidget *second = panes->findPane(m_window->firstRow(), 1);
    QVERIFY(second);
    QWidget *hint = second->findChild<QWidget *>("emptyPaneHint");
    QVERIFY(hint);
    QTRY_VERIFY(hint->isVisible());
    QPointer<TesselTabWidget> guard(second);
    hint->findChild<QToolButton *>("emptyPaneClose")->click();
    QTRY_VERIFY(!guard);
}

void TestPaneManager::dropZonesDuringDrag()
{
    PaneManager *panes = m_window->paneManager();
    TesselTabWidget *main = m_window->mainTabWidget();
    m_window->openView(main, "/w/a");
    TesselTabWidget *second = panes->secondPane();
    m_window->openView(second, "/w/b");
    QCoreApplication::processEvents();

    // Dragging the only tab of a secondary pane: no right zone for that pane; it shares its
    // row, so it keeps its bottom zone.
    TesselTabWidget::dragSource = second;
    TesselTabWidget::dragIndex = 0;
    panes->onTabDragActive(true);
    const QList<EdgeDropZone *> zones = panes->dropZones();
    QVERIFY(!zones.isEmpty());
    const QRect secondRect(second->mapTo(m_window->editorContainer(), QPoint()), second->size());
    int bottomZones = 0;
    for (EdgeDropZone *zone : zones) {
        if (zone->objectName() == QLatin1String("paneRightDropZone"))
            QVERIFY(!secondRect.intersects(zone->geometry()));
        else if (secondRect.intersects(zone->geometry()))
            ++bottomZones;
    }
    QCOMPARE(bottomZones, 1);
    QVERIFY(m_window->terminalDropZone()->isVisible());
    QVERIFY(!m_window->mainPaneDropZone()->isVisible());
    panes->onTabDragActive(false);
    QVERIFY(panes->dropZones().isEmpty());
    QVERIFY(!m_window->terminalDropZone()->isVisible());
    TesselTabWidget::dragSource.clear();
    TesselTabWidget::dragIndex = -1;
}

QTEST_MAIN(TestPaneManager)
#include "tst_panemanager.moc"
