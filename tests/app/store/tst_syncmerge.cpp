#include "app/store/syncmerge.h"

#include <QtTest>

using namespace workspacefiles;

class TestSyncMerge : public QObject
{
    Q_OBJECT

private slots:
    void ignoreLines()
    {
        QCOMPARE(ignoreLineFor("Fotos 2024", true), QStringLiteral("/Fotos 2024/"));
        QCOMPARE(ignoreLineFor("/Fotos 2024/", true), QStringLiteral("/Fotos 2024/"));
        QCOMPARE(ignoreLineFor("a[1]*.md", false), QStringLiteral("/a\\[1\\]\\*.md"));
        QCOMPARE(ignoreLineFor("nome  ", false), QStringLiteral("/nome\\ \\ "));
    }

    void addAndRemove()
    {
        bool added = false;
        QCOMPARE(addIgnoreLine("", "x.md", false, &added), QByteArray("/x.md\n"));
        QVERIFY(added);
        QCOMPARE(addIgnoreLine("/a\r\n/b", "x.md", false, &added),
                 QByteArray("/a\r\n/b\r\n/x.md\r\n"));
        QCOMPARE(addIgnoreLine("/a\r\n/x.md\r\n", "x.md", false, &added),
                 QByteArray("/a\r\n/x.md\r\n"));
        QVERIFY(!added);

        bool removed = false;
        const QByteArray file = "/a\r\n/x.md\n/b\r\n/x.md\r\n/c";
        QCOMPARE(removeIgnoreLine(file, "x.md", false, &removed), QByteArray("/a\r\n/b\r\n/c"));
        QVERIFY(removed);
        QCOMPARE(removeIgnoreLine(file, "y.md", false, &removed), file);
        QVERIFY(!removed);
    }

    void merges()
    {
        // binary files cannot merge
        QVERIFY(!mergeForSync("img/a.png", "b", "o", "t", false).ok);
        // one side unchanged: the other wins
        QCOMPARE(mergeForSync("a.png", "b", "b", "t", false).merged, QByteArray("t"));

        // ours in CRLF decides the line ending of a clean text merge
        const MergeOutcome text = mergeForSync(
            "n.md", "a\nb\nc\nd\ne\n", "A\r\nb\r\nc\r\nd\r\ne\r\n", "a\nb\nc\nd\nE\n", false);
        QVERIFY(text.ok);
        QCOMPARE(text.merged, QByteArray("A\r\nb\r\nc\r\nd\r\nE\r\n"));

        // conflicting text edits: no merge
        QVERIFY(!mergeForSync("n.md", "a\n", "b\n", "c\n", false).ok);

        // lines both devices appended: a conflict, unless the caller asks for the tolerant
        // merge, which keeps theirs and then ours; that merge also forgives a lost final break
        QVERIFY(!mergeForSync("n.md", "a\n", "a\nmine\n", "a\nyours\n", false).ok);
        const MergeOutcome both = mergeForSync("n.md", "a\n", "a\nmine", "a\nyours\n", true);
        QVERIFY(both.ok);
        QCOMPARE(both.merged, QByteArray("a\nyours\nmine"));

        // the ignore file falls back to the union of both rule lists
        const MergeOutcome ign
            = mergeForSync(".orvelle/sync-ignore", "/a\n", "/b\n", "/c\n", false);
        QVERIFY(ign.ok);
        QCOMPARE(ign.merged, QByteArray("/b\n/c\n"));

        // record files merge record by record
        const QByteArray base = "{\"id\":\"1\",\"version\":1,\"t\":\"a\"}\n";
        const QByteArray ours = base + "{\"id\":\"2\",\"version\":1,\"t\":\"o\"}\n";
        const QByteArray theirs = base + "{\"id\":\"3\",\"version\":1,\"t\":\"t\"}\n";
        const MergeOutcome rec = mergeForSync("x/tasks.ndjson", base, ours, theirs, false);
        QVERIFY(rec.ok);
        QVERIFY(rec.merged.contains("\"2\""));
        QVERIFY(rec.merged.contains("\"3\""));
    }
};

QTEST_GUILESS_MAIN(TestSyncMerge)
#include "tst_syncmerge.moc"
