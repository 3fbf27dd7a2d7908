#include "git/nested/gitnested.h"
#include "support/fixturefiles.h"

#include <QProcess>
#include <QtTest>

// The ignore lines the program writes and the background git questions, on real
// repositories made in a temporary folder.
class TestGitNested : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    static bool git(const QString &folder, const QStringList &arguments)
    {
        QProcess p;
        p.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "C");
        p.setProcessEnvironment(env);
        p.start("git", arguments);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit
               && p.exitCode() == 0;
    }
    QString makeRepo()
    {
        const QString root = m_tmp.filePath(QString("repo%1").arg(++m_counter));
        QDir().mkpath(root + "/docs");
        if (!git(root, {"init", "-q"}))
            return {};
        return root;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        if (QStandardPaths::findExecutable("git").isEmpty())
            QSKIP("git is not installed");
    }

    void ignoreLineEscapesPatternCharacters_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << "sub/repo" << QByteArray("/sub/repo");
        QTest::newRow("bracket") << "docs/[old]" << QByteArray("/docs/\\[old]");
        QTest::newRow("hash") << "notes/a#1" << QByteArray("/notes/a\\#1");
        QTest::newRow("bang star question") << "!a*b?" << QByteArray("/\\!a\\*b\\?");
        QTest::newRow("backslash") << "a\\b" << QByteArray("/a\\\\b");
        QTest::newRow("trailing space") << "a b " << QByteArray("/a b\\ ");
        QTest::newRow("utf8") << "ação.md" << QByteArray("/ação.md");
    }
    void ignoreLineEscapesPatternCharacters()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, line);
        QCOMPARE(gitnested::ignoreLine(path), line);
    }

    void appendAddsMissingLinesOnly()
    {
        const QString folder = m_tmp.filePath("append");
        QDir().mkpath(folder);
        const QString file = folder + "/.gitignore";
        QVERIFY(fixture::write(file, "build\r\n/notas/rascunho.md\r\nlast"));
        QVERIFY(gitnested::appendToGitignore(folder, {"notas/rascunho.md", "novo.txt"}));
        QCOMPARE(fixture::read(file),
                 QByteArray("build\r\n/notas/rascunho.md\r\nlast\n/novo.txt\n"));
        // Nothing new: the file stays as it is.
        QVERIFY(gitnested::appendToGitignore(folder, {"novo.txt"}));
        QCOMPARE(fixture::read(file),
                 QByteArray("build\r\n/notas/rascunho.md\r\nlast\n/novo.txt\n"));
        // A missing file is created.
        const QString other = m_tmp.filePath("append2");
        QDir().mkpath(other);
        QVERIFY(gitnested::appendToGitignore(other, {"a.txt"}));
        QCOMPARE(fixture::read(other + "/.gitignore"), QByteArray("/a.txt\n"));
        QVERIFY(!gitnested::appendToGitignore(other, {}));
    }

    void removeTakesOnlyTheOwnLine()
    {
        const QString folder = m_tmp.filePath("remove");
        QDir().mkpath(folder);
        const QString file = folder + "/.gitignore";
        QVERIFY(fixture::write(file, "keep\r\n/a.txt\r\n*.log\n/a.txt\n"));
        bool changed = false;
        QVERIFY(gitnested::removeFromGitignore(folder, "a.txt", &changed));
        QVERIFY(changed);
        QCOMPARE(fixture::read(file), QByteArray("keep\r\n*.log\n"));
        QVERIFY(gitnested::removeFromGitignore(folder, "b.txt", &changed));
        QVERIFY(!changed);
        QCOMPARE(fixture::read(file), QByteArray("keep\r\n*.log\n"));
        // No file: nothing to remove.
        QVERIFY(gitnested::removeFromGitignore(m_tmp.filePath("none"), "a", &changed));
        QVERIFY(!changed);
    }

    void relativePathsLeaveOutTheRootAndGit_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("leftOut");
        QTest::newRow("file") << "/r/docs/a.md"
                              << "docs/a.md" << false;
        QTest::newRow("root") << "/r"
                              << "." << true;
        QTest::newRow("git") << "/r/.git"
                             << ".git" << true;
        QTest::newRow("inside git") << "/r/.git/config"
                                    << ".git/config" << true;
        QTest::newRow("gitignore") << "/r/.gitignore"
                                   << ".gitignore" << false;
        QTest::newRow("outside") << "/other/a.md"
                                 << "" << true;
    }
    void relativePathsLeaveOutTheRootAndGit()
    {
        QFETCH(QString, path);
        QFETCH(QString, relative);
        QFETCH(bool, leftOut);
        const QString rel = gitnested::relativePath("/r", path);
        QCOMPARE(rel, relative);
        QCOMPARE(gitnested::isOutsideRequest(rel), leftOut);
    }

    void parseDropsReincludedPaths()
    {
        QByteArray out;
        for (const char *field :
             {".gitignore", "2", "*.log", "a.log", ".gitignore", "3", "!keep.log", "keep.log"}) {
            out += field;
            out += '\0';
        }
        const QList<gitnested::IgnoreHit> hits = gitnested::parseCheckIgnore(out);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.at(0).path, QString("a.log"));
        QCOMPARE(hits.at(0).line, 2);
        QCOMPARE(hits.at(0).pattern, QString("*.log"));
        QCOMPARE(hits.at(0).source, QString(".gitignore"));
    }

    void checkIgnoreAnswersWithHits()
    {
        const QString root = makeRepo();
        QVERIFY(!root.isEmpty());
        QVERIFY(fixture::write(root + "/.gitignore", "*.log\n!keep.log\n/docs/segredo.md\n"));
        QObject context;
        bool called = false;
        bool ok = false;
        QList<gitnested::IgnoreHit> hits;
        gitnested::checkIgnoreAsync(root,
                                    {"a.log", "keep.log", "docs/segredo.md", "docs/a.md"},
                                    &context,
                                    [&](bool k, const QList<gitnested::IgnoreHit> &h) {
                                        called = true;
                                        ok = k;
                                        hits = h;
                                    });
        QTRY_VERIFY(called);
        QVERIFY(ok);
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits.at(0).path, QString("a.log"));
        QCOMPARE(hits.at(1).path, QString("docs/segredo.md"));
        QCOMPARE(hits.at(1).line, 3);

        // Nothing ignored: exit code 1 is still an answer.
        called = false;
        gitnested::checkIgnoreAsync(root, {"docs/a.md"}, &context, [&](bool k, const auto &h) {
            called = true;
            ok = k;
            hits = h;
        });
        QTRY_VERIFY(called);
        QVERIFY(ok);
        QVERIFY(hits.isEmpty());
    }

    void checkIgnoreOutsideARepositoryFails()
    {
        const QString folder = m_tmp.filePath("plain");
        QDir().mkpath(folder);
        QObject context;
        bool called = false;
        bool ok = true;
        gitnested::checkIgnoreAsync(folder, {"a.txt"}, &context, [&](bool k, const auto &) {
            called = true;
            ok = k;
        });
        QTRY_VERIFY(called);
        QVERIFY(!ok);
    }

    void answersStopWithTheirContext()
    {
        const QString root = makeRepo();
        bool called = false;
        {
            QObject context;
            gitnested::checkIgnoreAsync(
                root, {"a"}, &context, [&](bool, const auto &) { called = true; });
        }
        QTest::qWait(500);
        QVERIFY(!called);
    }

    void trackedMatchesFoldersByPrefix()
    {
        const QString root = makeRepo();
        QVERIFY(fixture::write(root + "/docs/x.md", "x\n"));
        QVERIFY(fixture::write(root + "/solto.md", "s\n"));
        QVERIFY(git(root, {"add", "docs/x.md"}));
        QObject context;
        bool called = false;
        QStringList tracked;
        gitnested::trackedAsync(root,
                                {"docs", "doc", "solto.md", "docs/x.md"},
                                &context,
                                [&](bool ok, const QStringList &t) {
                                    called = ok;
                                    tracked = t;
                                });
        QTRY_VERIFY(called);
        QCOMPARE(tracked, QStringList({"docs", "docs/x.md"}));
    }
};

QTEST_MAIN(TestGitNested)
#include "tst_gitnested.moc"
