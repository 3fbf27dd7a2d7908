#include "codeintel/text/exporttext.h"

#include <QtTest>

class TestExportText : public QObject
{
    Q_OBJECT

private slots:
    void replaceBraced_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("emptyConverter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("converted") << "A \\ce{h2o} B" << false << "A H2O B";
        QTest::newRow("empty answer keeps") << "A \\ce{h2o} B" << true << "A \\ce{h2o} B";
        QTest::newRow("nested braces") << "x \\ce{a{b}c} y" << false << "x A{B}C y";
        QTest::newRow("unclosed") << "x \\ce{abc" << false << "x \\ce{abc";
        QTest::newRow("prefix at end") << "x \\ce{" << false << "x \\ce{";
        QTest::newRow("two commands") << "\\ce{a} and \\ce{b}" << false << "A and B";
        QTest::newRow("second unclosed") << "\\ce{a} and \\ce{b" << false << "A and \\ce{b";
        QTest::newRow("other case untouched") << "\\CE{a}" << false << "\\CE{a}";
        QTest::newRow("no prefix") << "plain" << false << "plain";
    }

    void replaceBraced()
    {
        QFETCH(QString, text);
        QFETCH(bool, emptyConverter);
        QFETCH(QString, expected);
        QStringList seen;
        textcmd::replaceBraced(text, QStringLiteral("\\ce{"), [&](const QString &inner) {
            seen << inner;
            return emptyConverter ? QString() : inner.toUpper();
        });
        QCOMPARE(text, expected);
        if (QTest::currentDataTag() == QLatin1String("nested braces"))
            QCOMPARE(seen, QStringList{"a{b}c"});
    }

    void firstValue()
    {
        const QStringList keys{"title", "titulo"};
        QCOMPARE(docmeta::firstValue("---\ntitulo: Tese\n---\nx", keys), QStringLiteral("Tese"));
        QCOMPARE(docmeta::firstValue("---\ntitle:   \ntitulo:  Tese  \n---\n", keys),
                 QStringLiteral("Tese"));
        QCOMPARE(docmeta::firstValue("---\ntitle: A\ntitulo: B\n---\n", keys), QStringLiteral("A"));
        QVERIFY(docmeta::firstValue("---\nauthor: X\n---\n", keys).isEmpty());
        QVERIFY(docmeta::firstValue("no front matter", keys).isEmpty());
    }

    void readU32BE()
    {
        QCOMPARE(imagesniff::readU32BE(QByteArray::fromHex("000001F4"), 0), quint32(500));
        QCOMPARE(imagesniff::readU32BE(QByteArray::fromHex("FFFFFFFF"), 0), quint32(0xFFFFFFFFu));
        QCOMPARE(imagesniff::readU32BE(QByteArray::fromHex("AA00000102"), 1), quint32(258));
        // Short arrays read 0 rather than past their end.
        QCOMPARE(imagesniff::readU32BE(QByteArray::fromHex("0001"), 0), quint32(0));
        QCOMPARE(imagesniff::readU32BE(QByteArray::fromHex("00000001"), 1), quint32(0));
        QCOMPARE(imagesniff::readU32BE(QByteArray::fromHex("00000001"), -1), quint32(0));
    }

    void dedupeWarnings()
    {
        using docwrite::Warning;
        QList<Warning> list{{"image-remote-skipped", {"a"}},
                            {"image-remote-skipped", {"b"}},
                            {"image-remote-skipped", {"a"}},
                            {"image-remote-skipped", {"a", "b"}},
                            {"other", {}}};
        docwrite::dedupeWarnings(list);
        QCOMPARE(list,
                 (QList<Warning>{{"image-remote-skipped", {"a"}},
                                 {"image-remote-skipped", {"b"}},
                                 {"image-remote-skipped", {"a", "b"}},
                                 {"other", {}}}));
    }
};

QTEST_GUILESS_MAIN(TestExportText)
#include "tst_exporttext.moc"
