#include "app/files/scriptrun.h"
#include "codeintel/runners/scriptrunners.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return path;
}

// Runs a command as the run panel does: the program with its arguments, no shell.
QByteArray run(const scriptrun::RunCommand &c, int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!c.workingDirectory.isEmpty())
        p.setWorkingDirectory(c.workingDirectory);
    if (!c.environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &e : c.environment)
            env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
        p.setProcessEnvironment(env);
    }
    p.start(c.program, c.arguments);
    p.waitForFinished(20000);
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAll();
}

} // namespace

class TestScriptRunners : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init() { scriptrun::setRunners({}); }

    void registryLookups()
    {
        const QList<scriptrun::Runner> builtIn = scriptrun::defaultRunners();
        QCOMPARE(builtIn.first().name, QStringLiteral("Python"));
        QCOMPARE(builtIn.first().command, QStringLiteral("python \"{arquivo}\""));
        for (const scriptrun::Runner &r : builtIn) {
            QVERIFY2(!r.command.contains(QLatin1String("Bypass")), qPrintable(r.command));
            QVERIFY(r.workdir.isEmpty() && r.env.isEmpty());
        }
        QVERIFY(scriptrun::hasRunner(QStringLiteral("PY")));
        QCOMPARE(scriptrun::runnerFor(QStringLiteral("Sh"))->name, QStringLiteral("Bash"));
        QVERIFY(!scriptrun::hasRunner(QString()));
        QVERIFY(!scriptrun::hasRunner(QStringLiteral("bashrc")));
        QVERIFY(scriptrun::commandForFile(m_dir.filePath(".bashrc")).program.isEmpty());

        // First entry of a suffix wins; an empty list restores the built-in table.
        scriptrun::setRunners(
            {{"A", "py", "first {arquivo}", {}, {}}, {"B", "py", "second", {}, {}}});
        QCOMPARE(scriptrun::runnerFor("py")->name, QStringLiteral("A"));
        QVERIFY(!scriptrun::hasRunner("js"));
        scriptrun::setRunners({});
        QCOMPARE(scriptrun::runnerFor("js")->name, QStringLiteral("Node.js"));
        QCOMPARE(scriptrun::defaultRunners(), builtIn);
    }

    void placeholders()
    {
        QVERIFY(scriptrun::hasPlaceholder("x{pasta}y"));
        QVERIFY(!scriptrun::hasPlaceholder("{Arquivo}"));
        QCOMPARE(scriptrun::fillPlaceholders(
                     "{arquivo}|{file}|{pasta}|{folder}|{nome}|{name}|{NOME}", "F", "D", "N"),
                 QStringLiteral("F|F|D|D|N|N|{NOME}"));
    }

    void pythonFileWithBlankInFolderRuns()
    {
        const QString script = writeFile(m_dir.filePath("with blank/archive.tar.py"),
                                         "import sys\nprint('args', sys.argv[1:])\nprint('ok')\n");
        const scriptrun::RunCommand c = scriptrun::commandForFile(script);
        // "python" stands for python3 here.
        QVERIFY(QFileInfo(c.program).fileName().startsWith(QLatin1String("python")));
        QCOMPARE(c.arguments, QStringList{QDir::toNativeSeparators(script)});
        QVERIFY(c.workingDirectory.isEmpty());
        int code = -1;
        const QByteArray out = run(c, &code);
        QCOMPARE(code, 0);
        QVERIFY2(out.contains("ok"), out.constData());

        // The typed line quotes the path for the shell and runs the same way.
        const QString line = scriptrun::commandLineForFile(script);
        QVERIFY(line.endsWith(QStringLiteral(" '") + script + u'\''));
        QProcess sh;
        sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), line});
        QVERIFY(sh.waitForFinished(20000));
        QVERIFY(sh.readAllStandardOutput().contains("ok"));
    }

    void hostilePathsStayOneArgument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote") << QStringLiteral("it's.sh");
        QTest::newRow("substitution") << QStringLiteral("$(touch pwned).sh");
        QTest::newRow("operators") << QStringLiteral("a;b&&c|d>e.sh");
        QTest::newRow("backtick") << QStringLiteral("`touch pwned`.sh");
    }

    void hostilePathsStayOneArgument()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString script = writeFile(dir.filePath(name), "echo ran-$#\n");
        const scriptrun::RunCommand c = scriptrun::commandForFile(script);
        QVERIFY(c.program.endsWith(QLatin1String("/bash")));
        QCOMPARE(run(c).trimmed(), QByteArray("ran-0"));

        QProcess sh;
        sh.setWorkingDirectory(dir.path());
        sh.start(QStringLiteral("sh"),
                 {QStringLiteral("-c"), scriptrun::commandLineForFile(script)});
        QVERIFY(sh.waitForFinished(20000));
        QCOMPARE(sh.readAllStandardOutput().trimmed(), QByteArray("ran-0"));
        QVERIFY(!QFile::exists(dir.filePath("pwned")));
    }

    void nodeAndBashRunners()
    {
        const QString js = writeFile(m_dir.filePath("hello.js"), "console.log('node-ok')\n");
        QCOMPARE(run(scriptrun::commandForFile(js)).trimmed(), QByteArray("node-ok"));
        const QString sh = writeFile(m_dir.filePath("hello.SH"), "echo bash-ok\n");
        QCOMPARE(run(scriptrun::commandForFile(sh)).trimmed(), QByteArray("bash-ok"));
    }

    void sqliteRunnerQuotesThePath()
    {
        QTemporaryDir dir;
        const QString sql
            = writeFile(dir.filePath("it's a \"q\" \\test.sql"),
                        "create table t(a);\ninsert into t values(41+1);\nselect a from t;\n");
        const scriptrun::RunCommand c = scriptrun::commandForFile(sql);
        QVERIFY(c.program.endsWith(QLatin1String("sqlite3")));
        QCOMPARE(c.arguments.size(), 2);
        QCOMPARE(c.arguments.first(), QStringLiteral(":memory:"));
        QCOMPARE(c.arguments.at(1), QStringLiteral(".read ") + scriptrun::sqliteDotArgument(sql));
        int code = -1;
        QCOMPARE(run(c, &code).trimmed(), QByteArray("42"));
        QCOMPARE(code, 0);

        // A failing script makes sqlite3 fail.
        writeFile(sql, "select nope from nowhere;\n");
        run(c, &code);
        QVERIFY(code != 0);
    }

    void workdirAndEnvironmentTemplates()
    {
        const QString script
            = writeFile(m_dir.filePath("sub/env.sh"), "echo \"$RUNNER_DIR|$(pwd)\"\n");
        scriptrun::setRunners({{"Bash",
                                "sh",
                                "bash {arquivo}",
                                " {pasta} ",
                                "RUNNER_DIR={pasta}\n\nnot an entry\n X=1 "}});
        const scriptrun::RunCommand c = scriptrun::commandForFile(script);
        const QString folder = QDir::toNativeSeparators(m_dir.filePath("sub"));
        QCOMPARE(c.workingDirectory, folder);
        QCOMPARE(c.environment, (QStringList{"RUNNER_DIR=" + folder, "X=1"}));
        QCOMPARE(run(c).trimmed(), (folder + u'|' + QDir(folder).canonicalPath()).toUtf8());
    }

    void missingInterpreter()
    {
        scriptrun::setRunners({{"Nope", "zz", "orvelle-no-such-interpreter \"{arquivo}\"", {}, {}},
                               {"Self", "yy", "\"{arquivo}\" --flag", {}, {}},
                               {"Blank", "xx", "   ", {}, {}}});
        const QString file = m_dir.filePath("a.zz");
        QVERIFY(scriptrun::commandForFile(file) == scriptrun::RunCommand());
        QVERIFY(scriptrun::hasRunner("zz"));
        QCOMPARE(scriptrun::runnerProgramFor("zz"), QStringLiteral("orvelle-no-such-interpreter"));
        QCOMPARE(scriptrun::commandLineForFile(file), QString());

        // A template that starts with the file runs the file itself.
        const scriptrun::RunCommand self = scriptrun::commandForFile(m_dir.filePath("b.yy"));
        QCOMPARE(self.program, QDir::toNativeSeparators(m_dir.filePath("b.yy")));
        QCOMPARE(self.arguments, QStringList{"--flag"});
        QCOMPARE(scriptrun::runnerProgramFor("yy"), QString());

        QVERIFY(scriptrun::commandForFile(m_dir.filePath("c.xx")).program.isEmpty());
        QCOMPARE(scriptrun::runnerProgramFor("xx"), QString());
        QCOMPARE(scriptrun::runnerProgramFor("none"), QString());
        QVERIFY(scriptrun::commandForFile(QString()).program.isEmpty());
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("posix");
        QTest::addColumn<QString>("powershell");
        QTest::newRow("plain") << "abc-1.txt"
                               << "abc-1.txt"
                               << "abc-1.txt";
        QTest::newRow("empty") << ""
                               << "''"
                               << "''";
        QTest::newRow("blank and quote") << "a \"b\""
                                         << "'a \"b\"'"
                                         << "'a \"b\"'";
        QTest::newRow("single quote") << "it's"
                                      << "'it'\\''s'"
                                      << "'it''s'";
        QTest::newRow("dollar") << "$HOME"
                                << "'$HOME'"
                                << "'$HOME'";
    }

    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, posix);
        QFETCH(QString, powershell);
        QCOMPARE(scriptrun::quoteArgument(text, shellquote::Syntax::Posix), posix);
        QCOMPARE(scriptrun::quoteArgument(text, shellquote::Syntax::PowerShell), powershell);
    }
};

QTEST_GUILESS_MAIN(TestScriptRunners)
#include "tst_scriptrunners.moc"
