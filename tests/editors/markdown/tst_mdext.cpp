#include "editors/markdown/dialect/emoji.h"
#include "editors/markdown/dialect/mdext.h"

#include <QtTest>

using mdext::SpanKind;

class TestMdext : public QObject
{
    Q_OBJECT

private:
    static QString describe(const QList<mdext::Span> &spans)
    {
        QStringList out;
        for (const mdext::Span &s : spans)
            out << QStringLiteral("%1@%2:%3|%4|%5")
                       .arg(s.kind)
                       .arg(s.start)
                       .arg(s.text, s.inner, s.extra);
        return out.join(QLatin1Char(';'));
    }
    static QString span(SpanKind kind,
                        int start,
                        const QString &text,
                        const QString &inner = {},
                        const QString &extra = {})
    {
        return QStringLiteral("%1@%2:%3|%4|%5").arg(int(kind)).arg(start).arg(text, inner, extra);
    }

private slots:
    void scanSpans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code hides maths") << "`$x$`" << span(SpanKind::Code, 0, "`$x$`");
        QTest::newRow("maths") << "$x$." << span(SpanKind::Math, 0, "$x$", "x");
        QTest::newRow("maths before letter") << "$x$y"
                                             << "";
        QTest::newRow("maths space") << "$ x$"
                                     << "";
        QTest::newRow("money") << "$5 and $6"
                               << "";
        QTest::newRow("paren maths") << "\\(a+b\\)" << span(SpanKind::Math, 0, "\\(a+b\\)", "a+b");
        QTest::newRow("display is no span") << "$$x$$"
                                            << "";
        QTest::newRow("escaped dollar inside")
            << "$x\\$y$" << span(SpanKind::Math, 0, "$x\\$y$", "x\\$y");
        QTest::newRow("embed")
            << "![[pic.png|300x200]]"
            << span(SpanKind::Embed, 0, "![[pic.png|300x200]]", "pic.png", "300x200");
        QTest::newRow("wikilink") << "[[Note]]" << span(SpanKind::WikiLink, 0, "[[Note]]", "Note");
        QTest::newRow("bracket crossref")
            << "[@fig:map]" << span(SpanKind::CrossRef, 0, "[@fig:map]");
        QTest::newRow("bare crossref")
            << "see @fig:map." << span(SpanKind::CrossRef, 4, "@fig:map", "fig:map");
        QTest::newRow("bracket citation")
            << "[@silva2020, p. 4]"
            << span(SpanKind::Citation, 0, "[@silva2020, p. 4]", "@silva2020, p. 4");
        QTest::newRow("bare citation")
            << "by @silva2020," << span(SpanKind::Citation, 3, "@silva2020", "silva2020");
        QTest::newRow("at after letter") << "a@b"
                                         << "";
        QTest::newRow("strike not subscript")
            << "~~gone~~" << span(SpanKind::Strike, 0, "~~gone~~", "gone");
        QTest::newRow("subscript") << "H~2~O" << span(SpanKind::Subscript, 1, "~2~", "2");
        QTest::newRow("superscript") << "x^2^" << span(SpanKind::Superscript, 1, "^2^", "2");
        QTest::newRow("inline footnote")
            << "^[note]" << span(SpanKind::InlineFootnote, 0, "^[note]", "note");
        QTest::newRow("emoji") << ":smile:" << span(SpanKind::Emoji, 0, ":smile:", "smile");
        QTest::newRow("no upper emoji") << ":Smile:"
                                        << "";
        QTest::newRow("tag") << "#tag." << span(SpanKind::Tag, 0, "#tag");
        QTest::newRow("heading mark") << "# Title"
                                      << "";
        QTest::newRow("hash after letter") << "a#b"
                                           << "";
        QTest::newRow("template question")
            << "{{ask:  Name?  }}"
            << span(SpanKind::TemplateQuestion, 0, "{{ask:  Name?  }}", "Name?");
        QTest::newRow("embed hides its wikilink")
            << "![[Nota]]" << span(SpanKind::Embed, 0, "![[Nota]]", "Nota");
        QTest::newRow("bracket crossref before citation")
            << "[@fig:mapa]" << span(SpanKind::CrossRef, 0, "[@fig:mapa]");
        QTest::newRow("two highlights") << "==a== and ==b=="
                                        << span(SpanKind::Highlight, 0, "==a==", "a") + ";"
                                               + span(SpanKind::Highlight, 10, "==b==", "b");
    }
    void scanSpans()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(describe(mdext::scanSpans(text)), expected);
    }

    void maskKeepsOffsets()
    {
        const QString masked = mdext::maskSpans("a `|` [[x|y]] | $b$ ==c==", u'x');
        QCOMPARE(masked, QString("a xxx xxxxxxx | xxx ==c=="));
    }

    void fenceSteps()
    {
        auto steps = [](const QStringList &lines) {
            mdext::FenceState s;
            QList<int> out;
            for (const QString &l : lines)
                out << mdext::fenceStep(s, l);
            return out;
        };
        QCOMPARE(steps({"```js", "text", "~~~", "```"}), QList<int>({1, 2, 2, 3}));
        QCOMPARE(steps({"````", "```", "````"}), QList<int>({1, 2, 3}));
        QCOMPARE(steps({"~~~", "~~~ end"}), QList<int>({1, 2}));
    }

    void stripComments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inline") << "a %%b%% c"
                                << "a  c";
        QTest::newRow("code keeps") << "`%%x%%` and %%y%%"
                                    << "`%%x%%` and ";
        QTest::newRow("block") << "a\n%%\nhidden\n%%\nb"
                               << "a\nb";
        QTest::newRow("unpaired") << "a\n%%\nb"
                                  << "a\n%%\nb";
        QTest::newRow("in fence") << "```\n%%\nx %%y%%\n%%\n```"
                                  << "```\n%%\nx %%y%%\n%%\n```";
    }
    void stripComments()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(mdext::stripComments(text), expected);
    }

    void mathBlocks()
    {
        QCOMPARE(mdext::mathBlockLength({"", "$$", "x", "$$", ""}, 1), 3);
        QCOMPARE(mdext::mathBlockLength({"text", "$$", "x", "$$"}, 1), 0);
        QCOMPARE(mdext::mathBlockLength({"$$x$$"}, 0), 1);
        QCOMPARE(mdext::mathBlockLength({"$$x$$", "more"}, 0), 0);
        QCOMPARE(mdext::mathBlockLength({"  $$"}, 0), 0);
        QCOMPARE(mdext::mathBlockLength({"$$", "x"}, 0), 0);
        QCOMPARE(mdext::normalizeMathDelimiters("$$E=mc^2$$"), QString("E=mc^2"));
        QCOMPARE(mdext::normalizeMathDelimiters("\\[x\\]"), QString("x"));
        QCOMPARE(mdext::normalizeMathDelimiters("$x$"), QString("x"));
        QCOMPARE(mdext::normalizeMathDelimiters("$$"), QString(""));
        QCOMPARE(mdext::normalizeMathDelimiters("$x"), QString("$x"));
    }

    void convertMath()
    {
        QCOMPARE(mdext::convertMathToDollars("\\[ x \\]"), QString("$$ x $$"));
        QCOMPARE(mdext::convertMathToDollars("see \\(a\\)."), QString("see $a$."));
        QCOMPARE(mdext::convertMathToDollars("\\(a\\)b"), QString("\\(a\\)b"));
        QCOMPARE(mdext::convertMathToDollars("\\(a$b\\)"), QString("\\(a$b\\)"));
        QCOMPARE(mdext::convertMathToDollars("```\n\\(a\\)\n```"), QString("```\n\\(a\\)\n```"));
    }

    void footnoteNumbers()
    {
        QCOMPARE(mdext::nextFootnoteNumber("[^1] [^3]"), 2);
        QCOMPARE(mdext::nextFootnoteNumber("none"), 1);
        QCOMPARE(mdext::nextFootnoteNumber("[^0]"), 1);
    }

    void placeholders()
    {
        const QChar e(0x2E2A);
        QStringList escapes;
        QCOMPARE(mdext::protectEscapes("a\\*b\\*", &escapes),
                 QString("a") + e + "E0" + e + "b" + e + "E1" + e);
        QCOMPARE(escapes, QStringList({"\\*", "\\*"}));
        escapes.clear();
        const QString two = mdext::protectEscapes("\\*\\*x", &escapes);
        QCOMPARE(escapes, QStringList({"\\*\\*"}));
        QCOMPARE(mdext::unescapeRun(escapes[0]), QString("**"));
        QCOMPARE(mdext::restoreEscapes(two, escapes), QString("\\*\\*x"));
        escapes.clear();
        QCOMPARE(mdext::protectEscapes("\\( C:\\dir \\", &escapes), QString("\\( C:\\dir \\"));

        QStringList maths;
        escapes.clear();
        const QString m = mdext::protectInline("a $\\{a\\}$ b", &escapes, &maths);
        QCOMPARE(maths, QStringList({"$\\{a\\}$"}));
        QCOMPARE(m, QString("a ") + QChar(1) + "M0" + QChar(1) + " b");
        maths.clear();
        escapes.clear();
        mdext::protectInline("\\$5 and \\$6", &escapes, &maths);
        QVERIFY(maths.isEmpty());
        QCOMPARE(mdext::restoreMath(QString(QChar(1)) + "M7" + QChar(1) + "x", {"$a$"}),
                 QString("x"));
        QCOMPARE(mdext::restoreEscapes(QString(e) + "E3" + e, {"\\*"}), QString(e) + "E3" + e);

        QStringList labels;
        const QString fn = mdext::protectFootnoteDefinitions("   [^a]: text", &labels);
        QCOMPARE(fn, QString("   ") + QChar(4) + "0" + QChar(4) + ": text");
        QCOMPARE(labels, QStringList({"[^a]"}));
        QCOMPARE(mdext::restoreFootnoteDefinitions(fn, labels), QString("   [^a]: text"));
        labels.clear();
        QCOMPARE(mdext::protectFootnoteDefinitions("    [^a]: text", &labels),
                 QString("    [^a]: text"));
        QCOMPARE(mdext::protectFootnoteDefinitions("[^a] text", &labels), QString("[^a] text"));
    }

    void sizeSuffix()
    {
        int w = -1, h = -1;
        QCOMPARE(mdext::splitSizeSuffix("picture.png|300x200", &w, &h), QString("picture.png"));
        QCOMPARE(w, 300);
        QCOMPARE(h, 200);
        QCOMPARE(mdext::splitSizeSuffix("pic|300", &w, &h), QString("pic"));
        QCOMPARE(w, 300);
        QCOMPARE(h, 0);
        for (const QString &t : {"pic|0", "pic|x200", "pic|300X200", "a|b"}) {
            QCOMPARE(mdext::splitSizeSuffix(t, &w, &h), t);
            QCOMPARE(w, 0);
            QCOMPARE(h, 0);
        }
        QCOMPARE(mdext::headingAnchorId(12), QString("mdh-12"));
    }

    void spanPatternTable()
    {
        const QList<QRegularExpression> patterns = mdext::compileSpanPatterns();
        QCOMPARE(patterns.size(), 20);
        QCOMPARE(patterns.size(), mdext::spanRules().size());
        for (int i = 0; i < patterns.size(); ++i) {
            QVERIFY2(patterns[i].isValid(), qPrintable(patterns[i].errorString()));
            QCOMPARE(patterns[i].pattern(), QString::fromUtf8(mdext::spanRules()[i].pattern));
            QCOMPARE(patterns[i].patternOptions(), QRegularExpression::NoPatternOption);
        }
        QCOMPARE(mdext::spanRules()[19].kind, SpanKind::TemplateQuestion);
    }

    void candidateRanking()
    {
        auto candidate = [](qint64 start, qint64 length, int row) {
            mdext::SpanCandidate c;
            c.start = start;
            c.length = length;
            c.row = row;
            return c;
        };
        QVERIFY(mdext::spanCandidateBefore(candidate(1, 2, 9), candidate(2, 9, 0)));
        QVERIFY(!mdext::spanCandidateBefore(candidate(2, 9, 0), candidate(1, 2, 9)));
        QVERIFY(mdext::spanCandidateBefore(candidate(3, 2, 4), candidate(3, 9, 5)));
        QVERIFY(mdext::spanCandidateBefore(candidate(3, 9, 4), candidate(3, 2, 4)));
        QVERIFY(!mdext::spanCandidateBefore(candidate(3, 2, 4), candidate(3, 2, 4)));
    }

    void commentBlockDelimiters()
    {
        QCOMPARE(mdext::commentBlockLines({"a", "%%", "b", " %% ", "c", "%%"}), QList<int>({1, 3}));
        QCOMPARE(mdext::commentBlockLines({"```", "%%", "```", "%%", "x", "%%"}),
                 QList<int>({3, 5}));
        QCOMPARE(mdext::commentBlockLines({"%%"}), QList<int>());
    }

    void citationKeyStart_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("expected");
        QTest::newRow("after at") << "ver @sil" << 8 << 5;
        QTest::newRow("cursor inside key") << "ver @silva x" << 7 << 5;
        QTest::newRow("just typed at") << "ver @" << 5 << 5;
        QTest::newRow("at line start") << "@key" << 4 << 1;
        QTest::newRow("after bracket") << "[@a" << 3 << 2;
        QTest::newRow("after minus") << "[-@a" << 4 << 3;
        QTest::newRow("after semicolon") << "[@a;@b" << 6 << 5;
        QTest::newRow("second key") << "[@a, @b" << 7 << 6;
        QTest::newRow("cross reference") << "ver @fig:" << 9 << -1;
        QTest::newRow("section label") << "ver @sec:intro" << 14 << -1;
        QTest::newRow("letter before") << "ab@cd" << 5 << -1;
        QTest::newRow("space after key") << "@a b" << 4 << -1;
        QTest::newRow("comma after key") << "@a," << 3 << -1;
        QTest::newRow("closed bracket") << "[@a]" << 4 << -1;
        QTest::newRow("no at") << "plain" << 3 << -1;
        QTest::newRow("cursor at zero") << "@a" << 0 << -1;
        QTest::newRow("cursor past end") << "@a" << 3 << -1;
        QTest::newRow("at after cursor") << "a @b" << 1 << -1;
    }
    void citationKeyStart()
    {
        QFETCH(QString, line);
        QFETCH(int, cursor);
        QFETCH(int, expected);
        QCOMPARE(mdext::citationKeyStart(line, cursor), expected);
    }

    void altWithSize()
    {
        QCOMPARE(mdext::altWithSize("Mapa", 300, 200), QString("Mapa|300x200"));
        QCOMPARE(mdext::altWithSize("Mapa", 0, 100), QString("Mapa"));
        QCOMPARE(mdext::altWithSize("Mapa", -5, 100), QString("Mapa"));
        QCOMPARE(mdext::altWithSize("Mapa", 120, 0), QString("Mapa|120"));
        int w = 0, h = 0;
        QCOMPARE(mdext::splitSizeSuffix(mdext::altWithSize("a|b", 40, 30), &w, &h), QString("a|b"));
        QCOMPARE(w, 40);
        QCOMPARE(h, 30);
    }

    void emojiTable()
    {
        const auto &t = emoji::shortcodes();
        QCOMPARE(t.size(), 48);
        QCOMPARE(t.value("+1"), t.value("thumbsup"));
        QCOMPARE(t.value("heart"), QString::fromUtf8("\u2764\uFE0F"));
        QVERIFY(!t.contains("Smile"));
    }
};

QTEST_GUILESS_MAIN(TestMdext)
#include "tst_mdext.moc"
