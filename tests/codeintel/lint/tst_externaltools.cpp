#include "app/files/scriptrun.h"
#include "codeintel/lint/externaltools.h"
#include "codeintel/lint/formatterrun.h"
#include "codeintel/lint/linterrun.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

Q_DECLARE_METATYPE(lint::Diagnostic)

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

FormatterRun::Result format(const scriptrun::ToolCommand &command,
                            const QString &text,
                            int timeout = 0,
                            const QString &cwd = {})
{
    FormatterRun run;
    if (timeout > 0)
        run.setTimeout(timeout);
    FormatterRun::Result result;
    bool done = false;
    QObject::connect(&run, &FormatterRun::finished, [&](const FormatterRun::Result &r) {
        result = r;
        done = true;
    });
    if (!run.start(command, text, cwd))
        return result;
    QDeadlineTimer deadline(30000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    return result;
}

LinterRun::Result lintFile(const QString &path, const QString &cwd = {}, int timeout = 0)
{
    LinterRun run;
    if (timeout > 0)
        run.setTimeout(timeout);
    LinterRun::Result result;
    bool done = false;
    QObject::connect(&run, &LinterRun::finished, [&](const LinterRun::Result &r) {
        result = r;
        done = true;
    });
    if (!run.start(scriptrun::linterCommandFor(path), cwd))
        return result;
    QDeadlineTimer deadline(30000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    return result;
}

} // namespace

class TestExternalTools : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_oldPath;

private slots:
    void initTestCase()
    {
        // The npm tools of the project, and Debian's own programs before any other copy.
        m_oldPath = qgetenv("PATH");
        const QString bin = qEnvironmentVariable("ORVELLE_SOURCE_DIR") + "/node_modules/.bin";
        qputenv("PATH",
                (bin + ":/usr/bin:/bin:" + QString::fromLocal8Bit(m_oldPath)).toLocal8Bit());
        scriptrun::refreshPathFromRegistry();
    }

    void cleanupTestCase() { qputenv("PATH", m_oldPath); }

    void init()
    {
        scriptrun::setFormatters({});
        scriptrun::setLinters({});
    }

    void registries()
    {
        QCOMPARE(scriptrun::formatterFor("PY")->name, QStringLiteral("black"));
        QCOMPARE(scriptrun::formatterFor("pyi")->command, QStringLiteral("black -q -"));
        QVERIFY(!scriptrun::formatterFor(QString()));
        QVERIFY(!scriptrun::hasFormatter("txt"));
        QCOMPARE(scriptrun::formatterNameFor("tsx"), QStringLiteral("prettier"));
        QCOMPARE(scriptrun::formatterNameFor("cs"), QStringLiteral("clang-format"));
        QCOMPARE(scriptrun::formatterNameFor("sql"), QStringLiteral("sqlformat"));
        QCOMPARE(scriptrun::formatterNameFor("nope"), QString());
        QCOMPARE(scriptrun::defaultFormatters().size(), 2 + 12 + 8 + 3);
        QCOMPARE(scriptrun::linterNameFor("bash"), QStringLiteral("shellcheck"));
        QCOMPARE(scriptrun::defaultLinters().size(), 2 + 4 + 2 + 1);

        scriptrun::setLinters({{"mine", "py", "mine {arquivo}"}});
        QVERIFY(!scriptrun::hasLinter("lua")); // the built-in list is not merged in
        QCOMPARE(scriptrun::linterNameFor("PY"), QStringLiteral("mine"));
        scriptrun::setLinters({});
        QVERIFY(scriptrun::hasLinter("lua"));
    }

    void commandsKeepPathsWhole()
    {
        const QString path = m_dir.filePath("with blank/app one.tsx");
        scriptrun::ToolCommand c = scriptrun::formatterCommandFor(path);
        QVERIFY(c.program.endsWith(QLatin1String("/prettier")));
        QCOMPARE(c.arguments, (QStringList{"--stdin-filepath", path}));

        c = scriptrun::formatterCommandFor(m_dir.filePath("with blank/x y.cpp"));
        QCOMPARE(c.arguments, QStringList{"-assume-filename=x y.cpp"});

        // Linter templates split at blanks only: quotes reach the program.
        scriptrun::setLinters({{"echo", "sh", "echo  \"{arquivo}\" {pasta}:{nome}"}});
        c = scriptrun::linterCommandFor(path.left(path.size() - 3) + "sh");
        QCOMPARE(c.arguments,
                 (QStringList{"\"" + m_dir.filePath("with blank/app one.sh") + "\"",
                              m_dir.filePath("with blank") + ":app one.sh"}));

        // A program that is not installed gives an empty command, the registry keeps it.
        scriptrun::setLinters({{"ruffx", "py", "orvelle-no-such-linter {arquivo}"}});
        QCOMPARE(scriptrun::linterCommandFor(m_dir.filePath("a.py")), scriptrun::ToolCommand());
        QVERIFY(scriptrun::hasLinter("py"));
        scriptrun::setFormatters({{"blank", "md", "   "}});
        QCOMPARE(scriptrun::formatterCommandFor("a.md"), scriptrun::ToolCommand());
        QCOMPARE(scriptrun::formatterCommandFor("a.none"), scriptrun::ToolCommand());
    }

    void parse_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lineNo");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("severity");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("ruff E") << "a.py:12:5: E501 Line too long" << 12 << 5 << 0 << "E501"
                                << "Line too long";
        QTest::newRow("ruff W") << "a.py:3:1: W291 trailing whitespace" << 3 << 1 << 1 << "W291"
                                << "trailing whitespace";
        QTest::newRow("ruff F") << "a.py:1:8: F401 os imported" << 1 << 8 << 0 << "F401"
                                << "os imported";
        QTest::newRow("gcc warning")
            << "x.sh:4:7: warning: Quote this [SC2086]" << 4 << 7 << 1 << ""
            << "Quote this [SC2086]";
        QTest::newRow("capital word") << "x.sh:4:7: WARNING: loud" << 4 << 7 << 1 << ""
                                      << "loud";
        QTest::newRow("note") << "x.sh:1:1: note: fyi" << 1 << 1 << 2 << ""
                              << "fyi";
        QTest::newRow("fatal") << "x.c:9: fatal: boom" << 9 << 0 << 0 << ""
                               << "boom";
        QTest::newRow("luacheck") << "a.lua:2:7: (W211) variable x is never accessed" << 2 << 7 << 1
                                  << ""
                                  << "(W211) variable x is never accessed";
        QTest::newRow("drive letter")
            << "C:\\src\\a.py:10:1: F401 import never read" << 10 << 1 << 0 << "F401"
            << "import never read";
        QTest::newRow("no column") << "a.py:7: error: bad" << 7 << 0 << 0 << ""
                                   << "bad";
        QTest::newRow("line zero") << "a.py:0:0: something" << 1 << 0 << 1 << ""
                                   << "something";
        QTest::newRow("carriage return") << "a.py:2:3: error: x\r" << 2 << 3 << 0 << ""
                                         << "x";
    }

    void parse()
    {
        QFETCH(QString, line);
        QList<lint::Diagnostic> d = scriptrun::parseDiagnostics(line);
        QCOMPARE(d.size(), 1);
        QFETCH(int, lineNo);
        QFETCH(int, column);
        QFETCH(int, severity);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QCOMPARE(d.first().line, lineNo);
        QCOMPARE(d.first().column, column);
        QCOMPARE(d.first().severity, severity);
        QCOMPARE(d.first().code, code);
        QCOMPARE(d.first().message, message);
    }

    void parseSkipsOtherLines()
    {
        const QList<lint::Diagnostic> d
            = scriptrun::parseDiagnostics("Found 2 errors.\n\n   context line\na.py:1:1: E1 "
                                          "one\nsummary: done\na.py:2: W2 two\n");
        QCOMPARE(d.size(), 2);
        QCOMPARE(d.at(1).line, 2);
        QCOMPARE(scriptrun::severityFromWord("Hint"), 2);
        QCOMPARE(scriptrun::severityFromWord("other"), 1);
    }

    void formattersRewriteText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("clang-format") << "a b.cpp"
                                      << "int  main( ){return 0;}"
                                      << "int main() { return 0; }";
        QTest::newRow("black") << "m.py"
                               << "x = [1,2]\n"
                               << "x = [1, 2]\n";
        QTest::newRow("prettier") << "page.ts"
                                  << "const a = {b:1}"
                                  << "const a = { b: 1 };\n";
        QTest::newRow("gofmt") << "m.go"
                               << "package main\nfunc main(){x:=1\n_=x}\n"
                               << "package main\n\nfunc main() {\n\tx := 1\n\t_ = x\n}\n";
        QTest::newRow("rustfmt") << "m.rs"
                                 << "fn main(){let x=1;}"
                                 << "fn main() {\n    let x = 1;\n}\n";
    }

    void formattersRewriteText()
    {
        QFETCH(QString, file);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const scriptrun::ToolCommand command = scriptrun::formatterCommandFor(m_dir.filePath(file));
        QVERIFY2(!command.program.isEmpty(), qPrintable(file));
        // Run in the file's folder, where no style file of this project applies.
        const FormatterRun::Result r = format(command, input, 0, m_dir.path());
        QCOMPARE(int(r.outcome), int(FormatterRun::Outcome::Formatted));
        QCOMPARE(r.text, expected);
    }

    void sqlFormatter()
    {
        // Debian's python3-sqlparse has no sqlformat script: its module does the same.
        scriptrun::setFormatters(
            {{"sqlformat", "sql", "/usr/bin/python3 -m sqlparse --reindent -"}});
        const FormatterRun::Result r
            = format(scriptrun::formatterCommandFor("q.sql"), "select a,b from t where x=1");
        QCOMPARE(int(r.outcome), int(FormatterRun::Outcome::Formatted));
        QCOMPARE(r.text, QStringLiteral("select a,\n       b\nfrom t\nwhere x=1"));
    }

    void failedFormatterKeepsTheText()
    {
        // prettier exits 2 with nothing on standard output for a syntax error.
        const FormatterRun::Result r
            = format(scriptrun::formatterCommandFor(m_dir.filePath("bad.js")), "const = ;");
        QCOMPARE(int(r.outcome), int(FormatterRun::Outcome::Failed));
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.text.isEmpty());
        QVERIFY2(r.errorText.contains(QLatin1String("SyntaxError")), qPrintable(r.errorText));

        // Exit 0 with no output for a non-empty text is no result either.
        scriptrun::setFormatters({{"silent", "txt", "bash -c true"}});
        const FormatterRun::Result silent
            = format(scriptrun::formatterCommandFor("a.txt"), "keep me");
        QCOMPARE(int(silent.outcome), int(FormatterRun::Outcome::Failed));

        // Output with a non-zero exit is not taken.
        scriptrun::setFormatters(
            {{"half", "txt", "bash -c \"echo partial; echo oops >&2; exit 1\""}});
        const FormatterRun::Result half
            = format(scriptrun::formatterCommandFor("a.txt"), "keep me");
        QCOMPARE(int(half.outcome), int(FormatterRun::Outcome::Failed));
        QCOMPARE(half.errorText, QStringLiteral("oops"));
        QVERIFY(half.text.isEmpty());
    }

    void formatterTimeoutEndsTheTree()
    {
        const QString marker = m_dir.filePath("grandchild.pid");
        scriptrun::setFormatters(
            {{"slow", "txt", "bash -c \"sleep 300 & echo $! > '" + marker + "'; wait\""}});
        const FormatterRun::Result r = format(scriptrun::formatterCommandFor("a.txt"), "x", 300);
        QCOMPARE(int(r.outcome), int(FormatterRun::Outcome::TimedOut));
        QFile f(marker);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const pid_t grandchild = pid_t(f.readAll().trimmed().toLongLong());
        QVERIFY(grandchild > 1);
        QTRY_VERIFY_WITH_TIMEOUT(::kill(grandchild, 0) != 0, 5000);
    }

    void formatterThatCannotStart()
    {
        const QString notExecutable = writeFile(m_dir.filePath("noexec"), "#!/bin/sh\n");
        QFile::setPermissions(notExecutable, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const FormatterRun::Result r = format({notExecutable, {}}, "x");
        QCOMPARE(int(r.outcome), int(FormatterRun::Outcome::FailedToStart));
        FormatterRun run;
        QVERIFY(!run.start({}, "x"));
    }

    void lintersReportDiagnostics()
    {
        const QString sh = writeFile(m_dir.filePath("dir one/s.sh"), "#!/bin/sh\necho $1\n");
        LinterRun::Result r = lintFile(sh);
        QCOMPARE(r.diagnostics.size(), 1);
        QCOMPARE(r.diagnostics.first().line, 2);
        QCOMPARE(r.diagnostics.first().column, 6);
        QCOMPARE(r.diagnostics.first().severity, 2); // shellcheck calls SC2086 a note
        QVERIFY(r.diagnostics.first().message.contains(QLatin1String("SC2086")));

        const QString lua = writeFile(m_dir.filePath("a.lua"), "local x = 1\n");
        r = lintFile(lua);
        QCOMPARE(r.diagnostics.size(), 1);
        QCOMPARE(r.diagnostics.first().line, 1);
        QCOMPARE(r.diagnostics.first().column, 7);
        QCOMPARE(r.exitCode, 1);

        const QString clean = writeFile(m_dir.filePath("clean.sh"), "#!/bin/sh\necho \"$1\"\n");
        r = lintFile(clean);
        QVERIFY(r.diagnostics.isEmpty());
        QVERIFY(r.cleanExit());
    }

    void eslintUnixFormat()
    {
        QTemporaryDir project;
        writeFile(project.filePath("eslint.config.js"),
                  "module.exports = [{ rules: { 'no-unused-vars': 'error', semi: 'error' } }];\n");
        const QString js = writeFile(project.filePath("app.js"), "const unused = 1\n");
        const LinterRun::Result r = lintFile(js, project.path());
        QCOMPARE(r.diagnostics.size(), 2);
        QCOMPARE(r.diagnostics.first().line, 1);
        // The unix format ends with a bracketed tag, so findings keep the warning level.
        QCOMPARE(r.diagnostics.first().severity, 1);
        QVERIFY(r.diagnostics.first().message.contains(QLatin1String("[Error/")));
    }

    void linterTimeout()
    {
        scriptrun::setLinters({{"slow", "sh", "sleep 300"}});
        const LinterRun::Result r = lintFile(m_dir.filePath("x.sh"), QString(), 200);
        QVERIFY(r.timedOut);
        QVERIFY(!r.cleanExit());
    }
};

QTEST_GUILESS_MAIN(TestExternalTools)
#include "tst_externaltools.moc"
