#include "ai/worktrees/aiworktree.h"
#include "ai/worktrees/worktree.h"

#include <QtTest>

class TestAiWorktree : public QObject
{
    Q_OBJECT

private slots:
    void shortName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces") << "/home/u/Meu Projeto (2024)"
                                << "meu-projeto-2024";
        QTest::newRow("accent") << "/home/u/Ação"
                                << "a-o";
        QTest::newRow("symbols") << "/x/%%%"
                                 << "repo";
        QTest::newRow("non-latin") << "/x/проект"
                                   << "repo";
        QTest::newRow("trailing separator") << "/home/u/Meu Projeto (2024)/"
                                            << "meu-projeto-2024";
        QTest::newRow("long") << "/x/abcdefghijklmnopqrstuvwxyzabcd"
                              << "abcdefghijklmnopqrstuvwx";
        QTest::newRow("cut on hyphen") << "/x/abcdefghijklmnopqrstuvw xyz"
                                       << "abcdefghijklmnopqrstuvw";
        QTest::newRow("dots") << "/x/y/../Web.App"
                              << "web-app";
        QTest::newRow("empty") << ""
                               << "repo";
    }

    void shortName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(aiworktree::shortName(folder), name);
    }

    void branchAndFolder()
    {
        QCOMPARE(aiworktree::branchFor("web"), QStringLiteral("orvelle/ai/web"));
        QCOMPARE(aiworktree::folderFor("web"), QStringLiteral(".orvelle/worktrees/web"));
    }

    void parseList()
    {
        const QString text = QStringLiteral(
            "stray value\n"
            "worktree /repo\nHEAD abc\nbranch refs/heads/main\n\n"
            "worktree /repo/.orvelle/worktrees/x\nHEAD def\nbranch refs/heads/feature/x\n"
            "locked because\n\n"
            "worktree\nHEAD 000\n\n"
            "worktree /bare\nbare\n\n"
            "worktree /d\nHEAD 123\ndetached\nprunable gone");
        for (const QString &form : {text, QString(text).replace("\n", "\r\n")}) {
            const QList<worktree::Entry> list = worktree::parseList(form);
            QCOMPARE(list.size(), 4);
            QCOMPARE(list.at(0).path, QStringLiteral("/repo"));
            QCOMPARE(list.at(0).head, QStringLiteral("abc"));
            QCOMPARE(list.at(0).branch, QStringLiteral("main"));
            QCOMPARE(list.at(1).branch, QStringLiteral("feature/x"));
            QVERIFY(list.at(1).locked);
            QVERIFY(!list.at(0).locked);
            QVERIFY(list.at(2).bare);
            QVERIFY(list.at(3).detached);
            QVERIFY(list.at(3).branch.isEmpty());
        }
        QVERIFY(worktree::parseList(QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAiWorktree)
#include "tst_aiworktree.moc"
