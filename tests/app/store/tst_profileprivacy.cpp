#include "app/store/apppaths.h"
#include "app/store/store.h"
#include "platform/privatefiles.h"
#include "window/history/localhistory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

int modeOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

} // namespace

// Other local users must not read the settings or the snapshots of the user's files.
class TestProfilePrivacy : public QObject
{
    Q_OBJECT

private slots:
    void newProfileIsPrivate()
    {
        QTemporaryDir tmp;
        const QString profile = tmp.filePath(QStringLiteral("a/profile"));
        qputenv("ORVELLE_PROFILE_DIR", QFile::encodeName(profile));
        QCOMPARE(apppaths::profileDir(), profile);
        QCOMPARE(modeOf(profile), 0700);

        {
            Store store(profile + QStringLiteral("/orvelle.db"));
            QVERIFY(store.isOpen());
            store.setValue(QStringLiteral("k"), QStringLiteral("v"));
        }
        QCOMPARE(modeOf(profile + QStringLiteral("/orvelle.db")), 0600);
        {
            LocalHistory history(profile + QStringLiteral("/localhistory.db"));
        }
        QCOMPARE(modeOf(profile + QStringLiteral("/localhistory.db")), 0600);
        for (const QString &name : QDir(profile).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2((modeOf(profile + QLatin1Char('/') + name) & 077) == 0, qPrintable(name));
    }

    void existingProfileIsTightened()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("old"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        const QString db = folder + QStringLiteral("/orvelle.db");
        for (const QString &path : {db, db + QStringLiteral("-wal")}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        }

        QVERIFY(privatefiles::ensureFolder(folder));
        QVERIFY(privatefiles::ensureDatabaseFile(db));
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(db), 0600);
        QCOMPARE(modeOf(db + QStringLiteral("-wal")), 0600);
    }

    void neverLoosensModes()
    {
        QTemporaryDir tmp;
        const QString db = tmp.filePath(QStringLiteral("x.db"));
        QFile f(db);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(::chmod(QFile::encodeName(db).constData(), 0400) == 0);
        QVERIFY(privatefiles::ensureDatabaseFile(db));
        QCOMPARE(modeOf(db), 0400);
    }
};

QTEST_GUILESS_MAIN(TestProfilePrivacy)
#include "tst_profileprivacy.moc"
