#include "app/text/gitblame.h"
#include "app/text/linechanges.h"

#include <QtTest>

using namespace linechanges;

class TestLineChanges : public QObject
{
    Q_OBJECT

    static QString sha(char c) { return QString(40, QLatin1Char(c)); }

private slots:
    void porcelain()
    {
        const QString text = sha('a')
                             + " 1 1 1\nauthor Ana\nauthor-time 1700000000\nsummary First\n"
                               "\tline one\n"
                             + sha('b')
                             + " 2 2 1\nauthor Bia\nauthor-time x\nsummary Second\n\tline two\n"
                             + sha('a') + " 3 3\n\tline three\n";
        const gitblame::Blame b = gitblame::parsePorcelain(text);
        QCOMPARE(b.commits.size(), 2);
        QCOMPARE(b.lineCommits, (QList<qint32>{0, 1, 0}));
        QCOMPARE(b.commitAt(2)->author, QStringLiteral("Ana"));
        QCOMPARE(b.commitAt(0)->authorTime.toSecsSinceEpoch(), 1700000000);
        QVERIFY(!b.commitAt(1)->authorTime.isValid());
        QVERIFY(!b.commitAt(-1));
        QVERIFY(!b.commitAt(3));
        QVERIFY(!b.truncated);
    }

    void porcelainRejects()
    {
        const QString bad
            = sha('A') + " 1 1 1\nauthor X\n\tx\n" + QString(39, 'a') + " 1 2 1\n\ty\n";
        const gitblame::Blame b = gitblame::parsePorcelain(bad);
        QVERIFY(b.commits.isEmpty());
        QVERIFY(b.lineCommits.isEmpty());

        const QString far = sha('c') + " 1 1 1\n\ta\n" + sha('c') + " 2 100001 1\n\tb\n";
        const gitblame::Blame t = gitblame::parsePorcelain(far);
        QVERIFY(t.truncated);
        QCOMPARE(t.lineCommits.size(), 1);

        QVERIFY(gitblame::parsePorcelain(QString::fromLatin1("\x01\x02 binary\n\t\n"))
                    .commits.isEmpty());
        QVERIFY(gitblame::isUncommittedSha(QString(40, '0')));
        QVERIFY(!gitblame::isUncommittedSha(QString()));
    }

    // The parser must read what the real git program writes.
    void realGitBlame()
    {
        QTemporaryDir dir;
        auto git = [&](const QStringList &args) {
            QProcess p;
            p.setWorkingDirectory(dir.path());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LC_ALL", "C");
            env.insert("GIT_AUTHOR_NAME", "Ana");
            env.insert("GIT_AUTHOR_EMAIL", "ana@example.org");
            env.insert("GIT_COMMITTER_NAME", "Ana");
            env.insert("GIT_COMMITTER_EMAIL", "ana@example.org");
            p.setProcessEnvironment(env);
            p.start("git", args);
            p.waitForFinished();
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        git({"init", "-q"});
        QFile f(dir.filePath("a.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("um\ndois\n");
        f.close();
        git({"add", "a.txt"});
        git({"commit", "-qm", "primeiro"});
        QVERIFY(f.open(QIODevice::Append));
        f.write("tres\n");
        f.close();
        const gitblame::Blame b = gitblame::parsePorcelain(git({"blame", "--porcelain", "a.txt"}));
        QCOMPARE(b.lineCommits.size(), 3);
        QCOMPARE(b.commitAt(0)->summary, QStringLiteral("primeiro"));
        QCOMPARE(b.commitAt(1)->author, QStringLiteral("Ana"));
        QVERIFY(gitblame::isUncommittedSha(b.commitAt(2)->sha));
    }

    void hunks_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("fields"); // newStart newCount oldStart oldCount
        QTest::newRow("modified") << "a\nb\nc"
                                  << "a\nB\nc" << int(Modified) << QList<int>{1, 1, 1, 1};
        QTest::newRow("deleted") << "a\nb\nc"
                                 << "a\nc" << int(Deleted) << QList<int>{1, 1, 1, 1};
        QTest::newRow("added") << "a"
                               << "a\nb" << int(Added) << QList<int>{1, 1, 1, 0};
    }
    void hunks()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(int, kind);
        QFETCH(QList<int>, fields);
        const Result r = compute(oldText, newText, kLineLimit, kCostLimit);
        QVERIFY(r.computed);
        QCOMPARE(r.hunks.size(), 1);
        const Hunk h = r.hunks.first();
        QCOMPARE(h.kind, kind);
        QCOMPARE((QList<int>{h.newStart, h.newCount, h.oldStart, h.oldCount}), fields);
        const GutterMarks g = gutterMarks(r);
        if (kind == Deleted) {
            QCOMPARE(g.deletedAt, QList<int>{1});
            QCOMPARE(oldTextOf(oldText, h), QStringLiteral("b"));
        }
        if (kind == Added)
            QCOMPARE(g.added, QList<int>{1});
        QVERIFY(r.hunkAt(1).has_value());
    }

    void lineEndingsOnly()
    {
        const Result r = compute("a\r\nb\r\n", "a\nb\n", kLineLimit, kCostLimit);
        QVERIFY(r.computed);
        QVERIFY(r.hunks.isEmpty());
    }

    void limits()
    {
        const QString a = QString("x\n").repeated(30000); // 30001 lines with the final empty one
        const QString b = QString("y\n").repeated(29999);
        QVERIFY(!compute(a, b, kLineLimit, kCostLimit).computed);
        const QString c = QString("x\n").repeated(29999);
        QVERIFY(compute(a.left(a.size() - 2), c, kLineLimit, kCostLimit).computed);
    }
};

QTEST_GUILESS_MAIN(TestLineChanges)
#include "tst_linechanges.moc"
