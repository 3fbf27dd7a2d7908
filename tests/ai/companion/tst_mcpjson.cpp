#include "ai/companion/companioncli.h"
#include "ai/companion/mcpjson.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QJsonObject objectOf(const QString &path)
{
    return QJsonDocument::fromJson(contentOf(path)).object();
}

bool chattr(const QString &flag, const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("chattr"), {flag, path});
    return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

const QString kCommand = QStringLiteral("/opt/orvelle/kovra");

} // namespace

class TestMcpJson : public QObject
{
    Q_OBJECT

private slots:
    void companionBesideProgram()
    {
        QCOMPARE(companioncli::exePath(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/kovra"));
    }

    void newFile()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(mcpjson::ensure(dir.path(), kCommand, &error));
        QVERIFY(error.isEmpty());
        const QJsonObject root = objectOf(dir.filePath(".mcp.json"));
        QCOMPARE(root.keys(), QStringList{QStringLiteral("mcpServers")});
        const QJsonObject servers = root.value("mcpServers").toObject();
        QCOMPARE(servers.keys(), QStringList{QStringLiteral("orvelle")});
        const QJsonObject entry = servers.value("orvelle").toObject();
        QCOMPARE(entry.keys(), (QStringList{"args", "command"}));
        QCOMPARE(entry.value("command").toString(), kCommand);
        QCOMPARE(entry.value("args").toArray(),
                 QJsonArray::fromStringList({QStringLiteral("--mcp"), dir.path()}));
        QVERIFY(!QFile::exists(dir.filePath(".gitignore")));
    }

    void keepsOthers()
    {
        QTemporaryDir dir;
        writeRaw(dir.filePath(".mcp.json"),
                 "{\"theme\":1,\"mcpServers\":{\"git\":{\"command\":\"g\"},"
                 "\"orvelle\":{\"command\":\"old\",\"env\":{\"A\":\"1\"}}}}");
        QVERIFY(mcpjson::ensure(dir.path(), kCommand));
        const QJsonObject root = objectOf(dir.filePath(".mcp.json"));
        QCOMPARE(root.value("theme").toInt(), 1);
        const QJsonObject servers = root.value("mcpServers").toObject();
        QCOMPARE(servers.value("git").toObject().value("command").toString(), QStringLiteral("g"));
        QVERIFY(!servers.value("orvelle").toObject().contains("env"));
        QCOMPARE(servers.value("orvelle").toObject().value("command").toString(), kCommand);
    }

    void blankFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(".mcp.json");
        writeRaw(path, " \n\t");
        QVERIFY(mcpjson::ensure(dir.path(), kCommand));
        QVERIFY(objectOf(path).contains("mcpServers"));
        writeRaw(path, "  \n");
        mcpjson::remove(dir.path());
        QVERIFY(!QFile::exists(path));
    }

    void notAnObjectIsNeverChanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(".mcp.json");
        for (const QByteArray &bad : {QByteArray("[1,2]"), QByteArray("{oops")}) {
            writeRaw(path, bad);
            QString error;
            QVERIFY(!mcpjson::ensure(dir.path(), kCommand, &error, true));
            QCOMPARE(error,
                     QStringLiteral(".mcp.json existente não é JSON válido; não foi alterado."));
            QVERIFY(!mcpjson::refresh(dir.path(), kCommand));
            mcpjson::remove(dir.path());
            QCOMPARE(contentOf(path), bad);
            QVERIFY(!QFile::exists(dir.filePath(".gitignore")));
        }
    }

    // Something that is not a regular file under the name is never opened (a pipe would
    // block) and never replaced.
    void notARegularFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(".mcp.json");
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        QString error;
        QVERIFY(!mcpjson::ensure(dir.path(), kCommand, &error));
        QVERIFY(error.startsWith(QStringLiteral("Não foi possível ler ")));
        QVERIFY(!mcpjson::refresh(dir.path(), kCommand));
        mcpjson::remove(dir.path());
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
    }

    void failedWriteKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(".mcp.json");
        const QByteArray old = "{\"mcpServers\":{\"git\":{\"command\":\"g\"}}}";
        writeRaw(path, old);
        if (!chattr(QStringLiteral("+a"), path))
            QSKIP("chattr +a is not available here");
        QString error;
        const bool ok = mcpjson::ensure(dir.path(), kCommand, &error);
        chattr(QStringLiteral("-a"), path);
        QVERIFY(!ok);
        QCOMPARE(error, QStringLiteral("Não foi possível gravar %1").arg(path));
        QCOMPARE(contentOf(path), old);
    }

    void refresh()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(".mcp.json");
        // No entry: nothing to refresh, even though a file exists.
        writeRaw(path, "{\"mcpServers\":{\"git\":{\"command\":\"g\"}}}");
        QVERIFY(!mcpjson::refresh(dir.path(), kCommand));
        QVERIFY(!objectOf(path).value("mcpServers").toObject().contains("orvelle"));
        QVERIFY(!mcpjson::refresh(dir.filePath("nada"), kCommand));

        QVERIFY(mcpjson::ensure(dir.path(), kCommand));
        const QByteArray fresh = contentOf(path);
        QVERIFY(!mcpjson::refresh(dir.path(), kCommand));
        // A trailing separator or a "." segment is the same path.
        QVERIFY(!mcpjson::refresh(dir.path() + QStringLiteral("/"), kCommand));
        QVERIFY(!mcpjson::refresh(dir.path(), QStringLiteral("/opt/orvelle/./kovra")));
        QCOMPARE(contentOf(path), fresh);

        // The program moved: the entry is rewritten.
        QVERIFY(mcpjson::refresh(dir.path(), QStringLiteral("/usr/lib/orvelle/kovra")));
        QCOMPARE(objectOf(path)
                     .value("mcpServers")
                     .toObject()
                     .value("orvelle")
                     .toObject()
                     .value("command")
                     .toString(),
                 QStringLiteral("/usr/lib/orvelle/kovra"));

        // Extra arguments make it stale too.
        writeRaw(path,
                 QStringLiteral("{\"mcpServers\":{\"orvelle\":{\"command\":\"%1\",\"args\":[\"--"
                                "mcp\",\"%2\",\"-v\"]}}}")
                     .arg(kCommand, dir.path())
                     .toUtf8());
        QVERIFY(mcpjson::refresh(dir.path(), kCommand));
        QCOMPARE(objectOf(path)
                     .value("mcpServers")
                     .toObject()
                     .value("orvelle")
                     .toObject()
                     .value("args")
                     .toArray()
                     .size(),
                 2);
    }

    void gitignore_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("missing") << QByteArray() << QByteArray(".mcp.json\n");
        QTest::newRow("no final line feed")
            << QByteArray("build") << QByteArray("build\n.mcp.json\n");
        QTest::newRow("present with blanks")
            << QByteArray("a\n \t.mcp.json  \nb\n") << QByteArray("a\n \t.mcp.json  \nb\n");
        QTest::newRow("present with CR")
            << QByteArray("a\r\n.mcp.json\r\n") << QByteArray("a\r\n.mcp.json\r\n");
        QTest::newRow("other name")
            << QByteArray("x.mcp.json\n") << QByteArray("x.mcp.json\n.mcp.json\n");
    }

    void gitignore()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(".gitignore");
        if (!old.isEmpty())
            writeRaw(path, old);
        QVERIFY(mcpjson::ensure(dir.path(), kCommand, nullptr, true));
        QVERIFY(mcpjson::ensure(dir.path(), kCommand, nullptr, true));
        QCOMPARE(contentOf(path), expected);
    }

    void remove()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(".mcp.json");
        mcpjson::remove(dir.path()); // no file: nothing happens
        QVERIFY(!QFile::exists(path));

        QVERIFY(mcpjson::ensure(dir.path(), kCommand));
        mcpjson::remove(dir.path());
        QVERIFY(!QFile::exists(path));

        writeRaw(path, "{\"theme\":1,\"mcpServers\":{\"orvelle\":{\"command\":\"k\"}}}");
        mcpjson::remove(dir.path());
        QCOMPARE(objectOf(path), QJsonObject({{"theme", 1}}));

        writeRaw(path, "{\"mcpServers\":{\"orvelle\":{},\"git\":{\"command\":\"g\"}}}");
        mcpjson::remove(dir.path());
        QCOMPARE(objectOf(path).value("mcpServers").toObject().keys(), QStringList{"git"});
    }

    void pureTransformations()
    {
        bool valid = false;
        bool none = false;
        QCOMPARE(mcpjson::withoutServer("[]", "orvelle", &valid, &none), QByteArray("[]"));
        QVERIFY(!valid);
        QCOMPARE(mcpjson::withoutServer("", "orvelle", &valid, &none), QByteArray());
        QVERIFY(valid);
        QVERIFY(none);
        const QByteArray out = mcpjson::withServer("{}", "x", "c", {"a", "b"}, &valid);
        QVERIFY(valid);
        QVERIFY(out.contains('\n')); // indented
        QCOMPARE(QJsonDocument::fromJson(out)
                     .object()
                     .value("mcpServers")
                     .toObject()
                     .value("x")
                     .toObject()
                     .value("args")
                     .toArray()
                     .size(),
                 2);
    }
};

QTEST_GUILESS_MAIN(TestMcpJson)
#include "tst_mcpjson.moc"
