#include "app/config/configmigrations.h"
#include "app/core/subsystemregistry.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "tasks/agendaservice.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "workspace/pending/pendingpanel.h"

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

class TestMainWindowPending : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QAction *pendingAction(MainWindow &w)
    {
        for (QAction *action : w.findChildren<QAction *>())
            if (action->text() == QStringLiteral("Painel de Pen&dências"))
                return action;
        return nullptr;
    }
    static QString status(PendingPanel *p)
    {
        return p->findChild<QLabel *>(QStringLiteral("pendingStatus"))->text();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QVERIFY(Store::instance().isOpen());
        QVERIFY(configmigrations::run(Store::instance()));
        subsystemregistry::registerAll();
    }

    void pendingPageOpensItsItems()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws"));
        write(root + QStringLiteral("/src/main.cpp"),
              "int main()\n{\n    return 0; // TODO: sair com erro\n}\n");
        write(root + QStringLiteral("/notas.md"), "# Notas\n\n- [ ] ligar amanhã\n");
        MainWindow w(root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.show();
        AgendaService agenda;
        w.setAgendaService(&agenda);

        // The page's tab shows; nothing is built before the page is opened.
        const QList<QToolButton *> tabs
            = w.sidebar()->findChildren<QToolButton *>(QStringLiteral("sidebarTab"));
        QToolButton *tab = nullptr;
        for (QToolButton *t : tabs)
            if (t->toolTip().startsWith(QStringLiteral("Pendências")))
                tab = t;
        QVERIFY(tab);
        QVERIFY(!tab->isHidden());
        QVERIFY(!w.pendingPanel());

        // The View menu's entry opens page 4 with the panel, which scans the window's folder.
        QAction *action = pendingAction(w);
        QVERIFY(action);
        QVERIFY(action->isVisible());
        action->trigger();
        PendingPanel *panel = w.pendingPanel();
        QVERIFY(panel);
        QCOMPARE(w.sidebarStack()->currentIndex(), 4);
        QCOMPARE(w.sidebarStack()->currentWidget(), panel);
        QVERIFY(tab->isChecked());
        QCOMPARE(panel->root(), root);
        QVERIFY(QTest::qWaitFor(
            [&] { return status(panel).contains(QStringLiteral("em\u00A0notas")); }, 20000));
        QVERIFY(status(panel).startsWith(QStringLiteral("1\u00A0pend")));

        // Activating the marker opens its file at its line.
        auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("pendingTree"));
        QTreeWidgetItem *code = tree->topLevelItem(1);
        QCOMPARE(code->childCount(), 1);
        QTreeWidgetItem *marker = code->child(0)->child(0);
        QCOMPARE(marker->text(0), QStringLiteral("3: return 0; // TODO: sair com erro"));
        emit tree->itemActivated(marker, 0);
        auto *editor = qobject_cast<CodeEditor *>(
            EditorTab::codeEditorOf(w.mainTabWidget()->currentWidget()));
        QVERIFY(editor);
        int line = -1;
        int column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 2);
        QCOMPARE(column, marker->data(0, PendingPanel::ColumnRole).toInt() - 1);

        // A day's missing note goes to the window's request for it.
        QSignalSpy daily(&w, &MainWindow::requestDailyNoteForDay);
        emit panel->dailyNoteRequested(QDate(2026, 3, 5));
        QCOMPARE(daily.size(), 1);
        QCOMPARE(daily.at(0).at(0).toDate(), QDate(2026, 3, 5));

        // The agenda reaches the panel: a board of the folder lists its cards.
        agenda::Task card;
        card.title = QStringLiteral("cartão");
        agenda::Board board;
        board.boardPath = root + QStringLiteral("/Q.zut");
        board.tasks = {card};
        agenda.publish({board}, {});
        QCOMPARE(tree->topLevelItem(3)->childCount(), 1);

        // Coming back to the page scans again; a released panel leaves no dangling pointer.
        w.showExplorerPanel();
        w.showPendingPanel();
        QCOMPARE(w.pendingPanel(), panel);
        delete panel;
        QVERIFY(!w.pendingPanel());
        w.setAgendaService(nullptr);
    }

    // Ticking a task of a note that is open with unsaved edits: the disk gets the tick, the
    // tab keeps the edits and takes the tick in, and its next save writes both.
    void tickedTaskReachesAnOpenEditedNote()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws-open"));
        const QString path = root + QStringLiteral("/nota.md");
        write(path, "# Nota\n\n- [ ] alvo\n\nfim\n");
        MainWindow w(root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.show();
        w.openInTab(path, false);
        auto *note = qobject_cast<MarkdownView *>(w.currentTabPage());
        QVERIFY(note);
        note->replaceText(QStringLiteral("# Nota editada\n\n- [ ] alvo\n\nfim\n"));
        QVERIFY(note->sourceEditor()->document()->isModified());

        w.showPendingPanel();
        PendingPanel *panel = w.pendingPanel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitFor(
            [&] { return status(panel).contains(QStringLiteral("em\u00A0notas")); }, 20000));
        auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("pendingTree"));
        QTreeWidgetItem *task = tree->topLevelItem(2)->child(0)->child(0);
        QCOMPARE(task->text(0), QStringLiteral("3: - [ ] alvo"));
        task->setCheckState(0, Qt::Checked);

        QFile disk(path);
        QVERIFY(disk.open(QIODevice::ReadOnly));
        QCOMPARE(disk.readAll(), QByteArray("# Nota\n\n- [x] alvo\n\nfim\n"));
        disk.close();
        QTRY_COMPARE_WITH_TIMEOUT(
            note->markdownText(), QStringLiteral("# Nota editada\n\n- [x] alvo\n\nfim\n"), 10000);
        QVERIFY(note->sourceEditor()->document()->isModified());
        QVERIFY(w.saveCurrent());
        QVERIFY(disk.open(QIODevice::ReadOnly));
        QCOMPARE(disk.readAll(), QByteArray("# Nota editada\n\n- [x] alvo\n\nfim\n"));
    }

    // Left while its scan runs, the panel goes after the release delay and stops its search;
    // the next visit builds a new panel that scans again.
    void panelReleasedDuringItsScan()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws-release"));
        for (int i = 0; i < 1000; ++i)
            write(root + QStringLiteral("/n%1.md").arg(i), "- [ ] t\nTODO: c\n");
        MainWindow w(root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.show();
        w.setPanelReleaseDelay(1);
        w.showPendingPanel();
        QPointer<PendingPanel> first = w.pendingPanel();
        QVERIFY(first);
        // Usually still searching when left; the release must hold either way.
        QTest::qWaitFor([&] { return status(first).contains(QStringLiteral("Buscando")); }, 5000);
        w.showExplorerPanel();
        QTRY_VERIFY(!first);
        QVERIFY(!w.pendingPanel());
        QVERIFY(w.sidebarStack()->widget(4)->property("zuSidebarPlaceholder").toBool());
        QTest::qWait(100);

        w.showPendingPanel();
        PendingPanel *second = w.pendingPanel();
        QVERIFY(second);
        QCOMPARE(w.sidebarStack()->currentWidget(), second);
        QVERIFY(QTest::qWaitFor(
            [&] { return status(second).contains(QStringLiteral("em\u00A0notas")); }, 30000));
        QVERIFY(status(second).startsWith(QStringLiteral("1000\u00A0pend")));
    }
};

QTEST_MAIN(TestMainWindowPending)
#include "tst_mainwindowpending.moc"
