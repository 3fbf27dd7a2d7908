#include "app/config/configmigrations.h"
#include "app/runtime/askaction.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/viewapi/ifiletab.h"

#include <QtTest>

#include <QAbstractButton>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QMimeData>
#include <QTreeView>

// The real window after files were renamed, moved or deleted from its tree: open tabs follow
// the file and saving never brings the old name back.
class TestMainWindowFileOps : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeWorkspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root + QStringLiteral("/sub"));
        QDir().mkpath(root + QStringLiteral("/dest"));
        writeFile(root + QStringLiteral("/a.txt"), "linha 1\n");
        writeFile(root + QStringLiteral("/sub/x.txt"), "x\n");
        return root;
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void quiet(MainWindow &w)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Cancel);
        };
        w.askSaveFileName = [](const QString &, const QString &, const QString &) {
            return QString();
        };
    }
    static void answerNextBox(bool accept)
    {
        QTimer::singleShot(0, [accept] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                answerNextBox(accept);
                return;
            }
            const char *name = accept ? askaction::verbButtonName : askaction::cancelButtonName;
            for (QAbstractButton *b : box->buttons()) {
                if (b->objectName() == QLatin1String(name)) {
                    b->click();
                    return;
                }
            }
            box->reject();
        });
    }
    static bool renameInTree(MainWindow &w, const QString &path, const QString &name)
    {
        QFileSystemModel *model = w.fileSystemModel();
        return model->setData(model->index(path), name, Qt::EditRole);
    }
    static CodeEditor *openEdited(MainWindow &w, const QString &path, QWidget **page)
    {
        w.openInTab(path, false);
        *page = w.mainTabWidget()->currentWidget();
        auto *editor = qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(*page));
        if (editor)
            editor->setAllText(QStringLiteral("editado\n"));
        return editor;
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
    }

    void renamedOpenFileKeepsItsTabAndEdits()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *page = nullptr;
        CodeEditor *editor = openEdited(w, root + QStringLiteral("/a.txt"), &page);
        QVERIFY(editor);
        QVERIFY(renameInTree(w, root + QStringLiteral("/a.txt"), QStringLiteral("c.txt")));
        IFileTab *tab = dynamic_cast<IFileTab *>(page);
        QVERIFY(tab);
        QCOMPARE(tab->filePath(), root + QStringLiteral("/c.txt"));
        QVERIFY(editor->isModified());
        QTest::qWait(300);
        QVERIFY(w.saveViewNow(page, true));
        QCOMPARE(readFile(root + QStringLiteral("/c.txt")), QByteArray("editado\n"));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/a.txt")));

        // A tab of a file inside a renamed folder takes the folder's new path.
        QWidget *inner = nullptr;
        QVERIFY(openEdited(w, root + QStringLiteral("/sub/x.txt"), &inner));
        QVERIFY(renameInTree(w, root + QStringLiteral("/sub"), QStringLiteral("sub2")));
        QCOMPARE(dynamic_cast<IFileTab *>(inner)->filePath(), root + QStringLiteral("/sub2/x.txt"));
        QVERIFY(w.saveViewNow(inner, true));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/sub")));
        QCOMPARE(readFile(root + QStringLiteral("/sub2/x.txt")), QByteArray("editado\n"));
    }

    void droppedOntoFolderMovesTabToo()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *page = nullptr;
        QVERIFY(openEdited(w, root + QStringLiteral("/a.txt"), &page));

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(root + QStringLiteral("/a.txt"))});
        QTreeView *tree = w.fileTree();
        // Dropped on the blank area: the root; the file already lies there, so nothing moves.
        QDropEvent still(QPointF(1, tree->viewport()->height() - 2),
                         Qt::CopyAction | Qt::MoveAction,
                         &data,
                         Qt::NoButton,
                         Qt::ShiftModifier);
        QApplication::sendEvent(tree->viewport(), &still);
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/a.txt")));

        // Shift moves files dragged in from outside; the drop goes through the window's filter.
        QVERIFY(w.dropFilesInto(data.urls(), root + QStringLiteral("/dest"), true));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/a.txt")));
        QCOMPARE(dynamic_cast<IFileTab *>(page)->filePath(), root + QStringLiteral("/dest/a.txt"));
        QVERIFY(w.saveViewNow(page, true));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/a.txt")));
        QCOMPARE(readFile(root + QStringLiteral("/dest/a.txt")), QByteArray("editado\n"));
    }

    void renamedNoteRewritesLinksInOtherNotes()
    {
        const QString root = makeWorkspace();
        writeFile(root + QStringLiteral("/Velha.md"), "# Velha\n");
        writeFile(root + QStringLiteral("/ref.md"), "ver [[Velha]] e [[Velha#Título|x]]\n");
        MainWindow w(root);
        quiet(w);
        QSignalSpy done(&w, &MainWindow::wikilinksRenameFinished);
        answerNextBox(true);
        QVERIFY(renameInTree(w, root + QStringLiteral("/Velha.md"), QStringLiteral("Nova.md")));
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(done.first().first().toInt(), 1);
        QCOMPARE(readFile(root + QStringLiteral("/ref.md")),
                 QByteArray("ver [[Nova]] e [[Nova#Título|x]]\n"));
    }

    void deleteKeySendsSelectionToTrash()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(root + QStringLiteral("/a.txt"), false);
        const int before = w.mainTabWidget()->count();
        QTreeView *tree = w.fileTree();
        const QModelIndex source = w.fileSystemModel()->index(root + QStringLiteral("/a.txt"));
        QModelIndex index;
        QTRY_VERIFY(
            (index = static_cast<QSortFilterProxyModel *>(tree->model())->mapFromSource(source))
                .isValid());
        tree->setCurrentIndex(index);
        tree->selectionModel()->select(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        tree->setFocus();
        answerNextBox(true);
        QTest::keyClick(tree, Qt::Key_Delete);
        QTRY_VERIFY(!QFileInfo::exists(root + QStringLiteral("/a.txt")));
        QVERIFY(QFileInfo::exists(m_tmp.filePath(QStringLiteral("xdg-data/Trash/files/a.txt"))));
        QTRY_COMPARE(w.mainTabWidget()->count(), before - 1);
    }
};

QTEST_MAIN(TestMainWindowFileOps)
#include "tst_mainwindowfileops.moc"
