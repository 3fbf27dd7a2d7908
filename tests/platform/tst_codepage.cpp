#include "platform/codepage.h"

#include <QtTest>

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void fromCodePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<uint>("codePage");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << 1252u << QString();
        QTest::newRow("ANSI is windows-1252")
            << QByteArray("\x80\xE7") << 0u << QStringLiteral("€ç");
        QTest::newRow("windows-1251") << QByteArray("\xE0") << 1251u << QStringLiteral("а");
        QTest::newRow("ISO-8859-15") << QByteArray("\xA4") << 28605u << QStringLiteral("€");
        QTest::newRow("UTF-8") << QByteArray("a\xC3\xA7\xC3\xA3o") << 65001u
                               << QStringLiteral("ação");
        QTest::newRow("Shift_JIS") << QByteArray("\x82\xA0") << 932u << QStringLiteral("あ");
        QTest::newRow("unknown page") << QByteArray("abc") << 12345u << QString();
        QTest::newRow("page the converters lack") << QByteArray("abc") << 28606u << QString();
        QTest::newRow("page beyond int") << QByteArray("abc") << 0xFFFFFFFFu << QString();
    }
    void fromCodePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(uint, codePage);
        QFETCH(QString, text);
        QCOMPARE(textcodec::fromCodePage(bytes, codePage), text);
    }

    void undefinedBytesBecomeSubstitutes()
    {
        // 0x81 is undefined in windows-1252; a lone Shift_JIS lead byte is malformed. Neither
        // fails the conversion.
        const QString ansi = textcodec::fromCodePage(QByteArray("a\x81z"), 0);
        QCOMPARE(ansi.size(), 3);
        QCOMPARE(ansi.front(), QChar(u'a'));
        QCOMPARE(ansi.back(), QChar(u'z'));
        const QString sjis = textcodec::fromCodePage(QByteArray("x\x82"), 932);
        QVERIFY(!sjis.isEmpty());
        QCOMPARE(sjis.front(), QChar(u'x'));
        const QString utf8 = textcodec::fromCodePage(QByteArray("\xFF"), 65001);
        QCOMPARE(utf8, QString(QChar::ReplacementCharacter));
    }

    void zeroBytesAreKept()
    {
        const QString text = textcodec::fromCodePage(QByteArray("a\0b", 3), 1252);
        QCOMPARE(text.size(), 3);
        QCOMPARE(text.at(1), QChar(0));
        QCOMPARE(text.at(2), QChar(u'b'));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
