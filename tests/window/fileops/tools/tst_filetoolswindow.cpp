#include "editors/code/codeeditor.h"
#include "support/fixturefiles.h"
#include "support/realwindowprofile.h"
#include "window/fileops/tools/batchrenamedialog.h"
#include "window/fileops/tools/filemergedialog.h"
#include "window/fileops/tools/filesplitdialog.h"
#include "window/fileops/tools/renameoccurrencesdialog.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreemenu.h"
#include "workspace/search/ripgrepsearch.h"

#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTreeView>
#include <QtTest>

namespace {

// Runs `work` on the next modal dialog of type T, once it is up.
template<typename T>
void onNextModal(std::function<void(T *)> work)
{
    QTimer::singleShot(0, [work] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog) {
            onNextModal<T>(work);
            return;
        }
        work(dialog);
    });
}

QPushButton *buttonNamed(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QModelIndex treeIndex(MainWindow &w, const QString &path)
{
    const QModelIndex source = w.fileSystemModel()->index(path);
    return static_cast<QSortFilterProxyModel *>(w.fileTree()->model())->mapFromSource(source);
}

bool selectInTree(MainWindow &w, const QStringList &paths)
{
    QTreeView *tree = w.fileTree();
    tree->selectionModel()->clearSelection();
    for (const QString &p : paths) {
        QModelIndex index;
        if (!QTest::qWaitFor([&] { return (index = treeIndex(w, p)).isValid(); }))
            return false;
        tree->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    return true;
}

QMenu *subMenu(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text && a->menu())
            return a->menu();
    }
    return nullptr;
}

QAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QStringList texts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->isVisible())
            out << a->text();
    }
    return out;
}

// The file tools sub-menu of the tree's menu over `clicked`, with `selection` selected.
QStringList toolsFor(
    MainWindow &w, const QStringList &selection, const QString &clicked, QMenu &menu, QMenu **tools)
{
    if (!selectInTree(w, selection))
        return {QStringLiteral("no selection")};
    w.findChild<FileTreeMenu *>()->fill(&menu,
                                        w.fileTree()->visualRect(treeIndex(w, clicked)).center());
    *tools = subMenu(&menu, QStringLiteral("Ferramentas de arquivo"));
    return *tools ? texts(*tools) : QStringList();
}

QString pathOfCurrentTab(MainWindow &w)
{
    return w.filePathOf(w.mainTabWidget()->currentWidget());
}

} // namespace

// The file tools as the real window offers them.
class TestFileToolsWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    // The code editor's rename runs over the workspace's files; the open tab reloads.
    void codeEditorRenamesAcrossTheWorkspace()
    {
        if (RipgrepSearch::program().isEmpty())
            QSKIP("ripgrep is not installed");
        const QString root = m_tmp.filePath("ws");
        QDir().mkpath(root + "/src");
        QVERIFY(fixture::write(root + "/src/main.cpp", "int total = 0;\nreturn total;\n"));
        QVERIFY(fixture::write(root + "/src/util.h", "extern int total;\n"));
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(root + "/src/main.cpp", false);
        auto *editor = qobject_cast<CodeEditor *>(
            EditorTab::codeEditorOf(w.mainTabWidget()->currentWidget()));
        QVERIFY(editor);

        bool sawDialog = false;
        QTimer::singleShot(0, [&] {
            auto *dialog
                = qobject_cast<RenameOccurrencesDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            sawDialog = true;
            QSignalSpy done(dialog, &RenameOccurrencesDialog::searchFinished);
            if (dialog->isSearching())
                done.wait(10000);
            dialog->setNewName("soma");
            dialog->apply();
        });
        emit editor->renameOccurrencesRequested("total");
        QVERIFY(sawDialog);
        QCOMPARE(fixture::read(root + "/src/util.h"), QByteArray("extern int soma;\n"));
        QCOMPARE(fixture::read(root + "/src/main.cpp"),
                 QByteArray("int soma = 0;\nreturn soma;\n"));
        QTRY_COMPARE(editor->allText(), QString("int soma = 0;\nreturn soma;\n"));
    }

    // The tree's "Ferramentas de arquivo" holds what fits the clicked item and the selection.
    void treeMenuOffersTheToolsThatFit()
    {
        const QString root = m_tmp.filePath("menu");
        QVERIFY(fixture::write(root + "/a.txt", "a\n"));
        QVERIFY(fixture::write(root + "/b.txt", "b\n"));
        QVERIFY(fixture::write(root + "/c.txt", "c\n"));
        QDir().mkpath(root + "/pasta");
        MainWindow w(root);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMenu *tools = nullptr;
        {
            QMenu menu;
            QCOMPARE(toolsFor(w, {root + "/a.txt"}, root + "/a.txt", menu, &tools),
                     QStringList{"Dividir arquivo..."});
        }
        {
            QMenu menu;
            QCOMPARE(toolsFor(w, {root + "/pasta"}, root + "/pasta", menu, &tools),
                     (QStringList{"Renomear em lote...", "Unir arquivos em um só..."}));
        }
        {
            QMenu menu;
            const QStringList three{root + "/a.txt", root + "/b.txt", root + "/c.txt"};
            QCOMPARE(toolsFor(w, three, root + "/b.txt", menu, &tools),
                     (QStringList{"Renomear em lote (3 item(ns))...",
                                  "Unir 3 arquivo(s) em um só...",
                                  "Dividir arquivo..."}));
            QAction *split = entry(tools, "Dividir arquivo...");
            QVERIFY(!split->isEnabled());
            QCOMPARE(split->toolTip(), QString("Vale para um item por vez (3 selecionado(s))"));
        }
        {
            // A folder and a file: the batch tools count the one file.
            QMenu menu;
            QCOMPARE(
                toolsFor(w, {root + "/pasta", root + "/a.txt"}, root + "/pasta", menu, &tools),
                (QStringList{"Renomear em lote (1 item(ns))...", "Unir 1 arquivo(s) em um só..."}));
        }
    }

    // A batch rename from the tree renames the open tab's file; the status bar's button puts
    // the names back, and the tab follows again.
    void batchRenameFollowsTabsAndUndoes()
    {
        const QString root = m_tmp.filePath("batch");
        QVERIFY(fixture::write(root + "/a.txt", "a\n"));
        QVERIFY(fixture::write(root + "/b.txt", "b\n"));
        MainWindow w(root);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(root + "/a.txt", false);
        QCOMPARE(pathOfCurrentTab(w), root + "/a.txt");

        QMenu menu;
        QMenu *tools = nullptr;
        toolsFor(w, {root + "/a.txt", root + "/b.txt"}, root + "/a.txt", menu, &tools);
        QVERIFY(tools);
        bool sawDialog = false;
        onNextModal<BatchRenameDialog>([&](BatchRenameDialog *d) {
            sawDialog = true;
            d->addRule(batchrename::Number);
            buttonNamed(d, "Renomear")->click();
        });
        entry(tools, "Renomear em lote (2 item(ns))...")->trigger();
        QVERIFY(sawDialog);
        QVERIFY(QFile::exists(root + "/a01.txt"));
        QVERIFY(QFile::exists(root + "/b02.txt"));
        QCOMPARE(pathOfCurrentTab(w), root + "/a01.txt");
        QCOMPARE(w.statusBar()->currentMessage(), QString("2 arquivo(s) renomeado(s)."));
        auto *undo = w.statusBar()->findChild<QPushButton *>("batchUndoBtn");
        QVERIFY(undo);
        QCOMPARE(undo->text(), QString("Desfazer renomeação"));
        QVERIFY(undo->isVisible());
        auto *expiry = undo->findChild<QTimer *>();
        QVERIFY(expiry && expiry->isActive() && expiry->isSingleShot());
        QCOMPARE(expiry->interval(), 15000);

        undo->click();
        QVERIFY(QFile::exists(root + "/a.txt"));
        QVERIFY(QFile::exists(root + "/b.txt"));
        QVERIFY(!QFile::exists(root + "/a01.txt"));
        QCOMPARE(pathOfCurrentTab(w), root + "/a.txt");
        QTRY_VERIFY(!w.statusBar()->findChild<QPushButton *>("batchUndoBtn"));
    }

    // A second batch replaces the first one's button; an undo whose files moved on changes
    // nothing and says so.
    void secondBatchReplacesTheUndoButton()
    {
        const QString root = m_tmp.filePath("batch2");
        QVERIFY(fixture::write(root + "/a.txt", "a\n"));
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto runBatch = [&](batchrename::RuleKind kind) {
            onNextModal<BatchRenameDialog>([kind](BatchRenameDialog *d) {
                d->addRule(kind);
                buttonNamed(d, "Renomear")->click();
            });
            w.openBatchRename(root, {});
        };
        runBatch(batchrename::Number);
        QVERIFY(QFile::exists(root + "/a01.txt"));
        QPointer<QPushButton> first = w.statusBar()->findChild<QPushButton *>("batchUndoBtn");
        QVERIFY(first);
        runBatch(batchrename::Number);
        QVERIFY(QFile::exists(root + "/a0101.txt"));
        QTRY_VERIFY(!first);
        QCOMPARE(w.statusBar()->findChildren<QPushButton *>("batchUndoBtn").size(), 1);

        // The renamed file is gone: the undo renames nothing.
        QVERIFY(QFile::rename(root + "/a0101.txt", root + "/outro.txt"));
        w.statusBar()->findChild<QPushButton *>("batchUndoBtn")->click();
        QCOMPARE(w.statusBar()->currentMessage(),
                 QString("Não foi possível desfazer a renomeação; nada mudou."));
        QVERIFY(QFile::exists(root + "/outro.txt"));
        QTRY_VERIFY(!w.statusBar()->findChild<QPushButton *>("batchUndoBtn"));
    }

    // Split and join from the tree report what they wrote; a cancelled dialog reports nothing.
    void splitAndMergeReportTheirResults()
    {
        const QString root = m_tmp.filePath("split");
        QByteArray text;
        for (int i = 1; i <= 2500; ++i)
            text += "linha " + QByteArray::number(i) + "\n";
        QVERIFY(fixture::write(root + "/notas.md", text));
        MainWindow w(root);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QMenu menu;
        QMenu *tools = nullptr;
        toolsFor(w, {root + "/notas.md"}, root + "/notas.md", menu, &tools);
        QVERIFY(tools);
        onNextModal<FileSplitDialog>([](FileSplitDialog *d) {
            QPushButton *split = buttonNamed(d, "Dividir");
            QVERIFY(QTest::qWaitFor([split] { return split->isEnabled(); }));
            split->click();
        });
        entry(tools, "Dividir arquivo...")->trigger();
        QVERIFY(QFile::exists(root + "/notas_003.md"));
        QCOMPARE(w.statusBar()->currentMessage(), QString("Arquivo dividido em 3 parte(s)."));

        w.statusBar()->clearMessage();
        onNextModal<FileMergeDialog>([](FileMergeDialog *d) { d->reject(); });
        w.openMergeFiles(root, {root + "/notas_001.md", root + "/notas_002.md"});
        QVERIFY(w.statusBar()->currentMessage().isEmpty());

        QString result;
        onNextModal<FileMergeDialog>([&](FileMergeDialog *d) {
            QCOMPARE(d->paths().size(), 2);
            buttonNamed(d, "Unir")->click();
        });
        w.openMergeFiles(root, {root + "/notas_001.md", root + "/notas_002.md"});
        QTRY_VERIFY(w.statusBar()->currentMessage().startsWith("Arquivos unidos em: "));
        result = w.statusBar()->currentMessage().mid(QString("Arquivos unidos em: ").size());
        QVERIFY2(QFile::exists(result), qPrintable(result));
        QCOMPARE(QFileInfo(result).size(),
                 QFileInfo(root + "/notas_001.md").size()
                     + QFileInfo(root + "/notas_002.md").size());
    }
};

QTEST_MAIN(TestFileToolsWindow)
#include "tst_filetoolswindow.moc"
