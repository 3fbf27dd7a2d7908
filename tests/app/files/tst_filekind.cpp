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
