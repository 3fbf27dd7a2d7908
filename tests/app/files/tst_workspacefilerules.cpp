#include "app/files/workspacefilerules.h"

#include <QtTest>

using namespace workspacefiles;

class TestWorkspaceFileRules : public QObject
{
    Q_OBJECT

private slots:
    void skippedPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("node_modules") << "node_modules/x.js" << true;
        QTest::newRow("orvelle state") << "a/.orvelle/state.json" << true;
        QTest::newRow("case matters") << "Node_Modules/x.js" << false;
        QTest::newRow("office owner") << "notes/~$report.docx" << true;
        QTest::newRow("thumbs") << "Thumbs.db" << true;
        QTest::newRow("THUMBS") << "THUMBS.DB" << true;
        QTest::newRow(".git itself") << "notes/.git" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("folder itself") << "src/node_modules" << false;
        QTest::newRow("plain") << "notes/a.md" << false;
        QTest::newRow("lock") << ".~lock.a.odt#" << true;
    }
    void skippedPaths()
    {
        QFETCH(QString, path);
        QFETCH(bool, skipped);
        QCOMPARE(isInSkippedFolder(path), skipped);
    }

    void secretFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("secret");
        QTest::newRow(".ENV.Local") << ".ENV.Local" << true;
        QTest::newRow(".env.example") << ".env.example" << false;
        QTest::newRow(".Env.Sample") << ".Env.Sample" << false;
        QTest::newRow(".env.examples") << ".env.examples" << true;
        QTest::newRow("private env") << "app.private.env.json" << true;
        QTest::newRow("public key") << "id_rsa.pub" << false;
        QTest::newRow("key") << "id_ed25519" << true;
        QTest::newRow(".env") << ".env" << true;
    }
    void secretFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, secret);
        QCOMPARE(isSecretFile(name), secret);
    }

    // The pathspecs must exclude exactly the secret files: ask git itself.
    void secretPathspecsMatchGit()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty())
            QSKIP("git not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList names = {".env",
                                   ".env.local",
                                   ".ENV.Local",
                                   ".env.example",
                                   ".env.examples",
                                   ".env.sample",
                                   ".env.e",
                                   ".env.templat",
                                   ".env.",
                                   "a.private.env.json",
                                   "id_rsa",
                                   "id_rsa.pub",
                                   "notes.md",
                                   ".environment"};
        QDir(dir.path()).mkpath(QStringLiteral("sub"));
        for (const QString &n : names) {
            QFile f(dir.filePath(QStringLiteral("sub/") + n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        auto git = [&](const QStringList &args, QString *out) {
            QProcess p;
            p.setWorkingDirectory(dir.path());
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("git"), args);
            p.waitForFinished();
            if (out)
                *out = QString::fromUtf8(p.readAllStandardOutput());
            return p.exitCode() == 0;
        };
        QVERIFY(git({"init", "-q"}, nullptr));
        QString listed;
        QVERIFY(git(QStringList{"ls-files", "--others", "--", "."} + secretExcludePathspecs(),
                    &listed));
        const QStringList kept = listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &n : names) {
            const bool shown = kept.contains(QStringLiteral("sub/") + n);
            QVERIFY2(shown != isSecretFile(n), qPrintable(n));
        }
    }

    void cloudDrives_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("roots");
        QTest::addColumn<int>("kind");
        QTest::newRow("business onedrive")
            << "C:/Users/x/OneDrive - Acme/notes" << QStringList() << 1;
        QTest::newRow("dropbox") << "C:/Users/x/Dropbox (Personal)/notes" << QStringList() << 2;
        QTest::newRow("meu drive") << "G:/Meu Drive/notes" << QStringList() << 3;
        QTest::newRow("icloud") << "/Users/x/Library/Mobile Documents/com~apple~CloudDocs/n"
                                << QStringList() << 4;
        QTest::newRow("none") << "C:/Users/x/Documents" << QStringList() << 0;
        QTest::newRow("root var") << "/home/x/Nuvem/a/b.md" << QStringList{"/home/x/Nuvem"} << 1;
        QTest::newRow("root prefix only")
            << "/home/x/Nuvem2/a" << QStringList{"/home/x/Nuvem"} << 0;
    }
    void cloudDrives()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, roots);
        QFETCH(int, kind);
        QCOMPARE(cloudDriveKind(path, roots), kind);
    }

    void conflictNames()
    {
        QCOMPARE(numberedName(QStringLiteral("/x/a.tar.gz"), QStringLiteral("2")),
                 QStringLiteral("a.tar (2).gz"));
        QCOMPARE(numberedName(QStringLiteral("LEIAME"), QStringLiteral("0a1b2c3d")),
                 QStringLiteral("LEIAME (0a1b2c3d)"));
        QCOMPARE(parseConflictName(QStringLiteral("Notas (0a1b2c3d).md")),
                 QStringLiteral("Notas.md"));
        QCOMPARE(parseConflictName(QStringLiteral("Notas (0a1b2c3d 2).md")),
                 QStringLiteral("Notas.md"));
        QCOMPARE(parseConflictName(QStringLiteral("Notas (0A1B2C3D).md")), QString());
        QCOMPARE(parseConflictName(QStringLiteral("LEIAME (0a1b2c3d)")), QStringLiteral("LEIAME"));
    }

    void pathComponents_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code");
        QTest::newRow("question") << "a/b?.md" << 1;
        QTest::newRow("aux") << "a/aux.txt" << 2;
        QTest::newRow("trailing dot") << "a/name./x" << 3;
        QTest::newRow("fine") << "a/b/c.md" << 0;
        QTest::newRow("nul blank") << "nul .md" << 2;
        QTest::newRow("superscript") << QString::fromUtf8("LPT\u00b9") << 2;
        QTest::newRow("com0") << "com0" << 0;
        QTest::newRow("console") << "console" << 0;
    }
    void pathComponents()
    {
        QFETCH(QString, path);
        QFETCH(int, code);
        QCOMPARE(checkPathComponents(path), code);
    }

    void sizeLimits()
    {
        QCOMPARE(sizeLimitClass(52428800), 0);
        QCOMPARE(sizeLimitClass(52428801), 1);
        QCOMPARE(sizeLimitClass(104857600), 1);
        QCOMPARE(sizeLimitClass(104857601), 2);

        const QString err = QStringLiteral(
            "remote: error: File big.bin is 120.00 MB; this exceeds GitHub's file size limit\n"
            "remote: error: File big.bin is 120.00 MB; this exceeds GitHub's file size limit\n"
            "remote: error: File x/y.zip is 200 MB; this exceeds GitHub's file size limit\n"
            "remote: error: GH001: Large files detected.");
        const SizeLimitError e = parseSizeLimitError(err);
        QVERIFY(e.matched);
        QCOMPARE(e.files, (QStringList{"big.bin", "x/y.zip"}));
        QVERIFY(!parseSizeLimitError(QStringLiteral("rejected: non-fast-forward")).matched);
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceFileRules)
#include "tst_workspacefilerules.moc"
