#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"

#include <QHeaderView>
#include <QTreeView>

#include <QAbstractButton>
#include <QMessageBox>
#include <QStatusBar>
#include <QtTest>

#include <sys/stat.h>

// The road from a path to a tab on the real window.
class TestOpenRoad : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString workspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        return root;
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    // A FIFO, a missing file: refused at once, with the reason in the status bar.
    void unreadablePathsSayWhy()
    {
        const QString root = workspace();
        const QString fifo = root + "/f.txt";
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int before = w.mainTabWidget()->count();
        w.openInTab(fifo, false);
        QCOMPARE(w.mainTabWidget()->count(), before);
        QVERIFY2(w.statusBar()->currentMessage().contains("FIFO"),
                 qPrintable(w.statusBar()->currentMessage()));
    }

    // Clicking a binary file again activates its tab instead of opening another.
    void anOpenFileGetsNoSecondTab_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("binary") << "blob.bin" << QByteArray("\x00\x01\x02\x03", 4);
        QTest::newRow("text") << "a.txt" << QByteArray("texto\n");
        QTest::newRow("note") << "b.md" << QByteArray("# nota\n");
    }
    void anOpenFileGetsNoSecondTab()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString root = workspace();
        write(root + '/' + name, bytes);
        MainWindow w(root);
        w.askSaveChanges = [](QWidget *, const QString &) { return int(QMessageBox::Discard); };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int before = w.mainTabWidget()->count();
        for (int i = 0; i < 4; ++i)
            w.openInTab(root + '/' + name, i % 2 == 0);
        QCOMPARE(w.mainTabWidget()->count(), before + 1);
    }
    // In the column and list views the names must show: the name column keeps a usable width.
    void nameColumnShowsNames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("tree with columns") << 1;
        QTest::newRow("list") << 2;
    }
    void nameColumnShowsNames()
    {
        QFETCH(int, mode);
        const QString root = workspace();
        write(root + "/um arquivo com nome longo.txt", "x");
        MainWindow w(root);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.fileTreeController()->setViewMode(mode);
        QTreeView *tree = w.fileTreeView();
        QVERIFY(tree);
        QTest::qWait(100);
        QVERIFY2(tree->header()->sectionSize(0) >= tree->viewport()->width() / 2,
                 qPrintable(QString::number(tree->header()->sectionSize(0)) + " of "
                            + QString::number(tree->viewport()->width())));
    }
    // Reusing the preview tab for another file changes its icon and the status bar too.
    void reusedPreviewTabFollowsItsNewFile()
    {
        const QString root = workspace();
        write(root + "/script.py", "print(1)\n");
        write(root + "/main.cpp", "int main()\n{\n    return 0;\n}\n");
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(root + "/script.py", true);
        const int index = w.mainTabWidget()->currentIndex();
        const qint64 pythonIcon = w.mainTabWidget()->tabIcon(index).cacheKey();
        QStringList before;
        for (QWidget *child : w.statusBar()->findChildren<QWidget *>())
            if (auto *b = qobject_cast<QAbstractButton *>(child); b && b->isVisible())
                before << b->text();
        w.openInTab(root + "/main.cpp", true);
        QCOMPARE(w.mainTabWidget()->currentIndex(), index);
        QVERIFY(w.mainTabWidget()->tabIcon(index).cacheKey() != pythonIcon);
        QStringList after;
        for (QWidget *child : w.statusBar()->findChildren<QWidget *>())
            if (auto *b = qobject_cast<QAbstractButton *>(child); b && b->isVisible())
                after << b->text();
        QVERIFY2(after.contains("C++"), qPrintable(after.join(" | ")));
        QVERIFY(!after.contains("Python"));
    }

    // The opened path in the status bar is shortened to the room left of the segments, with
    // its last component whole.
    void openedPathFitsTheFreeWidth()
    {
        const QString root = workspace();
        const QString deep = root + "/uma pasta com um nome bem comprido/outra pasta igualmente longa/"
                             "e mais uma para passar da largura";
        QDir().mkpath(deep);
        write(deep + "/nota final.txt", "x");
        MainWindow w(root);
        w.resize(520, 400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(deep + "/nota final.txt", false);
        const QString shown = w.statusBar()->currentMessage();
        QVERIFY2(shown.endsWith("nota final.txt"), qPrintable(shown));
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(w.statusBar()->fontMetrics().horizontalAdvance(shown) < w.statusBar()->width());
    }

    // "Abrir com aplicativo externo" says so when no program of the system opens the file.
    void externalOpenFailureIsReported()
    {
        const QString root = workspace();
        const QString blob = root + "/blob.bin";
        write(blob, QByteArray("\x00\x01\x02", 3));
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No desktop here: xdg-open has no method for an unknown binary type.
        qputenv("PATH", "/usr/bin:/bin");
        qunsetenv("DISPLAY");
        qunsetenv("BROWSER");
        w.openExternally(blob);
        QTRY_VERIFY_WITH_TIMEOUT(w.statusBar()->currentMessage().contains("blob.bin"), 15000);
    }
};

QTEST_MAIN(TestOpenRoad)
#include "tst_openroad.moc"
