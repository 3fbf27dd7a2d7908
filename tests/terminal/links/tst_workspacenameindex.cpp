#include "terminal/links/terminalfiles.h"
#include "terminal/links/workspacenameindex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestWorkspaceNameIndex : public QObject
{
    Q_OBJECT

private slots:
    void firstLookupScansThenFinds()
    {
        QTemporaryDir dir;
        touch(dir.filePath("docs/README.md"));
        touch(dir.filePath("node_modules/x/README.md"));
        touch(dir.filePath(".hidden/README.md"));
        WorkspaceNameIndex index;
        index.setRoot(dir.path() + "/");
        QCOMPARE(index.root(), dir.path());
        QVERIFY(index.lookup(QStringLiteral("Readme.MD")).isEmpty());
        QVERIFY(index.isScanning());
        QTRY_VERIFY(index.isReady());
        const QStringList found = index.lookup(QStringLiteral("Readme.MD"));
        QCOMPARE(found, QStringList{dir.filePath("docs/README.md")});
    }

    void rootChangeDiscardsOldScan()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        touch(a.filePath("only-a.txt"));
        touch(b.filePath("only-b.txt"));
        WorkspaceNameIndex index;
        index.setRoot(a.path());
        index.lookup(QStringLiteral("only-a.txt"));
        index.setRoot(b.path());
        QVERIFY(!index.isScanning());
        QVERIFY(index.lookup(QStringLiteral("only-a.txt")).isEmpty());
        QTRY_VERIFY(index.isReady());
        QVERIFY(index.lookup(QStringLiteral("only-a.txt")).isEmpty());
        QCOMPARE(index.lookup(QStringLiteral("only-b.txt")).size(), 1);
    }

    void bestMatch()
    {
        const QStringList paths
            = {QStringLiteral("/w/src/a/utils.py"), QStringLiteral("/w/tests/a/utils.py")};
        QCOMPARE(WorkspaceNameIndex::bestMatch(paths, QStringLiteral("/w/tests")), paths[1]);
        QCOMPARE(WorkspaceNameIndex::bestMatch(paths, QStringLiteral("/w")), paths[0]);
        QCOMPARE(
            WorkspaceNameIndex::bestMatch({QStringLiteral("/w/long/x.c"), QStringLiteral("/w/x.c")},
                                          QStringLiteral("/other")),
            QStringLiteral("/w/x.c"));
        QCOMPARE(WorkspaceNameIndex::bestMatch({}, QStringLiteral("/w")), QString());
    }

    void resolveOrder()
    {
        QTemporaryDir dir;
        touch(dir.filePath("ws/src/a/utils.py"));
        touch(dir.filePath("ws/tests/a/utils.py"));
        touch(dir.filePath("ws/notes.md"));
        touch(dir.filePath("shell/notes.md"));
        const QString ws = dir.filePath("ws");
        const QString shell = dir.filePath("shell");
        WorkspaceNameIndex index;
        QCOMPARE(terminalfiles::resolve(QStringLiteral("notes.md"), shell, ws, ws, &index),
                 QDir(shell).filePath("notes.md"));
        QCOMPARE(terminalfiles::resolve(QStringLiteral("notes.md"), QString(), ws, ws, &index),
                 QDir(ws).filePath("notes.md"));
        QCOMPARE(terminalfiles::resolve(
                     dir.filePath("ws/notes.md"), QString(), QString(), QString(), &index),
                 dir.filePath("ws/notes.md"));
        QVERIFY(terminalfiles::resolve(dir.filePath("ws"), QString(), QString(), QString(), &index)
                    .isEmpty());
        QVERIFY(
            terminalfiles::resolve(QStringLiteral("//server/share/x.py"), QString(), ws, ws, &index)
                .isEmpty());
        QVERIFY(terminalfiles::resolve(QStringLiteral("sub/utils.py"), QString(), ws, ws, &index)
                    .isEmpty());
        // A bare name goes to the index: nothing on the first try, then the closest file.
        const QString tests = dir.filePath("ws/tests");
        QVERIFY(
            terminalfiles::resolve(QStringLiteral("utils.py"), tests, ws, ws, &index).isEmpty());
        QTRY_VERIFY(index.isReady());
        QCOMPARE(terminalfiles::resolve(QStringLiteral("utils.py"), tests, ws, ws, &index),
                 dir.filePath("ws/tests/a/utils.py"));
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceNameIndex)
#include "tst_workspacenameindex.moc"
