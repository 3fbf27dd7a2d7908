#include "sync/folderlink.h"

#include <QtTest>

using cloudsync::FolderLink;

class TestFolderLink : public QObject
{
    Q_OBJECT

    static QByteArray id(char c) { return QByteArray(16, c); }

private slots:
    void emptyRegistryGetsEntry()
    {
        QList<FolderLink> reg;
        QVERIFY(cloudsync::upsertFolderLink("/n/a/", {id(1), id(2)}, reg).isEmpty());
        QCOMPARE(reg.size(), 1);
        QCOMPARE(reg.first().path, QStringLiteral("/n/a"));
    }

    void ownEntryStaysAsStored()
    {
        QList<FolderLink> reg = {{"/n/other", id(1), id(9)}, {"/n//a/./", id(1), id(2)}};
        QVERIFY(cloudsync::upsertFolderLink("/n/a", {id(1), id(2)}, reg).isEmpty());
        QCOMPARE(reg.size(), 2);
        QCOMPARE(reg.at(1).path, QStringLiteral("/n//a/./"));
    }

    void duplicatesAndMoves()
    {
        QList<FolderLink> reg
            = {{"/n/a", id(1), id(2)}, {"/n/x", id(1), id(3)}, {"/n/a", id(1), id(2)}};
        cloudsync::upsertFolderLink("/n/a", {id(1), id(2)}, reg);
        QCOMPARE(reg.size(), 2);
        QCOMPARE(reg.at(1).path, QStringLiteral("/n/a"));

        // linked to another space before: the entry moves to the end with the new ids
        reg = {{"/n/a", id(1), id(7)}, {"/n/x", id(1), id(3)}};
        cloudsync::upsertFolderLink("/n/a", {id(1), id(2)}, reg);
        QCOMPARE(reg.size(), 2);
        QCOMPARE(reg.at(0).path, QStringLiteral("/n/x"));
        QCOMPARE(reg.at(1).spaceId, id(2));
    }

    void otherFoldersOfSameSpaceLeave()
    {
        QList<FolderLink> reg = {{"/old/one", id(5), id(2)},
                                 {"/n/a", id(1), id(2)},
                                 {"/keep", id(1), id(4)},
                                 {"/old/two", id(1), id(2)}};
        const QStringList removed = cloudsync::upsertFolderLink("/n/a", {id(1), id(2)}, reg);
        QCOMPARE(removed, (QStringList{"/old/one", "/old/two"}));
        QCOMPARE(reg.size(), 2);
        QCOMPARE(reg.at(0).path, QStringLiteral("/n/a"));
        QCOMPARE(reg.at(1).path, QStringLiteral("/keep"));
    }

    void caseFollowsPlatform()
    {
        QList<FolderLink> reg = {{"/n/A", id(1), id(2)}};
        cloudsync::upsertFolderLink("/n/a", {id(1), id(2)}, reg);
#ifdef Q_OS_WIN
        QCOMPARE(reg.size(), 1);
#else
        // two folders on a case-sensitive file system: the other one loses the space
        QCOMPARE(reg.size(), 1);
        QCOMPARE(reg.first().path, QStringLiteral("/n/a"));
#endif
    }
};

QTEST_GUILESS_MAIN(TestFolderLink)
#include "tst_folderlink.moc"
