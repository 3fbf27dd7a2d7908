#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/services/admonition.h"
#include "editors/markdown/services/callout.h"

#include <QtTest>

class TestCallout : public QObject
{
    Q_OBJECT

private slots:
    void kindOf_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("kind");
        QTest::newRow("padded") << " tip " << 1;
        QTest::newRow("mixed case") << "Tip" << 1;
        QTest::newRow("note") << "note" << 0;
        QTest::newRow("info") << "info" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("bug") << "BUG" << 5;
        QTest::newRow("quote") << "QUOTE" << 2;
        QTest::newRow("attention") << "attention" << 3;
        QTest::newRow("caution") << "caution" << 4;
    }
    void kindOf()
    {
        QFETCH(QString, word);
        QFETCH(int, kind);
        QCOMPARE(int(callout::kindOf(word)), kind);
    }

    void parseHeader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("whole");
        QTest::newRow("fold mark and title") << "[!WARNING]- Careful" << true << "WARNING"
                                             << "Careful"
                                             << "[!WARNING]- Careful";
        QTest::newRow("lower case, no title") << "[!warning]" << true << "WARNING"
                                              << ""
                                              << "[!warning]";
        QTest::newRow("title stops at the line separator")
            << QString("[!tip] One") + QChar(0x2028) + "two" << true << "TIP"
            << "One"
            << "[!tip] One";
        QTest::newRow("21 letters") << "[!ABCDEFGHIJKLMNOPQRSTU]" << false << ""
                                    << ""
                                    << "";
        QTest::newRow("digit") << "[!TIP1]" << false << ""
                               << ""
                               << "";
        QTest::newRow("not at start") << " [!TIP]" << false << ""
                                      << ""
                                      << "";
    }
    void parseHeader()
    {
        QFETCH(QString, text);
        QFETCH(bool, matched);
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(QString, whole);
        const callout::Header h = callout::parseHeader(text);
        QCOMPARE(h.matched, matched);
        QCOMPARE(h.type, type);
        QCOMPARE(h.title, title);
        QCOMPARE(h.text, whole);
    }

    void openings_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<bool>("details");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("title") << ":::tip My title" << true << false << "TIP"
                               << "My title";
        QTest::newRow("bracketed") << ":::note[Bracketed title]" << true << false << "NOTE"
                                   << "Bracketed title";
        QTest::newRow("bracket not at the end") << ":::note [x] y" << true << false << "NOTE"
                                                << "[x] y";
        QTest::newRow("closing alone") << ":::" << false << false << ""
                                       << "";
        QTest::newRow("indented") << "  :::tip" << false << false << ""
                                  << "";
        QTest::newRow("details with summary")
            << "<DETAILS open><summary> More </summary>" << true << true << ""
            << "More";
        QTest::newRow("details alone") << "<details>" << true << true << ""
                                       << "";
    }
    void openings()
    {
        QFETCH(QString, line);
        QFETCH(bool, matched);
        QFETCH(bool, details);
        QFETCH(QString, type);
        QFETCH(QString, title);
        const admonition::Opening o = admonition::parseOpening(line);
        QCOMPARE(o.matched, matched);
        QCOMPARE(o.isDetails, details);
        QCOMPARE(o.type, type);
        QCOMPARE(o.title, title);
        if (matched)
            QVERIFY(line.startsWith(o.text));
    }

    void closings()
    {
        QVERIFY(admonition::isClosing(":::"));
        QVERIFY(admonition::isClosing("  :::  "));
        QVERIFY(admonition::isClosing("</DETAILS>"));
        QVERIFY(!admonition::isClosing("::: x"));
        QVERIFY(!admonition::isClosing("::::"));
    }

    void knownTypes()
    {
        QVERIFY(admonition::isKnownType(" Note "));
        QVERIFY(admonition::isKnownType("TLDR"));
        QVERIFY(admonition::isKnownType("cite"));
        QVERIFY(!admonition::isKnownType("callout"));
        QVERIFY(!admonition::isKnownType(""));
    }

    void blockLength_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("length");
        QTest::newRow("followed by a blank line")
            << QStringList{"!!! note", "    body", "", "next"} << 0 << 2;
        QTest::newRow("blank lines inside the body")
            << QStringList{"??? tip Title", "    a", "", "\tb", "", ""} << 0 << 4;
        QTest::newRow("ends at the end of the text") << QStringList{"!!! note", "    a"} << 0 << 2;
        QTest::newRow("plus after the marks") << QStringList{"???+ x", "    a"} << 0 << 0;
        QTest::newRow("question marks") << QStringList{"?? warning", "    a"} << 0 << 2;
        QTest::newRow("no blank line after")
            << QStringList{"!!! note", "    body", "next"} << 0 << 0;
        QTest::newRow("only blank lines") << QStringList{"!!! note", "", ""} << 0 << 0;
        QTest::newRow("no blank after the marks") << QStringList{"!!!note", "    body"} << 0 << 0;
        QTest::newRow("index outside") << QStringList{"!!! note", "    body"} << 5 << 0;
        QTest::newRow("not at its index") << QStringList{"x", "!!! note", "    body"} << 1 << 2;
    }
    void blockLength()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, index);
        QFETCH(int, length);
        QCOMPARE(admonition::blockLength(lines, index), length);
    }

    void definitionMarkers_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("length");
        QTest::newRow("one space") << ": term" << 2;
        QTest::newRow("three spaces") << ":   term" << 4;
        QTest::newRow("tab") << ":\tterm" << 2;
        QTest::newRow("tab then spaces") << ":\t  term" << 4;
        QTest::newRow("no blank") << ":x" << 0;
        QTest::newRow("double colon") << "::" << 0;
        QTest::newRow("colon alone") << ":" << 0;
        QTest::newRow("indented") << " : term" << 0;
    }
    void definitionMarkers()
    {
        QFETCH(QString, line);
        QFETCH(int, length);
        QCOMPARE(mdext::definitionMarkerLength(line), length);
    }

    void taskMarkers()
    {
        bool ticked = true;
        bool upper = true;
        QString text = "[x] done";
        QVERIFY(mdext::stripTaskMarker(text, &ticked, &upper));
        QCOMPARE(text, QString("done"));
        QVERIFY(ticked);
        QVERIFY(!upper);

        text = "[X] done";
        QVERIFY(mdext::stripTaskMarker(text, &ticked, &upper));
        QVERIFY(ticked && upper);

        text = "[ ] open";
        QVERIFY(mdext::stripTaskMarker(text, &ticked, &upper));
        QCOMPARE(text, QString("open"));
        QVERIFY(!ticked && !upper);

        text = "[ ] flags optional";
        QVERIFY(mdext::stripTaskMarker(text));

        for (const QString &kept : {QString("[x]done"), QString(" [ ] a"), QString()}) {
            text = kept;
            ticked = true;
            QVERIFY(!mdext::stripTaskMarker(text, &ticked, &upper));
            QCOMPARE(text, kept);
            QVERIFY(!ticked);
        }
    }
};

QTEST_GUILESS_MAIN(TestCallout)
#include "tst_callout.moc"
