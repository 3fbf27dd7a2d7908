#include "app/files/scriptrun.h"
#include "app/catalogs/toolresolver.h"
#include "support/catalogsigning.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The process-wide resolver, with programs made in a temporary folder.
class TestToolResolve : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_path;

    QString program(const QString &relative)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    static toolcatalog::ExternalTool
    tool(const QString &id, const QString &exe, const QStringList &fallbacks = {})
    {
        toolcatalog::ExternalTool t;
        t.id = id;
        t.exe = exe;
        t.fallbackPaths = fallbacks;
        return t;
    }

private slots:
    void initTestCase()
    {
        m_path = qgetenv("PATH");
        program(QStringLiteral("bin/curl"));
        program(QStringLiteral("bin/pandoc"));
        program(QStringLiteral("bin/gitlike"));
        program(QStringLiteral("bin/mytool"));
        program(QStringLiteral("opt/Pandoc/pandoc"));
        qputenv("PATH", m_dir.filePath(QStringLiteral("bin")).toUtf8());
        scriptrun::refreshPathFromRegistry();
    }

    void cleanupTestCase() { qputenv("PATH", m_path); }

    void builtInCatalogueBeforeAnyIsInstalled()
    {
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("curl")),
                 m_dir.filePath(QStringLiteral("bin/curl")));
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("ripgrep")), QString());
        // Not in the catalogue: searched under its id.
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("mytool")),
                 m_dir.filePath(QStringLiteral("bin/mytool")));
    }

    void userPathFirstWhileItExists()
    {
        const QString own = program(QStringLiteral("own/pandoc"));
        toolcatalog::setUserPaths({{QStringLiteral("pandoc"), own}});
        QCOMPARE(toolcatalog::userPath(QStringLiteral("pandoc")), own);
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("pandoc")), own);
        QFile::remove(own);
        QCOMPARE(toolcatalog::userPath(QStringLiteral("pandoc")), QString());
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("pandoc")),
                 m_dir.filePath(QStringLiteral("bin/pandoc")));
        toolcatalog::setUserPaths({});
    }

    void expandEnvVars_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("two adjacent") << "%ZU_A%%ZU_B%/x"
                                      << "/one/two/x";
        QTest::newRow("unset") << "%ZU_UNSET%/x"
                               << "";
        QTest::newRow("single percent") << "50% off"
                                        << "50% off";
        QTest::newRow("none") << "/usr/bin/x"
                              << "/usr/bin/x";
        QTest::newRow("unix form") << "${ZU_A}/y"
                                   << "/one/y";
    }

    void expandEnvVars()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        qputenv("ZU_A", "/one");
        qputenv("ZU_B", "/two");
        QCOMPARE(toolcatalog::expandEnvVars(in), out);
    }

    void usablePaths()
    {
        QVERIFY(toolcatalog::isUsablePath(QStringLiteral("/usr/bin/git")));
        QVERIFY(!toolcatalog::isUsablePath(QString()));
        QVERIFY(!toolcatalog::isUsablePath(QStringLiteral("bin/git")));
        QVERIFY(!toolcatalog::isUsablePath(QStringLiteral("//server/share/git")));
        QVERIFY(!toolcatalog::isUsablePath(QStringLiteral("/usr/../tmp/git")));
    }

    void fallbacksAndProgramNames()
    {
        qputenv("ZU_OPT", m_dir.filePath(QStringLiteral("opt")).toUtf8());
        toolcatalog::Catalog cat = toolcatalog::loadBundledTools(QStringLiteral("en"));
        for (auto &t : cat.externalTools) {
            if (t.id == QLatin1String("pandoc"))
                t.fallbackPaths = {QStringLiteral("%ZU_UNSET%/pandoc"),
                                   QStringLiteral("relative/pandoc"),
                                   QStringLiteral("%ZU_OPT%/../opt/Pandoc/pandoc"),
                                   QStringLiteral("$ZU_OPT/Pandoc/pandoc")};
        }
        cat.externalTools.append(tool(QStringLiteral("mytool"), QStringLiteral("/abs/other")));
        toolcatalog::setExternalTools(cat.externalTools);
        // The first usable location wins, in the case it was written.
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("pandoc")),
                 m_dir.filePath(QStringLiteral("opt/Pandoc/pandoc")));
        // An exe naming a folder is searched under the id.
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("mytool")),
                 m_dir.filePath(QStringLiteral("bin/mytool")));
        toolcatalog::setExternalTools(
            toolcatalog::loadBundledTools(QStringLiteral("en")).externalTools);
    }

    // A downloaded catalogue that points "curl" at another program is followed only when the
    // release key signed it.
    void onlyASignedCatalogueMovesAProgram()
    {
        const QByteArray body
            = R"({"externalTools":[{"id":"curl","exe":"gitlike","fallbackPaths":[]}]})";
        toolcatalog::setExternalTools(
            toolcatalog::loadTools(body, QStringLiteral("en")).externalTools);
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("curl")),
                 m_dir.filePath(QStringLiteral("bin/curl")));

        TestCatalogKey key;
        toolcatalog::setExternalTools(
            toolcatalog::loadTools(body, QStringLiteral("en"), key.sign(body)).externalTools);
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("curl")),
                 m_dir.filePath(QStringLiteral("bin/gitlike")));
        toolcatalog::setExternalTools(
            toolcatalog::loadBundledTools(QStringLiteral("en")).externalTools);
    }
};

QTEST_GUILESS_MAIN(TestToolResolve)
#include "tst_toolresolve.moc"
