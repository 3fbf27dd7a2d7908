#include "app/text/mdtext.h"
#include "app/text/textxform.h"

#include <QtTest>

using textxform::CaseStyle;

class TestTextXform : public QObject
{
    Q_OBJECT

private slots:
    void lineFramework()
    {
        bool ended = false;
        QCOMPARE(textxform::splitLines("", &ended), QStringList{""});
        QVERIFY(!ended);
        QCOMPARE(textxform::splitLines("a\r\n\rb\n\r\n", &ended), (QStringList{"a", "", "b", ""}));
        QVERIFY(ended);
        QCOMPARE(textxform::lineBreakOf("a\nb\r\nc"), QString("\r\n"));
        QCOMPARE(textxform::lineBreakOf("a\rb"), QString("\n"));
        // mixed breaks come back as one kind
        QCOMPARE(textxform::reverseLines("a\nb\r\nc\rd"), QString("d\r\nc\r\nb\r\na"));
    }

    void sorting()
    {
        QCOMPARE(textxform::sortLines("b\r\nA\r\na\r\n", true), QString("A\r\na\r\nb\r\n"));
        QCOMPARE(textxform::sortLines("b\r\nA\r\na\r\n", false), QString("b\r\na\r\nA\r\n"));
        QCOMPARE(textxform::sortLines("c\rb\ra", true), QString("a\nb\nc"));
        QCOMPARE(textxform::sortLines("É\ne\nf", true), QString("e\nf\nÉ"));
    }

    void lineOperations()
    {
        QCOMPARE(textxform::removeDuplicateLines("a\nA\na\n"), QString("a\nA\n"));
        QCOMPARE(textxform::removeBlankLines("a\n \t\n\nb"), QString("a\nb"));
        QCOMPARE(textxform::joinLines("  first\n second \n\nthird"),
                 QString("  first second third"));
        QCOMPARE(textxform::joinLines("one line \n"), QString("one line \n"));
        QCOMPARE(textxform::joinLines("a \nb\n"), QString("a b\n"));
        QCOMPARE(textxform::trimTrailingBlanks("a \t\nb\u00a0 "), QString("a\nb\u00a0"));
        QCOMPARE(textxform::trimLeadingBlanks(" \ta\n  b"), QString("a\nb"));
        QCOMPARE(textxform::simplifyLines("  a   b \n\tc\td  "), QString("a b\nc d"));
    }

    void numbering()
    {
        textxform::NumberingOptions o;
        o.start = 9;
        o.step = 1;
        o.zeroFill = true;
        o.separator = ". ";
        QCOMPARE(textxform::numberLines("a\nb\nc", o), QString("09. a\n10. b\n11. c"));
        o.start = 1;
        o.zeroFill = false;
        QCOMPARE(textxform::numberLines("\n", o), QString("1. \n"));
        QCOMPARE(textxform::numberLines("", o), QString());
        o.step = 0;
        o.separator = ") ";
        QCOMPARE(textxform::numberLines("x\ny", o), QString("1) x\n2) y"));
        o.start = 3;
        o.step = -2;
        o.zeroFill = true;
        QCOMPARE(textxform::numberLines("x\ny\nz", o), QString("03) x\n01) y\n-1) z"));
    }

    void tabs()
    {
        QCOMPARE(textxform::tabsToSpaces("a\tb", 4), QString("a   b"));
        QCOMPARE(textxform::tabsToSpaces("a\tb", 0), QString("a   b"));
        QCOMPARE(textxform::tabsToSpaces("\tx\n1234\ty", 4), QString("    x\n1234    y"));
        QCOMPARE(textxform::leadingSpacesToTabs("      x", 4), QString("\t  x"));
        QCOMPARE(textxform::leadingSpacesToTabs(" \tx  y", 4), QString("\tx  y"));
    }

    void caseOperations()
    {
        QCOMPARE(textxform::toUpper("straße"), QString("STRASSE"));
        QCOMPARE(textxform::swapCase("aB1-ç"), QString("Ab1-Ç"));
    }

    void convertCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("out");

        QTest::newRow("snake keeps spaces")
            << "  My XMLServer  " << int(CaseStyle::Snake) << "  my_xml_server  ";
        QTest::newRow("camel") << "user_id" << int(CaseStyle::Camel) << "userId";
        QTest::newRow("camel words") << "hello world" << int(CaseStyle::Camel) << "helloWorld";
        QTest::newRow("kebab dots")
            << "fooBar.bazQux" << int(CaseStyle::Kebab) << "foo-bar.baz-qux";
        QTest::newRow("upper camel dots")
            << "foo.bar baz" << int(CaseStyle::UpperCamel) << "Foo.Bar Baz";
        QTest::newRow("leading underscore")
            << "_private_var" << int(CaseStyle::Camel) << "_privateVar";
        QTest::newRow("constant") << "loadXMLFile2x" << int(CaseStyle::Constant)
                                  << "LOAD_XML_FILE2X";
        QTest::newRow("title") << "o'neil mcdonald-smith 2nd" << int(CaseStyle::Title)
                               << "O'neil Mcdonald-Smith 2nd";
        QTest::newRow("lines kept")
            << "a b\r\n\n  \nc-d" << int(CaseStyle::Snake) << "a_b\r\n\n  \nc_d";
    }

    void convertCase()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        QTEST(textxform::convertCase(text, CaseStyle(style)), "out");
    }

    void wordParts()
    {
        QCOMPARE(textxform::splitWordParts("loadXMLFile2x"),
                 (QStringList{"load", "XML", "File2x"}));
        QCOMPARE(textxform::splitWordParts("XMLParser"), (QStringList{"XML", "Parser"}));
        QCOMPARE(textxform::splitWordParts("a1B"), (QStringList{"a1", "B"}));
        QCOMPARE(textxform::splitWordParts("version2"), QStringList{"version2"});
        QCOMPARE(textxform::splitWordParts("foo-bar_baz"), (QStringList{"foo", "bar", "baz"}));
        QCOMPARE(textxform::convertIdentifier("--", CaseStyle::Snake), QString("--"));
        QCOMPARE(textxform::capitalize(""), QString());
        QCOMPARE(textxform::capitalize("hELLO"), QString("Hello"));
    }

    void words()
    {
        int length = -1;
        QCOMPARE(textxform::wordAt("foo-bar baz", 5, &length), 0);
        QCOMPARE(length, 7);
        QCOMPARE(textxform::wordAt("foo-bar baz", 7, &length), 0);
        QCOMPARE(length, 7);
        QCOMPARE(textxform::wordAt("a  b", 2, &length), -1);
        QCOMPARE(textxform::wordAt("ab", 99, &length), 0);
        QCOMPARE(length, 2);
        QCOMPARE(textxform::wordAt("", 0, &length), -1);
        QCOMPARE(textxform::wordEnd("-ab-", 0), 0);
        QCOMPARE(textxform::wordEnd("ab-_c", 0), 2);
    }

    void markdownPrefix_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("length");
        QTest::newRow("quotes and task") << "> > - [x] item" << 10;
        QTest::newRow("ordered dot") << "1. a" << 3;
        QTest::newRow("ordered paren") << "12) a" << 4;
        QTest::newRow("heading") << "# a" << 2;
        QTest::newRow("hash text") << "#a" << 0;
        QTest::newRow("hyphen text") << "-a" << 0;
        QTest::newRow("bare task box") << "[ ] a" << 0;
        QTest::newRow("star task") << "* [X] a" << 6;
        QTest::newRow("indent") << "  text" << 2;
        QTest::newRow("arabic digit") << "\u0661. a" << 0;
    }

    void markdownPrefix()
    {
        QFETCH(QString, line);
        QTEST(mdtext::linePrefixLength(line), "length");
    }
};

QTEST_GUILESS_MAIN(TestTextXform)
#include "tst_textxform.moc"
