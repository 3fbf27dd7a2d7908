#include "app/config/configmigrations.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/mainwindow.h"
#include "window/tabs/breadcrumbbar.h"
#include "window/tabs/editortab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabwidget.h"

#include <QtTest>

#include <QMessageBox>
#include <QStatusBar>

// The real window saving and opening real files: what the user is told must be what happened
// on disk.
class TestMainWindowSave : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeWorkspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        for (const char *name : {"a.txt", "b.md"})
            writeFile(root + QLatin1Char('/') + QLatin1String(name), "linha 1\nlinha 2\n");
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

    // "Salvar tudo" must not say all was saved when a modified tab could not be written.
    void saveAllNamesTabsItDidNotWrite_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("file deleted on disk") << QStringLiteral("deleted");
        QTest::newRow("same lines changed on disk") << QStringLiteral("conflict");
    }
    void saveAllNamesTabsItDidNotWrite()
    {
        QFETCH(QString, obstacle);
        const QString root = makeWorkspace();
        const QString a = root + QStringLiteral("/a.txt");
        MainWindow w(root);
        quiet(w);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(a, false);
        QWidget *page = w.mainTabWidget()->currentWidget();
        auto *editor = qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(page));
        QVERIFY(editor);
        editor->setAllText(QStringLiteral("minha 1\nlinha 2\n"));
        QVERIFY(editor->isModified());

        QByteArray onDisk;
        if (obstacle == QLatin1String("deleted")) {
            QVERIFY(QFile::remove(a));
        } else {
            onDisk = "a versão de fora 1\nlinha 2\n";
            writeFile(a, onDisk);
        }

        QVERIFY(!w.saveViewNow(page, true));
        w.saveAll();
        QVERIFY(w.statusBar()->currentMessage() != QStringLiteral("Tudo salvo"));
        QVERIFY(editor->isModified());
        if (onDisk.isEmpty())
            QVERIFY(!QFileInfo::exists(a));
        else
            QCOMPARE(readFile(a), onDisk);
    }

    // "Salvar como" onto a file that another tab shows would give one file two editors.
    void saveAsOntoAnOpenFileIsRefused()
    {
        const QString root = makeWorkspace();
        const QString a = root + QStringLiteral("/a.txt");
        const QString b = root + QStringLiteral("/b.md");
        MainWindow w(root);
        quiet(w);
        w.confirmOverwrite = [](const QString &) {
            return true;
        };
        w.askSaveFileName = [b](const QString &, const QString &, const QString &) {
            return b;
        };
        w.openInTab(b, false);
        w.openInTab(a, false);
        auto *editor = qobject_cast<CodeEditor *>(
            EditorTab::codeEditorOf(w.mainTabWidget()->currentWidget()));
        QVERIFY(editor);
        editor->setAllText(QStringLiteral("outro texto\n"));
        const QByteArray before = readFile(b);
        QVERIFY(!w.saveCurrentAs());
        QCOMPARE(readFile(b), before);
        QCOMPARE(w.tabDocumentPath(w.mainTabWidget()->currentWidget()), a);
    }

    // Reusing the preview tab for a file that cannot be read says so, like a new tab would.
    void previewOfUnreadableFileSaysItFailed()
    {
        const QString root = makeWorkspace();
        const QString a = root + QStringLiteral("/a.txt");
        const QString gone = root + QStringLiteral("/sumiu.txt");
        MainWindow w(root);
        quiet(w);
        w.openInTab(a, true);
        QCOMPARE(w.mainTabWidget()->count(), 1);
        w.openInTab(gone, true);
        QVERIFY2(w.statusBar()->currentMessage().startsWith(QStringLiteral("Falha ao abrir")),
                 qPrintable(w.statusBar()->currentMessage()));
        QCOMPARE(w.tabDocumentPath(w.mainTabWidget()->currentWidget()), a);
    }

    // A note asked for beside its asker under another spelling of its path is the same note.
    void noteBesideIsOneTabPerFile()
    {
        const QString root = makeWorkspace();
        const QString b = root + QStringLiteral("/b.md");
        MainWindow w(root);
        quiet(w);
        w.openNoteBeside(b);
        TesselTabWidget *pane = w.paneManager()->secondPane();
        QCOMPARE(pane->count(), 1);
        w.openNoteBeside(root + QStringLiteral("/./b.md"));
        w.openNoteBeside(root + QStringLiteral("//b.md"));
        QCOMPARE(pane->count(), 1);
    }

    // A save marks the window's project symbols stale and rescans them in the background;
    // the code tab's breadcrumb names the function around the caret from the same outline.
    void saveRefreshesProjectSymbols()
    {
        const QString root = makeWorkspace();
        const QString py = root + QStringLiteral("/tool.py");
        writeFile(py, "def first():\n    pass\n");
        MainWindow w(root);
        quiet(w);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ProjectSymbolIndex &index = w.projectSymbolIndex();
        index.setRoot(root);
        QCOMPARE(index.definitions(QStringLiteral("first")).size(), 1);
        QVERIFY(index.definitions(QStringLiteral("second")).isEmpty());

        w.openInTab(py, false);
        QWidget *page = w.mainTabWidget()->currentWidget();
        auto *tab = qobject_cast<EditorTab *>(page);
        if (!tab)
            tab = page->findChild<EditorTab *>();
        auto *editor = qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(page));
        QVERIFY(tab && editor);
        editor->setAllText(QStringLiteral("def first():\n    pass\n\ndef second():\n    pass\n"));
        editor->goToLineColumn(4, 4);
        QTRY_COMPARE(tab->breadcrumbs()->symbol(), QStringLiteral("second"));

        QVERIFY(w.saveCurrent());
        QVERIFY(!index.isReady());
        QTRY_VERIFY(index.isReady());
        QCOMPARE(index.currentSymbols().size(), 2);
        QCOMPARE(index.definitions(QStringLiteral("second")).size(), 1);
    }
};

QTEST_MAIN(TestMainWindowSave)
#include "tst_mainwindowsave.moc"
