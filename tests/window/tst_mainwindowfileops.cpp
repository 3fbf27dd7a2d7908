#include "academic/templates/templateplaceholders.h"
#include "app/config/configmigrations.h"
#include "app/runtime/askaction.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "platform/pathcase.h"
#include "platform/shell.h"
#include "window/fileops/fileopscontroller.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreemenu.h"
#include "window/viewapi/ifiletab.h"

#include <QtTest>

#include <QAbstractButton>
#include <QClipboard>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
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
    // Clicks the button of the next message box that has the object name, or the standard one.
    static void
    clickNextBox(const QString &name, QMessageBox::StandardButton standard, QString *text)
    {
        QTimer::singleShot(0, [name, standard, text] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                clickNextBox(name, standard, text);
                return;
            }
            if (text)
                *text = box->text();
            for (QAbstractButton *b : box->buttons()) {
                if (!name.isEmpty() && b->objectName() == name) {
                    b->click();
                    return;
                }
            }
            if (QAbstractButton *b = box->button(standard)) {
                b->click();
                return;
            }
            box->reject();
        });
    }
    static QModelIndex treeIndex(MainWindow &w, const QString &path)
    {
        const QModelIndex source = w.fileSystemModel()->index(path);
        return static_cast<QSortFilterProxyModel *>(w.fileTree()->model())->mapFromSource(source);
    }
    static bool selectInTree(MainWindow &w, const QStringList &paths)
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
    static QStringList texts(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *a : menu->actions()) {
            if (!a->isSeparator() && a->isVisible())
                out << a->text();
        }
        return out;
    }
    static QAction *actionNamed(const QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }
    static QWidget *openPage(MainWindow &w, const QString &path)
    {
        w.openInTab(path, false);
        return w.mainTabWidget()->currentWidget();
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
        // Keys reach the tree only in the active window.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        tree->setFocus();
        answerNextBox(true);
        QTest::keyClick(tree, Qt::Key_Delete);
        QTRY_VERIFY(!QFileInfo::exists(root + QStringLiteral("/a.txt")));
        QVERIFY(QFileInfo::exists(m_tmp.filePath(QStringLiteral("xdg-data/Trash/files/a.txt"))));
        QTRY_COMPARE(w.mainTabWidget()->count(), before - 1);
    }

    void f2RenameThenSaveKeyWritesTheNewNameOnly()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *page = nullptr;
        QVERIFY(openEdited(w, root + QStringLiteral("/a.txt"), &page));
        QVERIFY(selectInTree(w, {root + QStringLiteral("/a.txt")}));
        QTreeView *tree = w.fileTree();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        QTRY_VERIFY((editor = tree->findChild<QLineEdit *>()) && editor->isVisible());
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("novo.txt"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(QFileInfo::exists(root + QStringLiteral("/novo.txt")));
        QTRY_COMPARE(dynamic_cast<IFileTab *>(page)->filePath(),
                     root + QStringLiteral("/novo.txt"));
        QVERIFY(dynamic_cast<IFileTab *>(page)->isModified());
        // The window's own Save, as Ctrl+S runs it.
        w.mainTabWidget()->setCurrentWidget(page);
        w.menus()->actions.saveAction->trigger();
        QTRY_COMPARE(readFile(root + QStringLiteral("/novo.txt")), QByteArray("editado\n"));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/a.txt")));
    }

    // Renames inline in the tree: F2, type, Enter; false when no editor showed up.
    static bool renameWithF2(MainWindow &w, const QString &path, const QString &name)
    {
        if (!selectInTree(w, {path}))
            return false;
        QTreeView *tree = w.fileTree();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_F2);
        QLineEdit *editor = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (editor = tree->findChild<QLineEdit *>()) && editor->isVisible(); }))
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        return true;
    }

    void renameGuardAsksBeforeAnOwnFormatChanges()
    {
        const QString root = makeWorkspace();
        writeFile(root + QStringLiteral("/base.zuq"), "{}\n");
        MainWindow w(root);
        quiet(w);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Cancel is the answer that keeps the name.
        answerNextBox(false);
        QVERIFY(renameWithF2(w, root + QStringLiteral("/base.zuq"), QStringLiteral("base.txt")));
        QTest::qWait(50);
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/base.zuq")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/base.txt")));
        answerNextBox(true);
        QVERIFY(renameWithF2(w, root + QStringLiteral("/base.zuq"), QStringLiteral("base.txt")));
        QTRY_VERIFY(QFileInfo::exists(root + QStringLiteral("/base.txt")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/base.zuq")));
    }

    void attachmentFoldersFollowTheirFile()
    {
        const QString root = makeWorkspace();
        writeFile(root + QStringLiteral("/X.md"), "x\n");
        QDir().mkpath(root + QStringLiteral("/X.md.anexos"));
        writeFile(root + QStringLiteral("/X.md.anexos/img.png"), "png");
        writeFile(root + QStringLiteral("/P.md"), "p\n");
        QDir().mkpath(root + QStringLiteral("/P.md.anexos"));
        QDir().mkpath(root + QStringLiteral("/Q.md.anexos"));
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *image = openPage(w, root + QStringLiteral("/X.md.anexos/img.png"));
        QVERIFY(QFile::rename(root + QStringLiteral("/X.md"), root + QStringLiteral("/Y.md")));
        w.onPathRenamed(root + QStringLiteral("/X.md"), root + QStringLiteral("/Y.md"));
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/Y.md.anexos/img.png")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/X.md.anexos")));
        // A tab inside the folder follows it.
        QCOMPARE(dynamic_cast<IFileTab *>(image)->filePath(),
                 root + QStringLiteral("/Y.md.anexos/img.png"));

        // A folder whose new name is taken stays, and the user is told.
        QVERIFY(QFile::rename(root + QStringLiteral("/P.md"), root + QStringLiteral("/Q.md")));
        w.onPathRenamed(root + QStringLiteral("/P.md"), root + QStringLiteral("/Q.md"));
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/P.md.anexos")));
        QCOMPARE(
            w.statusBar()->currentMessage(),
            QStringLiteral("A pasta de arquivos P.md.anexos ficou com o nome antigo: já existe "
                           "Q.md.anexos."));
    }

    void renameToANoteReopensTheTabAsANote()
    {
        const QString root = makeWorkspace();
        writeFile(root + QStringLiteral("/notas.txt"), "linha\n");
        writeFile(root + QStringLiteral("/foto.png"), "png");
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(root + QStringLiteral("/a.txt"), false);
        QWidget *page = nullptr;
        QVERIFY(openEdited(w, root + QStringLiteral("/notas.txt"), &page));
        const int index = w.mainTabWidget()->indexOf(page);
        QVERIFY(renameInTree(w, root + QStringLiteral("/notas.txt"), QStringLiteral("notas.md")));
        QWidget *now = w.mainTabWidget()->widget(index);
        QVERIFY(now != page);
        auto *note = qobject_cast<MarkdownView *>(now);
        QVERIFY(note);
        QCOMPARE(note->filePath(), root + QStringLiteral("/notas.md"));
        QCOMPARE(w.mainTabWidget()->currentIndex(), index);
        // The edits were saved before the view changed.
        QCOMPARE(readFile(root + QStringLiteral("/notas.md")), QByteArray("editado\n"));
        QVERIFY(!note->isModified());

        // A picture renamed to another picture keeps its tab.
        QWidget *picture = openPage(w, root + QStringLiteral("/foto.png"));
        QVERIFY(renameInTree(w, root + QStringLiteral("/foto.png"), QStringLiteral("foto.jpg")));
        QVERIFY(w.mainTabWidget()->indexOf(picture) >= 0);
    }

    void aNameInAnotherCaseIsAnotherFileHere()
    {
        if (pathcase::sensitivity() != Qt::CaseSensitive)
            QSKIP("names ignore case on this platform");
        const QString root = makeWorkspace();
        writeFile(root + QStringLiteral("/A.txt"), "outro\n");
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *other = openPage(w, root + QStringLiteral("/A.txt"));
        QWidget *page = openPage(w, root + QStringLiteral("/a.txt"));
        QVERIFY(other != page);
        QVERIFY(renameInTree(w, root + QStringLiteral("/a.txt"), QStringLiteral("b.txt")));
        QCOMPARE(dynamic_cast<IFileTab *>(page)->filePath(), root + QStringLiteral("/b.txt"));
        QCOMPARE(dynamic_cast<IFileTab *>(other)->filePath(), root + QStringLiteral("/A.txt"));
    }

    void cutAndPasteCarriesTheOpenTab()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *page = nullptr;
        QVERIFY(openEdited(w, root + QStringLiteral("/a.txt"), &page));
        w.fileOps()->copyToClipboard({root + QStringLiteral("/a.txt")}, true);
        QVERIFY(w.fileOps()->pasteInto(root + QStringLiteral("/dest")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/a.txt")));
        QCOMPARE(dynamic_cast<IFileTab *>(page)->filePath(), root + QStringLiteral("/dest/a.txt"));
        QVERIFY(w.saveViewNow(page, true));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/a.txt")));
        QCOMPARE(readFile(root + QStringLiteral("/dest/a.txt")), QByteArray("editado\n"));
    }

    void trashAsksAboutTheAttachmentFolder()
    {
        const QString root = makeWorkspace();
        writeFile(root + QStringLiteral("/nota.md"), "n\n");
        QDir().mkpath(root + QStringLiteral("/nota.md.anexos"));
        writeFile(root + QStringLiteral("/outra.md"), "o\n");
        QDir().mkpath(root + QStringLiteral("/outra.md.anexos"));
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *page = nullptr;
        QVERIFY(openEdited(w, root + QStringLiteral("/sub/x.txt"), &page));
        const QPointer<QWidget> guarded(page);

        // Keeping the folder trashes the note alone.
        QVERIFY(selectInTree(w, {root + QStringLiteral("/nota.md")}));
        QString text;
        clickNextBox(QString(), QMessageBox::Yes, &text);
        w.treeTrashAction()->trigger();
        QVERIFY(text.contains(QStringLiteral("(nota.md.anexos)")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/nota.md")));
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/nota.md.anexos")));

        // Sending it too trashes both; a folder with a file of it selected goes once, and its
        // edited tab closes without a question.
        QVERIFY(selectInTree(w,
                             {root + QStringLiteral("/outra.md"),
                              root + QStringLiteral("/sub"),
                              root + QStringLiteral("/sub/x.txt")}));
        clickNextBox(QStringLiteral("deleteWithRecordFiles"), QMessageBox::Cancel, nullptr);
        w.treeTrashAction()->trigger();
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/outra.md")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/outra.md.anexos")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/sub")));
        QTRY_VERIFY(!guarded);

        // Cancelling keeps everything.
        QVERIFY(selectInTree(w, {root + QStringLiteral("/nota.md.anexos")}));
        clickNextBox(QString(), QMessageBox::Cancel, nullptr);
        w.treeTrashAction()->trigger();
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/nota.md.anexos")));
    }

    void treeMenusOfferTheirEntries()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *menus = w.findChild<FileTreeMenu *>();
        QVERIFY(menus);
        QTreeView *tree = w.fileTree();
        QApplication::clipboard()->clear();
        QVERIFY(selectInTree(w, {root + QStringLiteral("/a.txt")}));
        const QPoint onFile
            = tree->visualRect(treeIndex(w, root + QStringLiteral("/a.txt"))).center();
        {
            QMenu menu;
            menus->fill(&menu, onFile);
            const QStringList entries = texts(&menu);
            for (const char *want : {"Abrir",
                                     "Abrir como",
                                     "Abrir externamente",
                                     "Recortar",
                                     "Copiar",
                                     "Colar",
                                     "Duplicar",
                                     "Renomear",
                                     "Apagar (Lixeira)",
                                     "Aplicar cor",
                                     "Propriedades"})
                QVERIFY2(entries.contains(QLatin1String(want)), want);
            QVERIFY(!entries.contains(QStringLiteral("Criar novo")));
            QVERIFY(!actionNamed(&menu, QStringLiteral("Colar"))->isEnabled());
            QVERIFY(w.treeRenameAction()->isEnabled());
        }
        {
            QMenu menu;
            menus->fill(&menu, onFile);
            const int before = w.mainTabWidget()->count();
            actionNamed(actionNamed(&menu, QStringLiteral("Abrir como"))->menu(),
                        QStringLiteral("Código"))
                ->trigger();
            QCOMPARE(w.mainTabWidget()->count(), before + 1);
            QVERIFY(EditorTab::codeEditorOf(w.mainTabWidget()->currentWidget()));
        }
        // Two items: counted labels, and rename for one item only.
        QVERIFY(selectInTree(w, {root + QStringLiteral("/a.txt"), root + QStringLiteral("/sub")}));
        {
            QMenu menu;
            menus->fill(&menu, onFile);
            const QStringList entries = texts(&menu);
            QVERIFY(entries.contains(QStringLiteral("Recortar 2 item(ns)")));
            QVERIFY(entries.contains(QStringLiteral("Abrir 2 item(ns)")));
            QVERIFY(!w.treeRenameAction()->isEnabled());
            QVERIFY(!actionNamed(&menu, QStringLiteral("Propriedades"))->isEnabled());
        }
        QVERIFY(w.treeRenameAction()->isEnabled());
        // A click outside the selection selects the clicked folder alone.
        const QPoint onFolder
            = tree->visualRect(treeIndex(w, root + QStringLiteral("/dest"))).center();
        {
            QMenu menu;
            menus->fill(&menu, onFolder);
            const QStringList entries = texts(&menu);
            QVERIFY(entries.contains(QStringLiteral("Abrir em nova janela")));
            QVERIFY(entries.contains(QStringLiteral("Criar novo")));
            QVERIFY(!entries.contains(QStringLiteral("Abrir externamente")));
            QVERIFY(!entries.contains(QStringLiteral("Abrir como")));
            QCOMPARE(w.selectedTreePaths(), QStringList{root + QStringLiteral("/dest")});
        }
        // The blank area acts on the root; its paste shows, disabled, with nothing to paste.
        {
            QMenu menu;
            menus->fill(&menu, QPoint(5, tree->viewport()->height() - 3));
            const QStringList entries = texts(&menu);
            for (const char *want :
                 {"Criar novo", "Criar pasta", "Colar", "Ordenar por", "Atualizar", "Propriedades"})
                QVERIFY2(entries.contains(QLatin1String(want)), want);
            QVERIFY(!actionNamed(&menu, QStringLiteral("Colar"))->isEnabled());
            QVERIFY(!entries.contains(QStringLiteral("Duplicar")));
        }
        // The root row: paste only with files to paste.
        {
            QMenu menu;
            menus->fillRootRowMenu(&menu);
            QVERIFY(!menu.findChild<QAction *>(QStringLiteral("rootPaste")));
            QVERIFY(menu.findChild<QAction *>(QStringLiteral("rootRefresh")));
            QVERIFY(menu.findChild<QAction *>(QStringLiteral("rootChangeSpace")));
        }
        shell::copyFilesToClipboard({root + QStringLiteral("/a.txt")}, false);
        {
            QMenu menu;
            menus->fillRootRowMenu(&menu);
            QAction *paste = menu.findChild<QAction *>(QStringLiteral("rootPaste"));
            QVERIFY(paste);
            // Pasting a copy into the root asks once, without overwriting.
            clickNextBox(QStringLiteral("pasteRename"), QMessageBox::Cancel, nullptr);
            paste->trigger();
            QVERIFY(QFileInfo::exists(root + QStringLiteral("/a (2).txt")));
        }
        QApplication::clipboard()->clear();
        // "Criar novo" on a folder creates inside it, whatever was selected before.
        QVERIFY(selectInTree(w, {root + QStringLiteral("/a.txt")}));
        {
            QMenu menu;
            menus->fill(&menu,
                        tree->visualRect(treeIndex(w, root + QStringLiteral("/dest"))).center());
            QMenu *create = actionNamed(&menu, QStringLiteral("Criar novo"))->menu();
            QAction *note = create->findChild<QAction *>(QStringLiteral("newNote"));
            QVERIFY(note && note->isVisible());
            note->trigger();
        }
        QTRY_VERIFY(!QDir(root + QStringLiteral("/dest"))
                         .entryList({QStringLiteral("*.md")}, QDir::Files)
                         .isEmpty());
    }

    void syncEntriesComeFromTheirSeam()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        quiet(w);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *menus = w.findChild<FileTreeMenu *>();
        QVERIFY(selectInTree(w, {root + QStringLiteral("/a.txt"), root + QStringLiteral("/sub")}));
        const QPoint onFile
            = w.fileTree()->visualRect(treeIndex(w, root + QStringLiteral("/a.txt"))).center();
        {
            QMenu menu;
            menus->fill(&menu, onFile);
            QVERIFY(!menu.findChild<QAction *>(QStringLiteral("treeSyncExcludeAct")));
        }
        QString clickedSeen;
        QStringList selectionSeen;
        FileTreeMenu::syncExclusionItems()
            = [&](QMenu *menu, MainWindow *, const QString &clicked, const QStringList &selection) {
                  clickedSeen = clicked;
                  selectionSeen = selection;
                  menu->addAction(QStringLiteral("Não sincronizar"))
                      ->setObjectName(QStringLiteral("treeSyncExcludeAct"));
              };
        {
            QMenu menu;
            menus->fill(&menu, onFile);
            QVERIFY(menu.findChild<QAction *>(QStringLiteral("treeSyncExcludeAct")));
        }
        FileTreeMenu::syncExclusionItems() = {};
        QCOMPARE(clickedSeen, root + QStringLiteral("/a.txt"));
        QCOMPARE(selectionSeen.size(), 2);
    }

    void explorerMenusLeaveTheWorkspaceEntriesOut()
    {
        const QString root = makeWorkspace();
        MainWindow w(root, MainWindow::Explorer);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *menus = w.findChild<FileTreeMenu *>();
        QVERIFY(menus);
        QMenu rootMenu;
        menus->fillRootRowMenu(&rootMenu);
        QVERIFY(rootMenu.findChild<QAction *>(QStringLiteral("rootRefresh")));
        QVERIFY(!rootMenu.findChild<QAction *>(QStringLiteral("rootChangeSpace")));
        QMenu blank;
        menus->fillBlankAreaMenu(&blank);
        QVERIFY(!texts(&blank).contains(QStringLiteral("Recolher tudo")));
        QVERIFY(texts(&blank).contains(QStringLiteral("Criar pasta")));
    }

    void canvasesFollowARenamedFile()
    {
        const QString root = makeWorkspace();
        writeFile(root + QStringLiteral("/A.md"), "a\n");
        writeFile(root + QStringLiteral("/quadro.canvas"),
                  R"({"nodes":[{"id":"1","type":"file","file":"A.md"},)"
                  R"({"id":"2","type":"text","text":"[[A]]"}],"edges":[]})");
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        answerNextBox(false); // the wiki-link question of other notes, if any
        QVERIFY(renameInTree(w, root + QStringLiteral("/A.md"), QStringLiteral("B.md")));
        QTRY_VERIFY(readFile(root + QStringLiteral("/quadro.canvas")).contains("\"B.md\""));
        QVERIFY(readFile(root + QStringLiteral("/quadro.canvas")).contains("[[B]]"));
    }

    void newNoteFromATemplateTakesItsNewTitle()
    {
        const QString root = makeWorkspace();
        QDir().mkpath(root + QStringLiteral("/Modelos"));
        writeFile(root + QStringLiteral("/Modelos/Diario.md"), "# {{titulo}}\n\ntexto\n");
        const QDateTime when = QDateTime::currentDateTime();
        const QByteArray created = notetemplate::render(QStringLiteral("# {{titulo}}\n\ntexto\n"),
                                                        QStringLiteral("Nota"),
                                                        when)
                                       .toUtf8();
        writeFile(root + QStringLiteral("/Nota.md"), created);
        writeFile(root + QStringLiteral("/Outra.md"), created);
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget *page = openPage(w, root + QStringLiteral("/Nota.md"));
        QVERIFY(qobject_cast<MarkdownView *>(page));
        w.bornFiles().insert(root + QStringLiteral("/Nota.md"), created);
        w.bornFromTemplate().insert(root + QStringLiteral("/Nota.md"),
                                    BornTemplate{QStringLiteral("Diario"), when});
        QVERIFY(renameInTree(w, root + QStringLiteral("/Nota.md"), QStringLiteral("Ideia.md")));
        QCOMPARE(readFile(root + QStringLiteral("/Ideia.md")), QByteArray("# Ideia\n\ntexto\n"));
        QVERIFY(w.bornFromTemplate().isEmpty());

        // Once edited, a rename leaves the text alone.
        writeFile(root + QStringLiteral("/Outra.md"), created + "mais\n");
        w.bornFiles().insert(root + QStringLiteral("/Outra.md"), created);
        w.bornFromTemplate().insert(root + QStringLiteral("/Outra.md"),
                                    BornTemplate{QStringLiteral("Diario"), when});
        QVERIFY(renameInTree(w, root + QStringLiteral("/Outra.md"), QStringLiteral("Nova.md")));
        QCOMPARE(readFile(root + QStringLiteral("/Nova.md")), created + "mais\n");
    }
};

QTEST_MAIN(TestMainWindowFileOps)
#include "tst_mainwindowfileops.moc"
