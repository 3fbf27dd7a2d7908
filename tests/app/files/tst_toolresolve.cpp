#include "app/files/scriptrun.h"
#include "app/catalogs/toolcatalog.h"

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
        QCOMPARE(toolcatalog::findExternalTool(QStringLiteral("ripgrep")).exe,
                 QStringLiteral("rg"));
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
        toolcatalog::Catalog cat = toolcatalog::readBuiltIn(QStringLiteral("en"));
        for (auto &t : cat.externalTools) {
            // The built-in rows keep their own locations; only their order of trust matters.
            if (t.id == QLatin1String("pandoc"))
                t.fallbackPaths = {QStringLiteral("%ZU_UNSET%/pandoc"),
                                   QStringLiteral("relative/pandoc"),
                                   QStringLiteral("%ZU_OPT%/../opt/Pandoc/pandoc"),
                                   QStringLiteral("%ZU_OPT%/Pandoc/pandoc")};
        }
        cat.externalTools.append(tool(QStringLiteral("mytool"), QStringLiteral("/abs/other")));
        toolcatalog::setCurrent(cat);
        // Changed locations of a downloaded catalogue count only once confirmed.
        const auto pending = toolcatalog::unconfirmedTools();
        QCOMPARE(pending.size(), 2);
        QSet<QString> confirmed;
        for (const auto &t : pending)
            confirmed.insert(toolcatalog::locationFingerprint(t));
        toolcatalog::setConfirmedLocations(confirmed);
        QVERIFY(toolcatalog::unconfirmedTools().isEmpty());

        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("pandoc")),
                 m_dir.filePath(QStringLiteral("opt/Pandoc/pandoc")));
        // An exe naming a folder is searched under the id.
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("mytool")),
                 m_dir.filePath(QStringLiteral("bin/mytool")));
        toolcatalog::setConfirmedLocations({});
    }

    // A downloaded catalogue that points "git" at another program is not followed until the
    // user confirms it.
    void unconfirmedLocationsKeepTheBuiltInEntry()
    {
        toolcatalog::Catalog cat = toolcatalog::loadTools(
            R"({"externalTools":[{"id":"curl","exe":"gitlike","fallbackPaths":[]}]})",
            QStringLiteral("en"));
        QCOMPARE(toolcatalog::findExternalTool(QStringLiteral("curl")).exe, QStringLiteral("curl"));
        toolcatalog::setCurrent(cat);
        QCOMPARE(toolcatalog::findExternalTool(QStringLiteral("curl")).exe,
                 QStringLiteral("gitlike"));
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("curl")),
                 m_dir.filePath(QStringLiteral("bin/curl")));
        const auto pending = toolcatalog::unconfirmedTools();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().id, QStringLiteral("curl"));

        toolcatalog::setConfirmedLocations({toolcatalog::locationFingerprint(pending.first())});
        QCOMPARE(toolcatalog::resolveExecutable(QStringLiteral("curl")),
                 m_dir.filePath(QStringLiteral("bin/gitlike")));
        toolcatalog::setConfirmedLocations({});
        toolcatalog::setCurrent(toolcatalog::readBuiltIn(QStringLiteral("en")));
    }

    void mergeTools()
    {
        const toolcatalog::Catalog cat = toolcatalog::loadTools(
            R"({"schema":2,"externalTools":[{"id":"pandoc","exe":"pandoc2"},{"id":"new","exe":"n"},
                {"id":"new","exe":"n2"}],"formatters":[]})",
            QStringLiteral("en"));
        const toolcatalog::Catalog builtIn = toolcatalog::readBuiltIn(QStringLiteral("en"));
        QCOMPARE(cat.schema, 2);
        QCOMPARE(cat.externalTools.size(), builtIn.externalTools.size() + 1);
        QCOMPARE(cat.externalTools.first().exe, QStringLiteral("pandoc2"));
        QCOMPARE(cat.externalTools.last().exe, QStringLiteral("n2"));
        QCOMPARE(cat.aiClis.size(), builtIn.aiClis.size());
        // Only other sections: the built-in catalogue unchanged.
        QCOMPARE(toolcatalog::loadTools(R"({"databases":[{"key":"x"}]})", QStringLiteral("en"))
                     .databases,
                 builtIn.databases);
    }
};

QTEST_GUILESS_MAIN(TestToolResolve)
#include "tst_toolresolve.moc"
