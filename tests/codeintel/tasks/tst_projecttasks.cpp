#include "codeintel/tasks/projecttasks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace projecttasks;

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

QStringList ids(const QList<Task> &tasks)
{
    QStringList out;
    for (const Task &t : tasks)
        out << t.id;
    return out;
}

QList<Task>
readTasks(const QByteArray &json, Problem *problem = nullptr, const QString &active = {})
{
    Problem p;
    const QList<Task> tasks = parseTasksJson(
        QString::fromUtf8(json), Source::VsCode, {QStringLiteral("/proj"), active}, p);
    if (problem)
        *problem = p;
    return tasks;
}

struct Ran
{
    int exitCode = -1;
    QByteArray output;
};

Ran start(const Launch &l)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(l.workingDirectory);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &e : l.environment)
        env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
    p.setProcessEnvironment(env);
    p.start(l.program, l.arguments);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAll()};
}

} // namespace

class TestProjectTasks : public QObject
{
    Q_OBJECT

private slots:
    // Run from "make test", the outer make's settings would reach the tasks' make and change
    // what it prints ("Entering directory").
    void initTestCase()
    {
        for (const char *name : {"MAKELEVEL", "MAKEFLAGS", "MFLAGS", "MAKEOVERRIDES"})
            qunsetenv(name);
    }

    void emptyOrFileRoot()
    {
        QTemporaryDir dir;
        const Detection none = detect(QString(), QString(), 200);
        QVERIFY(none.tasks.isEmpty() && none.problems.isEmpty() && !none.truncated);
        const QString file = writeFile(dir.filePath("file"), "x");
        QVERIFY(detect(file, QString(), 200).tasks.isEmpty());
        QVERIFY(sourcePaths(QString()).isEmpty());
        const QStringList paths = sourcePaths(dir.path());
        QCOMPARE(paths.size(), 15);
        QCOMPARE(paths.first(), dir.path() + "/.vscode/tasks.json");
        QCOMPARE(paths.at(11), dir.path() + "/tests");
    }

    void commentsAndTrailingCommas()
    {
        const QByteArray clean = "{\"version\":\"2.0.0\",\"tasks\":[{\"label\":\"a\",\"command\":"
                                 "\"echo x\",\"group\":{\"kind\":\"build\"}}]}";
        const QByteArray messy = "{\n"
                                 "  // a line comment\n"
                                 "  \"version\": \"2.0.0\", /* block */\n"
                                 "  \"tasks\": [\n"
                                 "    { \"label\": \"a\", \"command\": \"echo x\", \"group\": { "
                                 "\"kind\": \"build\", }, },\n"
                                 "  ],\n"
                                 "}";
        QCOMPARE(readTasks(messy), readTasks(clean));
        QCOMPARE(readTasks(clean).size(), 1);
        QCOMPARE(stripJsonExtras("{\"u\":\"http://x/*y*/\",\"c\":\"a,}\"} // end"),
                 QStringLiteral("{\"u\":\"http://x/*y*/\",\"c\":\"a,}\"} "));
        QCOMPARE(stripJsonExtras("[1 /*/ still comment */, 2, ]"), QStringLiteral("[1  , 2 ]"));
        QCOMPARE(stripJsonExtras("[1, /* open"), QStringLiteral("[1,  "));
        QCOMPARE(stripJsonExtras("{\"a\\\"//\":1}"), QStringLiteral("{\"a\\\"//\":1}"));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("detail");
        QTest::newRow("array") << QByteArray("[1]") << "not-object"
                               << "";
        QTest::newRow("empty") << QByteArray("") << "invalid-json"
                               << "*";
        QTest::newRow("version 1") << QByteArray("{\"version\":\"1.0.0\"}") << "unsupported-version"
                                   << "1.0.0";
        QTest::newRow("number") << QByteArray("{\"version\":2}") << "unsupported-version"
                                << "2";
        QTest::newRow("null") << QByteArray("{\"version\":null}") << "unsupported-version"
                              << "";
    }

    void refusedFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, code);
        QFETCH(QString, detail);
        Problem p;
        QVERIFY(readTasks(text, &p).isEmpty());
        QCOMPARE(p.code, code);
        if (detail == QLatin1String("*"))
            QVERIFY(p.detail.contains(QLatin1String("(offset 0)")));
        else
            QCOMPARE(p.detail, detail);
    }

    void taskFileSubset()
    {
        Problem p;
        const QList<Task> tasks = readTasks(
            "{\"tasks\":[\n"
            "          {\"label\":\" plain \",\"command\":\"make all\"},\n"
            "          "
            "{\"label\":\"proc\",\"type\":\"process\",\"command\":{\"value\":\"gcc\",\"x\":1},"
            "\"args\":[\"-o\",{\"value\":\"out\"},3],\n"
            "           "
            "\"options\":{\"cwd\":\"${workspaceFolder}/build/../"
            "out\",\"env\":{\"B\":\"2\",\"A\":1}},\n"
            "           "
            "\"group\":{\"kind\":\"test\",\"isDefault\":\"yes\"},\"detail\":\"compile\"},\n"
            "          {\"label\":\"npm\",\"type\":\"npm\",\"command\":\"x\"},\n"
            "          {\"label\":\"\",\"command\":\"x\"},\n"
            "          {\"label\":\"nocmd\",\"command\":\"  \"},\n"
            "          "
            "{\"label\":\"win\",\"command\":\"old\",\"options\":{\"env\":{\"K\":\"v\"},\"cwd\":\"/"
            "a\"},\n"
            "           "
            "\"windows\":{\"command\":\"new\",\"options\":{\"cwd\":\"/w\"}},\"group\":\"run\"},\n"
            "          "
            "{\"label\":\"off\",\"command\":\"x\",\"group\":{\"kind\":\"build\",\"isDefault\":"
            "false}},\n"
            "          5\n"
            "        ]}",
            &p);
        QVERIFY(p.code.isEmpty());
        QCOMPARE(ids(tasks),
                 (QStringList{"vscode:plain", "vscode:proc", "vscode:win", "vscode:off"}));
        const Task &plain = tasks.at(0);
        QVERIFY(plain.shell);
        QCOMPARE(plain.detail, QStringLiteral("make all"));
        QVERIFY(plain.cwd.isEmpty());

        const Task &proc = tasks.at(1);
        QVERIFY(!proc.shell);
        QCOMPARE(proc.command, QStringLiteral("gcc"));
        QCOMPARE(proc.args, (QStringList{"-o", "out", ""}));
        QCOMPARE(proc.cwd, QStringLiteral("/proj/out"));
        QCOMPARE(proc.env, (QStringList{"A=", "B=2"}));
        QCOMPARE(proc.group, Group::Test);
        QVERIFY(proc.isDefault);
        QCOMPARE(proc.detail, QStringLiteral("compile"));
        QCOMPARE(commandLine(proc), QStringLiteral("gcc -o out ''"));

        const Task &win = tasks.at(2);
        QCOMPARE(win.command, QStringLiteral("new"));
        QCOMPARE(win.cwd, QStringLiteral("/w"));
        QCOMPARE(win.env, QStringList{"K=v"});
        QCOMPARE(win.group, Group::Run);
        QVERIFY(!win.isDefault);
        QVERIFY(!tasks.at(3).isDefault);
        QCOMPARE(tasks.at(3).group, Group::Build);
    }

    void variables()
    {
        const VariableContext ctx{QStringLiteral("/proj"), QStringLiteral("/proj/src/main.test.c")};
        QCOMPARE(substituteVariables("${workspaceFolder}/out", ctx), QStringLiteral("/proj/out"));
        QCOMPARE(substituteVariables("${workspaceFolderBasename}|${fileBasename}|${"
                                     "fileBasenameNoExtension}|${fileExtname}",
                                     ctx),
                 QStringLiteral("proj|main.test.c|main.test|.c"));
        QCOMPARE(substituteVariables("${relativeFile}|${fileDirname}|${pathSeparator}", ctx),
                 QStringLiteral("src/main.test.c|/proj/src|/"));
        QCOMPARE(substituteVariables("${file}", {QStringLiteral("/proj"), QString()}), QString());
        QCOMPARE(substituteVariables("${compiler} $HOME ${Workspacefolder}", ctx),
                 QStringLiteral("${compiler} $HOME ${Workspacefolder}"));
        // Environment values are never put into the task record (nor shown in its detail).
        QCOMPARE(substituteVariables("${env:PATH}", ctx), QStringLiteral("${env:PATH}"));
        QCOMPARE(substituteVariables("plain", ctx), QStringLiteral("plain"));
    }

    void shellTaskValuesAreQuoted_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("bare") << QStringLiteral("printf '%s\\n' ${file}");
        QTest::newRow("double quotes") << QStringLiteral("printf '%s\\n' \"${file}\"");
        QTest::newRow("single quotes") << QStringLiteral("printf '%s\\n' '${file}'");
    }

    void shellTaskValuesAreQuoted()
    {
        QFETCH(QString, command);
        QTemporaryDir dir;
        const QString hostile = dir.filePath("a b'c\"$(touch pwned)`touch pwned2`;$HOME.c");
        writeFile(hostile, "x");
        QJsonObject task{{"label", "show"}, {"command", command}};
        const QByteArray json
            = "{\"tasks\":[" + QJsonDocument(task).toJson(QJsonDocument::Compact) + "]}";
        Problem p;
        QList<Task> tasks
            = parseTasksJson(QString::fromUtf8(json), Source::Orvelle, {dir.path(), hostile}, p);
        QCOMPARE(tasks.size(), 1);
        tasks[0].cwd = dir.path();
        const Launch l = launchFor(tasks.first(), dir.path());
        QVERIFY(l.missingProgram.isEmpty());
        const Ran r = start(l);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.output.trimmed(), hostile.toUtf8());
        QVERIFY(!QFile::exists(dir.filePath("pwned")));
        QVERIFY(!QFile::exists(dir.filePath("pwned2")));
    }

    void environmentOnlyAtRunTime()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(".orvelle/tasks.json"),
                  "{\"tasks\":[\n"
                  "          {\"label\":\"sh\",\"command\":\"echo \\\"${env:ORV_SECRET}\\\" "
                  "${env:ORV_SECRET}\",\"args\":[\"${env:ORV_SECRET}\"],\n"
                  "           \"options\":{\"env\":{\"COPY\":\"${env:ORV_SECRET}\"}}},\n"
                  "          "
                  "{\"label\":\"proc\",\"type\":\"process\",\"command\":\"printenv\",\"args\":["
                  "\"COPY\"],\n"
                  "           "
                  "\"options\":{\"env\":{\"COPY\":\"[${env:ORV_SECRET}]\"},\"cwd\":\"sub\"}}]}");
        QDir(dir.path()).mkdir("sub");
        const Detection d = detect(dir.path(), QString(), 200);
        QCOMPARE(d.tasks.size(), 2);
        for (const Task &t : d.tasks)
            QVERIFY2(!t.detail.contains(QLatin1String("s3cr3t")), qPrintable(t.detail));
        QVERIFY(d.tasks.first().detail.contains(QLatin1String("${env:ORV_SECRET}")));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORV_SECRET", "s3cr3t $(touch pwned); x");
        const Launch sh = launchFor(d.tasks.at(0), dir.path(), env);
        Ran r = start(sh);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.output.trimmed(),
                 QByteArray(
                     "s3cr3t $(touch pwned); x s3cr3t $(touch pwned); x s3cr3t $(touch pwned); x"));
        QVERIFY(sh.environment.contains("COPY=s3cr3t $(touch pwned); x"));
        QVERIFY(!QFile::exists(dir.filePath("pwned")));

        const Launch proc = launchFor(d.tasks.at(1), dir.path(), env);
        QCOMPARE(proc.workingDirectory, dir.path() + "/sub");
        r = start(proc);
        QCOMPARE(r.output.trimmed(), QByteArray("[s3cr3t $(touch pwned); x]"));
    }

    void detectionOrderLimitsAndIds()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        writeFile(root + "/.vscode/tasks.json", "{ not json");
        writeFile(root + "/.orvelle/tasks.json",
                  "{\"tasks\":[{\"label\":\"build\",\"command\":\"a\"},{\"label\":\"build\","
                  "\"command\":\"b\"},{\"label\":\"build#2\",\"command\":\"c\"}]}");
        QDir(root).mkdir("GNUmakefile"); // a folder: skipped
        writeFile(root + "/makefile",
                  "all: app\n.PHONY: all\nCC := gcc\n\tindented: x\napp.o: app.c\nall: "
                  "more\nCFLAGS: X=1\n");
        writeFile(root + "/Makefile", "ignored:\n");
        writeFile(root + "/Cargo.toml", "");
        writeFile(root + "/pyproject.toml", "[tool.pytest.ini_options]\n");
        const Detection d = detect(root, QString(), 200);
        QCOMPARE(d.problems.size(), 1);
        QCOMPARE(d.problems.first().path, root + "/.vscode/tasks.json");
        QCOMPARE(d.problems.first().code, QStringLiteral("invalid-json"));
        QCOMPARE(ids(d.tasks),
                 (QStringList{"orvelle:build",
                              "orvelle:build#2",
                              "orvelle:build#2#2",
                              "make:all",
                              "make:app.o",
                              "cargo:build",
                              "cargo:test",
                              "cargo:run",
                              "cargo:check",
                              "python:pytest",
                              "python:build"}));
        QCOMPARE(d.tasks.at(3).group, Group::Build);
        QCOMPARE(d.tasks.at(3).cwd, root);
        QCOMPARE(d.tasks.at(9).command, QStringLiteral("python"));
        QCOMPARE(d.tasks.at(9).group, Group::Test);
    }

    void sizeLimits()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QByteArray json = "{\"scripts\":{\"build\":\"x\"}}";
        writeFile(root + "/package.json", json + QByteArray(262144 - json.size(), ' '));
        QCOMPARE(ids(detect(root, QString(), 200).tasks), QStringList{"npm:build"});
        writeFile(root + "/package.json", json + QByteArray(262145 - json.size(), ' '));
        Detection d = detect(root, QString(), 200);
        QVERIFY(d.tasks.isEmpty());
        QCOMPARE(d.problems.size(), 1);
        QCOMPARE(d.problems.first().code, QStringLiteral("too-large"));
        QFile::remove(root + "/package.json");

        const QByteArray make = "all:\n";
        writeFile(root + "/Makefile", make + QByteArray(1048576 - make.size(), '#'));
        QCOMPARE(ids(detect(root, QString(), 200).tasks), QStringList{"make:all"});
        writeFile(root + "/GNUmakefile", make + QByteArray(1048577 - make.size(), '#'));
        d = detect(root, QString(), 200);
        QVERIFY(d.tasks.isEmpty());
        QCOMPARE(d.problems.size(), 1);
        QCOMPARE(d.problems.first().path, root + "/GNUmakefile");
    }

    void capTruncates()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("package.json"),
                  "{\"scripts\":{\"a\":\"\",\"b\":\"\",\"c\":\"\",\"d\":\"\",\"e\":\"\"}}");
        writeFile(dir.filePath("Cargo.toml"), "[package]\n");
        const Detection d = detect(dir.path(), QString(), 3);
        QCOMPARE(ids(d.tasks), (QStringList{"npm:a", "npm:b", "npm:c"}));
        QVERIFY(d.truncated);
    }

    void packageScripts()
    {
        QTemporaryDir dir;
        const QByteArray json = "{\"scripts\":{\"test\":\"t\",\"build\":\"b\",\"dev\":\"d\"}}";
        writeFile(dir.filePath("yarn.lock"), "");
        Problem p;
        QList<Task> tasks = packageJsonTasks(dir.path(), QString::fromUtf8(json), p);
        QCOMPARE(ids(tasks), (QStringList{"npm:build", "npm:dev", "npm:test"}));
        QCOMPARE(tasks.first().label, QStringLiteral("yarn: build"));
        QCOMPARE(tasks.first().command, QStringLiteral("yarn"));
        QCOMPARE(tasks.first().args, (QStringList{"run", "build"}));
        QVERIFY(tasks.first().shell);
        QCOMPARE(tasks.at(1).group, Group::Run);
        QCOMPARE(tasks.at(2).group, Group::Test);
        writeFile(dir.filePath("pnpm-lock.yaml"), "");
        QCOMPARE(packageJsonTasks(dir.path(), QString::fromUtf8(json), p).first().command,
                 QStringLiteral("pnpm"));

        QVERIFY(packageJsonTasks(dir.path(), "{\"name\":\"x\"}", p).isEmpty());
        QVERIFY(p.code.isEmpty());
        QVERIFY(packageJsonTasks(dir.path(), "{", p).isEmpty());
        QCOMPARE(p.code, QStringLiteral("invalid-json"));
        QCOMPARE(groupFromName("Build"), Group::None);
    }

    void npmScriptNamesRunSafely()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("package.json"),
                  "{\"name\":\"t\",\"version\":\"1.0.0\",\"scripts\":{\"hi; touch pwned\":\"echo "
                  "npm-ran\"}}");
        const Detection d = detect(dir.path(), QString(), 200);
        QCOMPARE(d.tasks.size(), 1);
        QCOMPARE(d.tasks.first().detail, QStringLiteral("npm run 'hi; touch pwned'"));
        const Ran r = start(launchFor(d.tasks.first(), dir.path()));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.output.contains("npm-ran"), r.output.constData());
        QVERIFY(!QFile::exists(dir.filePath("pwned")));
    }

    void makeAndCmakeTasksRun()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("Makefile"), "hello:\n\t@echo make-ran\n");
        writeFile(dir.filePath("CMakeLists.txt"),
                  "cmake_minimum_required(VERSION 3.20)\nproject(t NONE)\n"
                  "add_custom_target(say ALL COMMAND ${CMAKE_COMMAND} -E echo cmake-ran)\n");
        writeFile(dir.filePath("CMakePresets.json"),
                  "{\"version\":3,\"configurePresets\":[{\"name\":\"dev\",\"binaryDir\":\"${"
                  "sourceDir}/out\","
                  "\"generator\":\"Unix "
                  "Makefiles\"}],\"buildPresets\":[{\"name\":\"dev\",\"configurePreset\":\"dev\"},"
                  "{\"name\":\"secret\",\"hidden\":true,\"configurePreset\":\"dev\"}]}");
        const Detection d = detect(dir.path(), QString(), 200);
        QCOMPARE(ids(d.tasks), (QStringList{"make:hello", "cmake:dev"}));
        QCOMPARE(d.tasks.at(1).args, (QStringList{"--build", "--preset", "dev"}));

        Ran r = start(launchFor(d.tasks.first(), dir.path()));
        QCOMPARE(r.output.trimmed(), QByteArray("make-ran"));

        QProcess configure;
        configure.setWorkingDirectory(dir.path());
        configure.start("cmake", {"--preset", "dev"});
        QVERIFY(configure.waitForFinished(60000));
        QCOMPARE(configure.exitCode(), 0);
        r = start(launchFor(d.tasks.at(1), dir.path()));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.output.contains("cmake-ran"), r.output.constData());
    }

    void cmakePresetForms()
    {
        Problem p;
        const QList<Task> tasks = cmakePresetTasks(
            "{\"configurePresets\":[{\"name\":\"c\"}],\"buildPresets\":[{\"configurePreset\":\"c\"}"
            ","
            "{\"name\":\"h\",\"hidden\":true},{\"name\":\"v\",\"hidden\":\"yes\"}]}",
            p);
        QCOMPARE(ids(tasks), QStringList{"cmake:v"});
        QCOMPARE(tasks.first().label, QStringLiteral("cmake: v"));
        QCOMPARE(tasks.first().group, Group::Build);
        QVERIFY(cmakePresetTasks("[]", p).isEmpty());
        QCOMPARE(p.code, QStringLiteral("not-object"));
    }

    void missingProgram()
    {
        Task t = makeTask(
            Source::Just, "x", "just: x", "orvelle-no-such-tool", {"x"}, false, Group::None);
        Launch l = launchFor(t, "/");
        QVERIFY(l.program.isEmpty());
        QCOMPARE(l.missingProgram, QStringLiteral("orvelle-no-such-tool"));
        t = makeTask(Source::Npm, "x", "x", "orvelle-no-such-npm", {"run", "x"}, true, Group::None);
        l = launchFor(t, "/");
        QCOMPARE(l.missingProgram, QStringLiteral("orvelle-no-such-npm"));
    }

    void justfileRecipes()
    {
        const QString text = QStringLiteral(
            "set shell := [\"bash\", \"-c\"]\nalias b := build\nexport X := \"1\"\nname := "
            "\"value\"\n"
            "_setup:\n    echo\n@deploy target:\n  echo\ntest *args='a:b':\n# comment\n[private]\n"
            "set:\n    echo set\nbuild:\nbuild:\r\n  indented:\nimport 'x.just'\n");
        QCOMPARE(justRecipes(text), (QStringList{"deploy", "test", "set", "build"}));
    }

    void commandLines()
    {
        Task t;
        t.command = "my tool";
        t.args = {"one arg", "", "plain"};
        QCOMPARE(commandLine(t), QStringLiteral("'my tool' 'one arg' '' plain"));
        t.shell = true;
        t.command = "make && echo done | tee log";
        t.args.clear();
        QCOMPARE(commandLine(t), QStringLiteral("make && echo done | tee log"));
    }
};

QTEST_GUILESS_MAIN(TestProjectTasks)
#include "tst_projecttasks.moc"
