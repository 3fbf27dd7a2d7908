#include "app/files/recordfiles.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Attachment folders beside files: which count, how they follow a rename, and what a
// transfer added to a folder.
class TestRecordFiles : public QObject
{
    Q_OBJECT

private:
    static void touch(const QString &path, const QByteArray &bytes = "x")
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void onlyRealFoldersCount()
    {
        QTemporaryDir dir;
        const QString note = dir.filePath(QStringLiteral("nota.md"));
        touch(note);
        QVERIFY(recordfiles::attachmentFolders(note).isEmpty());
        QVERIFY(QDir().mkpath(note + QStringLiteral(".anexos")));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")),
                            note + QStringLiteral(".attachments")));
        // A file of that name is no folder either.
        touch(dir.filePath(QStringLiteral("outra.md.anexos")));
        QCOMPARE(recordfiles::attachmentFolders(note),
                 QStringList{note + QStringLiteral(".anexos")});
        QVERIFY(recordfiles::attachmentFolders(dir.filePath(QStringLiteral("outra.md"))).isEmpty());
        QVERIFY(recordfiles::attachmentFolders(QString()).isEmpty());
    }

    void foldersFollowRenames()
    {
        QTemporaryDir dir;
        const QString x = dir.filePath(QStringLiteral("X.md"));
        touch(x);
        QVERIFY(QDir().mkpath(x + QStringLiteral(".anexos/img")));
        QVERIFY(QDir().mkpath(x + QStringLiteral(".attachments")));
        QVERIFY(QFile::rename(x, dir.filePath(QStringLiteral("Y.md"))));
        const recordfiles::FolderRenames done
            = recordfiles::renameAttachmentFolders(x, dir.filePath(QStringLiteral("Y.md")));
        QCOMPARE(done.renamed.size(), 2);
        QVERIFY(done.failed.isEmpty() && done.targetExists.isEmpty());
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Y.md.anexos/img"))));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Y.md.attachments"))));
        QVERIFY(!QFileInfo::exists(x + QStringLiteral(".anexos")));
    }

    void takenTargetIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString x = dir.filePath(QStringLiteral("X.md"));
        const QString y = dir.filePath(QStringLiteral("Y.md"));
        QVERIFY(QDir().mkpath(x + QStringLiteral(".anexos")));
        QVERIFY(QDir().mkpath(y + QStringLiteral(".anexos")));
        touch(y + QStringLiteral(".anexos/keep.txt"));
        const recordfiles::FolderRenames done = recordfiles::renameAttachmentFolders(x, y);
        QVERIFY(done.renamed.isEmpty());
        QCOMPARE(done.targetExists.size(), 1);
        QCOMPARE(done.targetExists.first().first, x + QStringLiteral(".anexos"));
        QVERIFY(QFileInfo::exists(x + QStringLiteral(".anexos")));
        QVERIFY(QFileInfo::exists(y + QStringLiteral(".anexos/keep.txt")));
    }

    void caseOnlyRenameTakesTheFolder()
    {
        QTemporaryDir dir;
        const QString upper = dir.filePath(QStringLiteral("Nota.md"));
        const QString lower = dir.filePath(QStringLiteral("nota.md"));
        QVERIFY(QDir().mkpath(upper + QStringLiteral(".anexos")));
        const recordfiles::FolderRenames done = recordfiles::renameAttachmentFolders(upper, lower);
        QCOMPARE(done.renamed.size(), 1);
        QVERIFY(QFileInfo::exists(lower + QStringLiteral(".anexos")));
    }

    void newEntriesAfterATransfer()
    {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("a.txt")), "a");
        touch(dir.filePath(QStringLiteral("b.txt")), "b");
        const recordfiles::FolderSnapshot before = recordfiles::snapshotFolder(dir.path());
        touch(dir.filePath(QStringLiteral("c.txt")), "c");
        touch(dir.filePath(QStringLiteral("b.txt")), "bigger");
        QCOMPARE(recordfiles::newEntriesSince(before, dir.path()),
                 (QStringList{dir.filePath(QStringLiteral("b.txt")),
                              dir.filePath(QStringLiteral("c.txt"))}));
    }
};

QTEST_GUILESS_MAIN(TestRecordFiles)
#include "tst_recordfiles.moc"
