#include "codeintel/symbols/projectsymbolindex.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives the file a modification time of its own, so that a rewrite within the same
// millisecond still counts as a change.
void setMtime(const QString &path, const QDateTime &when)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

QByteArray pythonFunctions(int count, const char *prefix = "f")
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "def " + QByteArray(prefix) + QByteArray::number(i) + "():\n    pass\n";
    return out;
}

QStringList namesOf(const QList<ProjectSymbolIndex::Hit> &hits)
{
    QStringList names;
    for (const auto &h : hits)
        names << h.name;
    names.sort();
    return names;
}

} // namespace

class TestProjectSymbolIndex : public QObject
{
    Q_OBJECT

private slots:
    void indexesOnlyCodeFiles()
    {
        QTemporaryDir dir;
        write(dir.filePath("a.py"), "def one():\n    pass\n\ndef two():\n    pass\n");
        write(dir.filePath("notes.txt"), "def nope():\n");
        ProjectSymbolIndex index;
        index.setRoot(dir.path());
        const QList<ProjectSymbolIndex::Hit> hits = index.allSymbols();
        QCOMPARE(namesOf(hits), QStringList({"one", "two"}));
        for (const auto &h : hits) {
            QCOMPARE(h.path, dir.filePath("a.py"));
            QCOMPARE(h.relPath, QStringLiteral("a.py"));
        }
        QVERIFY(index.isReady());
        QVERIFY(index.isBuilt());
        QVERIFY(!index.isTruncated());
    }

    void rescanReadsOnlyChangedFiles()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.py");
        const QString b = dir.filePath("sub/b.py");
        write(a, "def one():\n");
        write(b, "def bee():\n");
        const QDateTime then = QDateTime::currentDateTime().addSecs(-100);
        setMtime(a, then);
        setMtime(b, then);
        ProjectSymbolIndex index;
        index.setRoot(dir.path());
        QCOMPARE(namesOf(index.allSymbols()), QStringList({"bee", "one"}));

        // b.py changes behind the index's back but keeps its time: it must not be read again.
        write(b, "def changed():\n");
        setMtime(b, then);
        write(a, "def one():\ndef two():\ndef three():\n");
        setMtime(a, then.addSecs(10));

        index.markStale();
        QVERIFY(!index.isReady());
        int called = 0;
        index.warm([&] { ++called; });
        QVERIFY(index.isScanning());
        // Questions during the scan get the previous data at once.
        QCOMPARE(namesOf(index.currentSymbols()), QStringList({"bee", "one"}));
        QTRY_COMPARE(called, 1);
        QVERIFY(index.isReady());
        QVERIFY(!index.isScanning());
        QCOMPARE(namesOf(index.allSymbols()), QStringList({"bee", "one", "three", "two"}));
    }

    void deletedFilesGoUnlessTheScanWasCut()
    {
        QTemporaryDir dir;
        write(dir.filePath("a1.py"), pythonFunctions(30000));
        write(dir.filePath("z.py"), "def last():\n");
        ProjectSymbolIndex index;
        index.setRoot(dir.path());
        QCOMPARE(index.definitions("last").size(), 1);
        QVERIFY(!index.isTruncated());

        // a2.py brings the total past the limit before z.py is reached: the cut scan keeps z.py.
        write(dir.filePath("a2.py"), pythonFunctions(30000, "g"));
        QVERIFY(QFile::remove(dir.filePath("z.py")));
        index.markStale();
        bool done = false;
        index.warm([&] { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(index.isTruncated());
        QCOMPARE(index.currentSymbols().size(), 60001);
        QCOMPARE(index.definitions("last").size(), 1);

        // A complete scan drops it.
        QVERIFY(QFile::remove(dir.filePath("a2.py")));
        index.markStale();
        done = false;
        index.warm([&] { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(!index.isTruncated());
        QVERIFY(index.definitions("last").isEmpty());
        QCOMPARE(index.currentSymbols().size(), 30000);
    }

    void sizeLimit()
    {
        QTemporaryDir dir;
        QByteArray exact = "def big():\n";
        exact += QByteArray(ProjectSymbolIndex::kMaxFileBytes - exact.size(), '#');
        write(dir.filePath("exact.py"), exact);
        write(dir.filePath("over.py"),
              "def over():\n" + QByteArray(ProjectSymbolIndex::kMaxFileBytes, '#'));
        ProjectSymbolIndex index;
        index.setRoot(dir.path());
        QCOMPARE(namesOf(index.allSymbols()), QStringList({"big"}));

        // Growing past the limit drops the file on the next complete scan.
        write(dir.filePath("exact.py"), exact + "#");
        index.markStale();
        bool done = false;
        index.warm([&] { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(index.currentSymbols().isEmpty());
    }

    void skippedFolders()
    {
        QTemporaryDir dir;
        write(dir.filePath("src/ok.py"), "def ok():\n");
        for (const char *folder :
             {".git", "node_modules", "Build", ".venv", "target", "__pycache__"})
            write(dir.filePath(QString::fromLatin1(folder) + "/x.py"), "def hidden():\n");
        write(dir.filePath(".hidden.py"), "def dotfile():\n");
        ProjectSymbolIndex index;
        index.setRoot(dir.path());
        QCOMPARE(namesOf(index.allSymbols()), QStringList({"ok"}));
    }

    void questions()
    {
        QTemporaryDir dir;
        write(dir.filePath("a.py"), "def b():\ndef a():\ndef Foo():\n");
        write(dir.filePath("c.go"), "func C() {\n");
        ProjectSymbolIndex index;
        index.setRoot(dir.path());
        QVERIFY(index.definitions(QString()).isEmpty());
        QVERIFY(index.isReady()); // asked, so the data is there
        QVERIFY(index.definitions("foo").isEmpty());
        const auto foo = index.definitions("Foo");
        QCOMPARE(foo.size(), 1);
        QCOMPARE(foo.first().line, 2);

        const QStringList all = index.symbolNames(5000);
        QCOMPARE(all, QStringList({"a", "b", "C", "Foo"}));
        const QStringList two = index.symbolNames(2);
        QCOMPARE(two.size(), 2);
        QVERIFY(two.at(0).compare(two.at(1), Qt::CaseInsensitive) < 0);
        for (const QString &name : two)
            QVERIFY(all.contains(name));
    }

    void warmTwiceSharesOneScan()
    {
        QTemporaryDir dir;
        write(dir.filePath("a.py"), "def a():\n");
        ProjectSymbolIndex index;
        index.setRoot(dir.path());
        index.allSymbols();
        index.markStale();
        QStringList calls;
        index.warm([&] { calls << "first"; });
        QVERIFY(index.isScanning());
        index.warm([&] { calls << "second"; });
        index.warm({});
        QTRY_COMPARE(calls, QStringList({"first", "second"}));
        QTest::qWait(50);
        QCOMPARE(calls.size(), 2);
        // Current data answers at once.
        index.warm([&] { calls << "now"; });
        QCOMPARE(calls.last(), QStringLiteral("now"));
    }

    void newRootDropsRunningScan()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        write(one.filePath("a.py"), "def fromOne():\n");
        write(two.filePath("b.py"), "def fromTwo():\n");
        ProjectSymbolIndex index;
        index.setRoot(one.path());
        bool done = false;
        index.warm([&] { done = true; });
        QVERIFY(index.isScanning());
        index.setRoot(two.path());
        QTRY_VERIFY(done);
        QCOMPARE(namesOf(index.currentSymbols()), QStringList({"fromTwo"}));
    }

    void sameRootSpelledDifferently()
    {
        QTemporaryDir dir;
        write(dir.filePath("a.py"), "def a():\n");
        ProjectSymbolIndex index;
        index.setRoot(dir.path());
        index.allSymbols();
        index.setRoot(dir.path() + "//");
        QVERIFY(index.isReady());
        index.setRoot(QString(dir.path()).replace(u'/', u'\\'));
        QVERIFY(index.isReady());
        QCOMPARE(ProjectSymbolIndex::normalizePath("C:\\w\\"), QStringLiteral("C:/w"));
        QCOMPARE(ProjectSymbolIndex::normalizePath("/"), QStringLiteral("/"));
    }

    void emptyRoot()
    {
        ProjectSymbolIndex index;
        bool called = false;
        index.warm([&] { called = true; });
        QVERIFY(!index.isScanning());
        QTest::qWait(50);
        QVERIFY(!called);
        QVERIFY(index.allSymbols().isEmpty());
        QVERIFY(index.isReady());
    }

    void saveDuringScanForcesRescan()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.py");
        write(a, "def before():\n");
        ProjectSymbolIndex index;
        index.setRoot(dir.path());
        index.allSymbols();

        index.markStale();
        int called = 0;
        QStringList seen;
        index.warm([&] {
            ++called;
            seen = namesOf(index.currentSymbols());
        });
        // Let the background scan finish and post its result without applying it yet.
        QThread::msleep(500);
        write(a, "def before():\ndef after():\n");
        setMtime(a, QDateTime::currentDateTime().addSecs(5));
        index.markStale();

        QTRY_COMPARE(called, 1);
        QCOMPARE(seen, QStringList({"after", "before"}));
        QVERIFY(index.isReady());
        QTest::qWait(50);
        QCOMPARE(called, 1);
    }

    void indexGoneBeforeScanEnds()
    {
        QTemporaryDir dir;
        write(dir.filePath("a.py"), pythonFunctions(2000));
        bool called = false;
        {
            ProjectSymbolIndex index;
            index.setRoot(dir.path());
            index.warm([&] { called = true; });
        }
        QTest::qWait(500);
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(TestProjectSymbolIndex)
#include "tst_projectsymbolindex.moc"
