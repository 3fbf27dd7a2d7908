#include "app/core/subsystemregistry.h"
#include "editors/code/codeeditor.h"
#include "editors/code/largefile/largefileeditor.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"

#include <QStatusBar>
#include <QtTest>

// Files over 1 MiB open in the light editor on the real window, and the "Abrir no editor
// leve" road opens any file there.
class TestLargeFileView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_root;

    QString write(const QString &name, qint64 size, char fill = 'a')
    {
        const QString path = m_root + QLatin1Char('/') + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        QByteArray line(63, fill);
        line += '\n';
        QByteArray bytes;
        while (bytes.size() + line.size() <= size)
            bytes += line;
        bytes += QByteArray(int(size - bytes.size()), fill);
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
        m_root = m_tmp.filePath(QStringLiteral("ws"));
        QDir().mkpath(m_root);
    }

    void sizeChoosesTheEditor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("light");
        QTest::newRow("1 MiB + 1 log") << "a.log" << qint64(1048577) << true;
        QTest::newRow("1 MiB + 1 note") << "b.md" << qint64(1048577) << true;
        QTest::newRow("exactly 1 MiB") << "c.txt" << qint64(1048576) << false;
    }

    void sizeChoosesTheEditor()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, light);
        const QString path = write(name, size);
        MainWindow w(m_root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        QWidget *page = w.currentTabPage();
        auto *editor = qobject_cast<LargeFileEditor *>(page);
        QCOMPARE(editor != nullptr, light);
        if (!light)
            return;
        QVERIFY(editor->bannerText().startsWith(
            QStringLiteral("Arquivo grande — aberto no editor leve para poupar memória.")));
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()), name);
        QTRY_VERIFY(!editor->isIndexing());
        QCOMPARE(editor->lineCount(), size / 64 + 1);

        // An edit marks the tab; saving writes the file and clears the mark.
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("ok"));
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()),
                 name + QStringLiteral(" \u2022"));
        QVERIFY(w.saveCurrent());
        QCOMPARE(w.mainTabWidget()->tabText(w.mainTabWidget()->currentIndex()), name);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(4), QByteArray("okaa"));
        QCOMPARE(f.size(), size + 2);

        // Opening the path again shows the same tab.
        const int tabs = w.mainTabWidget()->count();
        w.openInTab(path, false);
        QCOMPARE(w.mainTabWidget()->count(), tabs);
        QCOMPARE(w.currentTabPage(), page);
    }

    void openInLightEditorTakesAnyFile()
    {
        const QString path = write(QStringLiteral("pequeno.txt"), 200);
        MainWindow w(m_root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.hasCommand(WindowCommand::OpenLargeFile));
        w.openInLargeEditor(path);
        auto *editor = qobject_cast<LargeFileEditor *>(w.currentTabPage());
        QVERIFY(editor);
        QCOMPARE(editor->filePath(), path);
        QVERIFY(w.statusBar()->currentMessage().endsWith(QStringLiteral("(editor leve)")));
        const int tabs = w.mainTabWidget()->count();
        w.openInLargeEditor(path);
        QCOMPARE(w.mainTabWidget()->count(), tabs);

        w.openInLargeEditor(m_root + QStringLiteral("/nao-existe.txt"));
        QCOMPARE(w.mainTabWidget()->count(), tabs);
        QVERIFY(w.statusBar()->currentMessage().startsWith(QStringLiteral("Falha ao abrir")));
    }

    void openAsTextSendsLargeFilesToTheLightEditor()
    {
        const QString big = write(QStringLiteral("grande.bin.txt"), 2 * 1048576);
        const QString small = write(QStringLiteral("menor.txt"), 1000);
        MainWindow w(m_root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openAsText(big);
        QVERIFY(qobject_cast<LargeFileEditor *>(w.currentTabPage()));
        w.openAsText(small);
        QVERIFY(!qobject_cast<LargeFileEditor *>(w.currentTabPage()));
    }
};

QTEST_MAIN(TestLargeFileView)
#include "tst_largefileview.moc"
