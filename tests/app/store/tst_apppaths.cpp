#include "app/store/apppaths.h"

#include <QtTest>

class TestAppPaths : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // blanks, a "." and a ".." part, doubled separators: all cleaned away
        qputenv("ORVELLE_PROFILE_DIR", ("  " + m_tmp.path() + "/a/.//../prof  ").toLocal8Bit());
    }

    void overrideIsCleanedAndFixed()
    {
        const QString expected = m_tmp.path() + "/prof";
        QCOMPARE(apppaths::profileDir(), expected);
        QVERIFY(QFileInfo(expected).isDir()); // created on first use
        QCOMPARE(apppaths::cacheDir(), expected + "-cache");
        QVERIFY(!QFileInfo::exists(expected + "-cache"));
        QVERIFY(apppaths::isPortableProfile());
        QCOMPARE(apppaths::documentsDir(), apppaths::appDir());

        // later changes of the variable have no effect in this process
        qputenv("ORVELLE_PROFILE_DIR", (m_tmp.path() + "/other").toLocal8Bit());
        QCOMPARE(apppaths::profileDir(), expected);
    }

    void appDirIsTheProgramFolder()
    {
        QCOMPARE(apppaths::appDir(),
                 QFileInfo(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
                     .absolutePath());
    }

    void relativeOverride()
    {
        const apppaths::Profile p = apppaths::resolveProfile("rel/../prof", QString());
        QCOMPARE(p.dir, QDir::cleanPath(QDir::currentPath() + "/prof"));
        QCOMPARE(p.kind, apppaths::ProfileKind::Override);
    }

    void portableFolder()
    {
        const QString app = m_tmp.path() + "/app";
        QVERIFY(QDir().mkpath(app + "/profile"));
        const apppaths::Profile p = apppaths::resolveProfile("   ", app);
        QCOMPARE(p.dir, app + "/profile");
        QCOMPARE(p.kind, apppaths::ProfileKind::Portable);
    }

    void fileNamedProfileIsNotPortable()
    {
        const QString app = m_tmp.path() + "/app2";
        QVERIFY(QDir().mkpath(app));
        QFile f(app + "/profile");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const apppaths::Profile p = apppaths::resolveProfile(QString(), app);
        QCOMPARE(p.kind, apppaths::ProfileKind::Standard);
        QCOMPARE(p.dir, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
