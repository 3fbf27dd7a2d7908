#include "app/core/subsystemregistry.h"
#include "support/fixturefiles.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTreeView>
#include <QtTest>

// The window's create commands for canvases and HTTP tests, the create menu a side panel
// borrows for a folder of its own, and the merge lines written into ".gitattributes".
class TestCreateMenu : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString makeWorkspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        return fixture::write(root, "Pasta/leia.md", "# Leia\n") ? root : QString();
    }

    static void quiet(MainWindow &w)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.askSaveFileName = [](const QString &, const QString &, const QString &) {
            return QString();
        };
    }

    // The entry of the window's own New menus with that object name.
    static QAction *newEntry(MainWindow &w, const QString &name)
    {
        for (QMenu *menu : w.findChildren<QMenu *>()) {
            for (QAction *action : menu->actions()) {
                if (action->objectName() == name)
                    return action;
            }
        }
        return nullptr;
    }

    static void escapeRename(MainWindow &w)
    {
        if (auto *editor = w.fileTree()->findChild<QLineEdit *>())
            QTest::keyClick(editor, Qt::Key_Escape);
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        subsystemregistry::registerAll();
    }

    void newCanvasesAreNumberedAndOpen()
    {
        const QString root = makeWorkspace();
        QVERIFY(!root.isEmpty());
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAction *entry = newEntry(w, QStringLiteral("newCanvas"));
        QVERIFY(entry);
        QVERIFY(entry->isVisible());

        entry->trigger();
        const QString first = root + "/Canvas 01.canvas";
        QCOMPARE(w.currentFilePath(), first);
        escapeRename(w);
        const QByteArray bytes = readBytes(first);
        const QJsonObject canvas = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(canvas.value("nodes").toArray().size(), 0);
        QCOMPARE(canvas.value("edges").toArray().size(), 0);
        QCOMPARE(canvas.size(), 2);
        QVERIFY(bytes.indexOf("\"nodes\"") < bytes.indexOf("\"edges\""));
    }

    void nextCanvasTakesTheFirstFreeNumber()
    {
        const QString root = makeWorkspace();
        QVERIFY(!root.isEmpty());
        QVERIFY(fixture::write(root, "Canvas 01.canvas", "{}\n"));
        QVERIFY(fixture::write(root, "Canvas 03.canvas", "{}\n"));
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.runCommand(WindowCommand::NewCanvas);
        QCOMPARE(w.currentFilePath(), root + "/Canvas 02.canvas");
        escapeRename(w);
        QCOMPARE(readBytes(root + "/Canvas 01.canvas"), QByteArray("{}\n"));
    }

    void newHttpTestWritesAnEmptyGetRequest()
    {
        const QString root = makeWorkspace();
        QVERIFY(!root.isEmpty());
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAction *entry = newEntry(w, QStringLiteral("newHttpTest"));
        QVERIFY(entry);
        QVERIFY(entry->isVisible());
        entry->trigger();
        const QString path = root + "/Teste de API 01.zuh";
        QCOMPARE(w.currentFilePath(), path);
        escapeRename(w);
        const QJsonObject test = QJsonDocument::fromJson(readBytes(path)).object();
        QCOMPARE(test.value("version").toInt(), 1);
        QCOMPARE(test.value("method").toString(), QStringLiteral("GET"));
        QVERIFY(test.value("tests").isArray());
        QVERIFY(test.value("tests").toArray().isEmpty());
        QCOMPARE(test.value("url").toString(), QString());
    }

    void kindsThatCannotOpenStayHidden()
    {
        const QString root = makeWorkspace();
        MainWindow w(root);
        for (const WindowCommand command :
             {WindowCommand::NewBase, WindowCommand::NewImage, WindowCommand::NewSecureMarkdown})
            QVERIFY(!w.hasCommand(command));
        QAction *base = newEntry(w, QStringLiteral("newBase"));
        QVERIFY(base);
        QVERIFY(!base->isVisible());
    }

    void mergeAttributes_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray both = "*.zuq merge=orvelle-ndjson\n"
                                ".orvelle/types.ndjson merge=orvelle-ndjson\n";
        QTest::newRow("missing file") << false << QByteArray() << both;
        QTest::newRow("empty file") << true << QByteArray() << both;
        QTest::newRow("both present inside longer lines")
            << true
            << QByteArray("x *.zuq merge=orvelle-ndjson y\r\n# .orvelle/types.ndjson "
                          "merge=orvelle-ndjson z")
            << QByteArray("x *.zuq merge=orvelle-ndjson y\r\n# .orvelle/types.ndjson "
                          "merge=orvelle-ndjson z");
        QTest::newRow("only the first")
            << true << QByteArray("*.zuq merge=orvelle-ndjson\n")
            << QByteArray("*.zuq merge=orvelle-ndjson\n.orvelle/types.ndjson "
                          "merge=orvelle-ndjson\n");
        QTest::newRow("no final line feed")
            << true << QByteArray("*.png binary") << QByteArray("*.png binary\n") + both;
    }

    void mergeAttributes()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString root = m_tmp.filePath(QStringLiteral("attr%1").arg(++m_counter));
        QVERIFY(QDir().mkpath(root));
        const QString path = root + "/.gitattributes";
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        MainWindow::ensureNdjsonMergeAttributes(root);
        QCOMPARE(readBytes(path), after);
        QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void panelMenuCreatesInItsFolder()
    {
        const QString root = makeWorkspace();
        QVERIFY(!root.isEmpty());
        MainWindow w(root);
        quiet(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.targetFolder(), root);

        QString folder;
        QStringList offered;
        int afterCalls = 0;
        QMenu menu;
        w.fillCreateMenu(
            &menu,
            [&folder] { return folder; },
            [&offered, &w](const QString &path, std::function<void(const QString &)>) {
                offered << path;
                // Inside the command the window creates in the panel's folder.
                return w.targetFolder() == QFileInfo(path).absolutePath();
            },
            [&afterCalls] { ++afterCalls; });
        QStringList visible;
        for (QAction *action : menu.actions()) {
            if (action->isVisible() && !action->isSeparator())
                visible << action->text();
        }
        QCOMPARE(visible,
                 (QStringList{"Nova &nota (.md)",
                              "Novo arquivo de &texto (.txt)",
                              "Novo arquivo de &código",
                              "Nova &pasta"}));
        QAction *note = menu.actions().first();

        // An empty folder answer runs nothing.
        note->trigger();
        QCOMPARE(afterCalls, 0);
        QVERIFY(offered.isEmpty());
        QVERIFY(!QFileInfo::exists(root + "/Nota 01.md"));

        folder = root + "/Pasta";
        note->trigger();
        QCOMPARE(offered, QStringList{root + "/Pasta/Nota 01.md"});
        QVERIFY(QFileInfo::exists(root + "/Pasta/Nota 01.md"));
        QCOMPARE(afterCalls, 1);
        // The handler took the file: no tab, and the window's folder is its own again.
        QCOMPARE(w.mainTabWidget()->count(), 0);
        QCOMPARE(w.targetFolder(), root);
        QVERIFY(!w.inlineRenameHandler());
    }
};

QTEST_MAIN(TestCreateMenu)
#include "tst_createmenu.moc"
