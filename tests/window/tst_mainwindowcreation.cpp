#include "academic/binders/binder.h"
#include "app/config/configmigrations.h"
#include "app/core/subsystemregistry.h"
#include "app/store/store.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "support/fixturefiles.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"

#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTreeView>
#include <QtTest>

// New notes and files in the real window: the folder's template, the inline rename in the
// tree, the binder's chapter list, and an untouched new file thrown away when its tab closes.
class TestMainWindowCreation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeWorkspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        const bool written = fixture::write(root,
                                            "Modelos/Capítulo de TCC.md",
                                            "---\ndescription: um capítulo\n---\n# {{titulo}}\n\n"
                                            "Resumo: {{pergunta:Do que trata?}}\n")
                             && fixture::write(root,
                                               "Tese/index.md",
                                               "---\nchapters: [01 Intro.md]\ntemplate: Capítulo "
                                               "de TCC\n---\n")
                             && fixture::write(root, "Tese/01 Intro.md", "# Intro\n");
        return written ? root : QString();
    }

    static void quiet(MainWindow &w)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.askSaveFileName = [](const QString &, const QString &, const QString &) {
            return QString();
        };
        w.confirmOverwrite = [](const QString &) {
            return false;
        };
    }

    static void selectFolder(MainWindow &w, const QString &folder)
    {
        w.fileTreeController()->revealPath(folder);
        QTreeView *tree = w.fileTree();
        tree->selectionModel()->select(tree->currentIndex(), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(w.targetFolder(), folder);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toLocal8Bit());
        QDir().mkpath(m_tmp.filePath(QStringLiteral("xdg-data")));
        qputenv("XDG_DATA_HOME", m_tmp.filePath(QStringLiteral("xdg-data")).toLocal8Bit());
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        QVERIFY(Store::instance().isOpen());
        QVERIFY(configmigrations::run(Store::instance()));
        subsystemregistry::registerAll();
    }

    void init() { binder::invalidateCaches(); }

    void newNoteInBinderIsNamedInTheTree()
    {
        const QString root = makeWorkspace();
        QVERIFY(!root.isEmpty());
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        selectFolder(w, root + "/Tese");

        w.runCommand(WindowCommand::NewNote);
        const QString path = root + "/Tese/Nota 01.md";
        QCOMPARE(w.currentFilePath(), path);
        QCOMPARE(fixture::readText(root, "Tese/Nota 01.md"),
                 QStringLiteral("# Nota 01\n\nResumo: {{pergunta:Do que trata?}}\n"));
        QCOMPARE(binder::chapters(root + "/Tese"), (QStringList{"01 Intro.md", "Nota 01.md"}));
        QVERIFY(w.bornFiles().contains(path));

        // The tree's inline editor is open on the new note; naming it renames the file, the
        // tab and the chapter, and the first prompt of the note is selected.
        QLineEdit *editor = nullptr;
        // Give the file model time to learn of the new file: it drops and adds its row once.
        QTest::qWait(500);
        QTRY_VERIFY((editor = w.fileTree()->findChild<QLineEdit *>()) && editor->isVisible());
        editor->setText("02 Método.md");
        QTest::keyClick(editor, Qt::Key_Return);
        const QString renamed = root + "/Tese/02 Método.md";
        QTRY_COMPARE(w.currentFilePath(), renamed);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(binder::chapters(root + "/Tese"), (QStringList{"01 Intro.md", "02 Método.md"}));
        QVERIFY(w.bornFiles().isEmpty());
        auto *note = qobject_cast<MarkdownView *>(w.currentTabPage());
        QVERIFY(note);
        // The note opens in the formatted editor, which selects the question field.
        QVERIFY(note->formattedEditor());
        QTRY_VERIFY(note->formattedEditor()->textCursor().hasSelection());
        const QTextCharFormat field = note->formattedEditor()->textCursor().charFormat();
        QCOMPARE(field.stringProperty(wysiwyg::RawSource),
                 QStringLiteral("{{pergunta:Do que trata?}}"));

        // A renamed new file is kept when its tab closes.
        QVERIFY(w.closeTab(w.mainTabWidget()->currentIndex()));
        QVERIFY(QFileInfo::exists(renamed));
    }

    void untouchedNewFileGoesWithItsTab()
    {
        const QString root = makeWorkspace();
        QVERIFY(!root.isEmpty());
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.runCommand(WindowCommand::NewFile);
        const QString path = root + "/Novo 01.txt";
        QCOMPARE(w.currentFilePath(), path);
        // The tree's editor was cancelled: the file is still untouched.
        if (auto *editor = w.fileTree()->findChild<QLineEdit *>())
            QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(w.closeTab(w.mainTabWidget()->currentIndex()));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(w.closedTabs().isEmpty());
        auto buttons = w.statusBar()->findChildren<QPushButton *>("bornUndoBtn");
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("Arquivo novo descartado — Desfazer"));
        buttons.first()->click();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(w.currentFilePath(), path);
        QTRY_VERIFY(w.statusBar()->findChildren<QPushButton *>("bornUndoBtn").isEmpty());
    }
};

QTEST_MAIN(TestMainWindowCreation)
#include "tst_mainwindowcreation.moc"
