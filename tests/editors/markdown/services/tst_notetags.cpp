#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/services/notetags.h"
#include "editors/markdown/services/pagebreak.h"

#include <QRegularExpression>
#include <QtTest>

class TestNotetags : public QObject
{
    Q_OBJECT

private slots:
    void inlineTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("line start") << "#tag" << QStringList{"tag"};
        QTest::newRow("after brackets and spaces")
            << "(#a) [#b] >#c x #d" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("inside words and entities") << "a#tag x.#tag &#35;" << QStringList{};
        QTest::newRow("attribute") << "{#sec:intro}" << QStringList{};
        QTest::newRow("brace tag") << "{#ideia}" << QStringList{"ideia"};
        QTest::newRow("digits only") << "#123" << QStringList{};
        QTest::newRow("digits and words")
            << "#2024-plano #a/b/c" << QStringList{"2024-plano", "a/b/c"};
        QTest::newRow("accents") << QString::fromUtf8("#não-lido")
                                 << QStringList{QString::fromUtf8("não-lido")};
        QTest::newRow("code span") << "see `#code` and #real" << QStringList{"real"};
        QTest::newRow("fenced code") << "```\n#inside\n```\n#after" << QStringList{"after"};
        QTest::newRow("first appearance, exact repeats once")
            << "#b #a #b #B" << QStringList{"b", "a", "B"};
    }
    void inlineTags()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, tags);
        QCOMPARE(notetags::inlineTags(text), tags);
    }

    void limits()
    {
        const QString name256(256, u'a');
        QCOMPARE(notetags::inlineTags("#" + name256), QStringList{name256});
        QVERIFY(notetags::inlineTags("#" + name256 + "a").isEmpty());
        const QString slashes31 = QStringList(QList<QString>(32, "a")).join('/');
        QCOMPARE(notetags::inlineTags("#" + slashes31), QStringList{slashes31});
        QVERIFY(notetags::inlineTags("#" + slashes31 + "/a").isEmpty());
        QVERIFY(notetags::isValid(slashes31));
        QVERIFY(!notetags::isValid(slashes31 + "/a"));
    }

    void frontMatterTags()
    {
        const QString flow = "---\ntags: [\"#a\", b, \"##c\", \"#\", \" \"]\n---\nbody";
        QCOMPARE(notetags::frontMatterTags(flow), QStringList({"a", "b", "c"}));
        const QString block = "---\ntags:\n  - x\n  - x\n---\n";
        QCOMPARE(notetags::frontMatterTags(block), QStringList({"x", "x"}));
        QVERIFY(notetags::frontMatterTags("no front matter #t").isEmpty());
    }

    void extract()
    {
        QCOMPARE(notetags::extract("---\ntags: [ideia]\n---\n#Ideia"), QStringList{"Ideia"});
        QCOMPARE(notetags::extract("#b #A"), QStringList({"A", "b"}));
        QCOMPARE(notetags::extract("---\ntags: [z, Z, m]\n---\n#Ideia #ideia"),
                 QStringList({"Ideia", "ideia", "m", "z"}));
    }

    void patternIsSharedText()
    {
        const QRegularExpression re(notetags::pattern(),
                                    QRegularExpression::UseUnicodePropertiesOption);
        QVERIFY(re.isValid());
        const QRegularExpressionMatch m = re.match("x #projeto/2024 y");
        QVERIFY(m.hasMatch());
        QCOMPARE(m.captured(1), QString("projeto/2024"));
    }

    void pageBreaks_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isBreak");
        QTest::newRow("newpage between spaces") << "  \\newpage  " << true;
        QTest::newRow("pagebreak") << "\\pagebreak" << true;
        QTest::newRow("clearpage") << "\\clearpage" << true;
        QTest::newRow("text after") << "\\newpage x" << false;
        QTest::newRow("case") << "\\NewPage" << false;
        QTest::newRow("self-closing, single quotes") << "<div style='break-before: page'/>" << true;
        QTest::newRow("upper case, end tag")
            << "<DIV style=\"page-break-after:always;\"></DIV>" << true;
        QTest::newRow("second declaration")
            << "<div style=\"page-break-after: always; color: red\"></div>" << false;
        QTest::newRow("second attribute")
            << "<div class=\"x\" style=\"page-break-after: always\"></div>" << false;
        QTest::newRow("content") << "<div style=\"page-break-after: always\">x</div>" << false;
        QTest::newRow("mixed quotes") << "<div style=\"break-after: page'></div>" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("the inserted line") << pagebreak::html() << true;
    }
    void pageBreaks()
    {
        QFETCH(QString, line);
        QFETCH(bool, isBreak);
        QCOMPARE(mdext::isPageBreak(line), isBreak);
    }

    void pageBreakLine()
    {
        QCOMPARE(pagebreak::html().size(), 44);
        QCOMPARE(pagebreak::html(), QString("<div style=\"page-break-after: always\"></div>"));
    }
};

QTEST_GUILESS_MAIN(TestNotetags)
#include "tst_notetags.moc"
