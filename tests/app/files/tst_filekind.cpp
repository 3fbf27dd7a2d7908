#include "app/files/filekind.h"

#include <QtTest>

class TestFileKind : public QObject
{
    Q_OBJECT

    static QString write(const QTemporaryDir &d, const QString &name, const QByteArray &bytes)
    {
        const QString p = d.filePath(name);
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return p;
    }

private slots:
    void suffixes()
    {
        QVERIFY(filekind::isAudioSuffix("MP3"));
        QVERIFY(!filekind::isAudioSuffix("ogg"));
        QVERIFY(filekind::isNonTextSuffix("ogg"));
        QVERIFY(filekind::isNonTextSuffix("A"));
        QVERIFY(!filekind::isNonTextSuffix("txt"));
        QVERIFY(!filekind::isExecutableSuffix("dll"));
        QVERIFY(!filekind::isMarkdownFile("/a/x.md.txt"));
        QVERIFY(filekind::isGraphPath("orvelle://graph"));
        QVERIFY(!filekind::isGraphPath("Orvelle://graph"));
        QVERIFY(filekind::isEncryptedNote("/a/b.ZUSM"));
    }

    void binary()
    {
        QTemporaryDir d;
        QVERIFY(filekind::isBinaryFile(write(d, "x.dll", "text")));
        QVERIFY(!filekind::isBinaryFile(d.filePath("missing.xyz")));
        QByteArray late(8192, 'a');
        late.append('\0');
        QVERIFY(!filekind::isBinaryFile(write(d, "late.xyz", late)));
        QVERIFY(filekind::isBinaryFile(write(d, "early.xyz", QByteArray("ab\0c", 4))));
    }

    // Every question of what a file is has its answer here; the window asks nowhere else.
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("textLike");
        QTest::addColumn<bool>("markdown");
        QTest::addColumn<bool>("runnable");
        QTest::addColumn<bool>("plainText");
        QTest::newRow("text") << "a.txt" << QByteArray("um\n") << true << false << false << true;
        QTest::newRow("note") << "a.md" << QByteArray("# A\n") << true << true << false << false;
        QTest::newRow("html") << "a.HTM" << QByteArray("<p>") << true << false << false << false;
        QTest::newRow("sql") << "a.sql" << QByteArray("select 1") << true << false << false
                             << false;
        QTest::newRow("connection") << "a.zuc" << QByteArray("{}") << true << false << false
                                    << false;
        QTest::newRow("script") << "a.py" << QByteArray("print(1)") << true << false << true
                                << true;
        QTest::newRow("script with NUL") << "b.py" << QByteArray("x\0y", 3) << false << false
                                         << true << false;
        QTest::newRow("picture") << "a.PNG" << QByteArray("png") << false << false << false
                                 << false;
        QTest::newRow("pdf") << "a.pdf" << QByteArray("%PDF") << false << false << false << false;
        QTest::newRow("program") << "a.exe" << QByteArray("MZ") << false << false << false
                                 << false;
        QTest::newRow("too large") << "big.log" << QByteArray(1048577, 'a') << false << false
                                   << false << false;
        QTest::newRow("just fits") << "fits.log" << QByteArray(1048576, 'a') << true << false
                                   << false << true;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir d;
        const QString path = write(d, name, bytes);
        const filekind::Kind kind = filekind::classify(path);
        QTEST(kind.textLike, "textLike");
        QTEST(kind.markdown, "markdown");
        QTEST(kind.runnable, "runnable");
        QTEST(kind.plainText, "plainText");
        QCOMPARE(filekind::isTextLike(path), kind.textLike);
        QCOMPARE(filekind::hasRunner(path), kind.runnable);
    }

    void viewerKinds()
    {
        QVERIFY(filekind::isImageSuffix("jxl"));
        QVERIFY(!filekind::isImageSuffix("txt"));
        QVERIFY(filekind::isDocumentSuffix("epub"));
        QVERIFY(!filekind::isDocumentSuffix("md"));
        for (const char *name : {"a.zip", "a.tar.gz", "A.TGZ", "disk.iso", "x.7z"})
            QVERIFY2(filekind::isArchive(QLatin1String(name)), name);
        QVERIFY(!filekind::isArchive("a.gz.txt"));
        QCOMPARE(filekind::suffixOf("/a/b.Tar.GZ"), QStringLiteral("gz"));
        QCOMPARE(filekind::suffixOf("/a.d/b"), QString());
        for (const char *name : {"c.ZUC", "n.zusm", "s.zus", "b.zut"})
            QVERIFY2(filekind::needsWorkspace(QLatin1String(name)), name);
        QVERIFY(!filekind::needsWorkspace("a.md"));
    }

    void tabular_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("tabular");
        QTest::newRow("commas") << QByteArray("a,b\nc,d\n") << true;
        QTest::newRow("uneven") << QByteArray("a,b\nc,d,e\n") << false;
        QTest::newRow("single") << QByteArray("a,b\n") << false;
        QTest::newRow("json lines") << QByteArray("{\"a\":1}\n{\"a\":2}\n") << true;
        QTest::newRow("tabs win") << QByteArray("a,b\tc\nd\te,,f\n") << true;
    }
    void tabular()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, tabular);
        QTemporaryDir d;
        QCOMPARE(filekind::looksTabular(write(d, "t.txt", bytes)), tabular);
    }

    void legacy()
    {
        QCOMPARE(filekind::legacyPath("/a/b.ZUSM"), QStringLiteral("/a/b.zue"));
        QCOMPARE(filekind::legacyPath("/a/b.zus"), QStringLiteral("/a/b.zus"));
        QTemporaryDir d;
        const QString old = write(d, "c.zush", "old");
        const QString neu = write(d, "c.zus", "new");
        QCOMPARE(filekind::upgradeLegacyFile(old), neu);
        QVERIFY(QFileInfo::exists(old));
        QFile::remove(neu);
        QCOMPARE(filekind::upgradeLegacyFile(old), neu);
        QVERIFY(!QFileInfo::exists(old));
    }
};

QTEST_GUILESS_MAIN(TestFileKind)
#include "tst_filekind.moc"
