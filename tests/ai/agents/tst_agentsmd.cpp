#include "ai/agents/agentsmd.h"
#include "database/connections/buildfolders.h"

#include <QtTest>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestAgentsMd : public QObject
{
    Q_OBJECT

private slots:
    void contextFile()
    {
        QTemporaryDir dir;
        QVERIFY(!agentsmd::hasContextFile(dir.path()));
        QVERIFY(!agentsmd::hasContextFile(dir.filePath("none")));
        QDir().mkpath(dir.filePath("AGENTS.md")); // a folder does not count
        QVERIFY(!agentsmd::hasContextFile(dir.path()));
        touch(dir.filePath("aGeNtS.Md"));
        QVERIFY(agentsmd::hasContextFile(dir.path()));
        QTemporaryDir other;
        touch(other.filePath("CLAUDE.md"));
        QVERIFY(agentsmd::hasContextFile(other.path()));
    }

    void tree()
    {
        QTemporaryDir dir;
        for (const char *name : {"src/main.cpp",
                                 "src/deep/x.h",
                                 "docs/a.md",
                                 "README.md",
                                 ".env",
                                 "node_modules/p/index.js",
                                 ".git/HEAD",
                                 "Build/o.o",
                                 "src/.hidden"})
            touch(dir.filePath(name));
        QCOMPARE(agentsmd::shallowTree(dir.path(), 200),
                 QStringLiteral("docs/\n  a.md\nsrc/\n  deep/\n  main.cpp\nREADME.md\n"));
        QCOMPARE(agentsmd::shallowTree(dir.path(), 1), QStringLiteral("docs/\n"));
        QCOMPARE(agentsmd::shallowTree(dir.path(), 3), QStringLiteral("docs/\n  a.md\nsrc/\n"));
        QVERIFY(agentsmd::shallowTree(dir.path(), 0).isEmpty());
        QVERIFY(agentsmd::shallowTree(dir.filePath("none"), 10).isEmpty());
        QVERIFY(buildfolders::isSkipped("VCPKG"));
        QVERIFY(buildfolders::isSkipped(".vscode"));
        QVERIFY(!buildfolders::isSkipped("src"));
    }

    void prompt()
    {
        const QString withReadme = agentsmd::draftPrompt("a/\n", "Leia-me", "proj %2");
        QVERIFY(withReadme.contains(
            "Project name: proj %2\n\n# Project file tree (shallow, 1-2 levels)\na/\n\n# README "
            "excerpt\nLeia-me\n\nWrite a concise AGENTS.md"));
        const QString without = agentsmd::draftPrompt("%1\n", QString(), "p");
        QVERIFY(without.contains(
            "(shallow, 1-2 levels)\n%1\n\nWrite a concise AGENTS.md (Markdown) covering:\n"));
        QVERIFY(!without.contains("README excerpt\n"));
        QVERIFY(without.endsWith("with no commentary before or after it.\n"));
    }

    void skeleton()
    {
        QVERIFY(agentsmd::skeleton(QString()).startsWith(
            "# Project — agent instructions\n\n## Overview\n"));
        const QString s = agentsmd::skeleton("orvelle");
        QVERIFY(s.startsWith("# orvelle — agent instructions\n"));
        QVERIFY(s.endsWith("## Build / test\n<!-- How to build, run and test the project. -->\n"));
    }
};

QTEST_GUILESS_MAIN(TestAgentsMd)
#include "tst_agentsmd.moc"
