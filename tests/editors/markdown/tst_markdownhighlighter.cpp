#include "editors/markdown/editor/markdownhighlighter.h"
#include "editors/markdown/markdownhost.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

class TestMarkdownHighlighter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;

    static QList<int> states(QTextDocument &doc)
    {
        QList<int> out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            out << b.userState();
        return out;
    }
    static QTextCharFormat formatAt(QTextDocument &doc, int block, int column)
    {
        const QTextBlock b = doc.findBlockByNumber(block);
        for (const QTextLayout::FormatRange &r : b.layout()->formats()) {
            if (r.start <= column && column < r.start + r.length)
                return r.format;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
    }

    void blockStates()
    {
        QTextDocument doc("...\nkey: v\n---\n```\ncode\n~~~ anything\ntext\n---");
        MarkdownHighlighter h(&doc);
        h.rehighlight();
        QCOMPARE(states(doc), QList<int>({2, 2, 0, 1, 1, 0, 0, 0}));
        QTextDocument open("---\na: 1\nb: 2");
        MarkdownHighlighter h2(&open);
        h2.rehighlight();
        QCOMPARE(states(open), QList<int>({2, 2, 2}));
    }

    void inlineRules()
    {
        const QString line = "**a `b` c** `x**` y** #tag [[w #no]]";
        QTextDocument doc(line + "\n# **T**");
        MarkdownHighlighter h(&doc);
        h.rehighlight();
        // Bold around a whole code span stays bold; bold that starts inside one is no bold.
        QCOMPARE(formatAt(doc, 0, 2).fontWeight(), 700);
        QVERIFY(formatAt(doc, 0, int(line.indexOf("y**"))).fontWeight() != 700);
        const QTextCharFormat tag = formatAt(doc, 0, int(line.indexOf("#tag")));
        QVERIFY(tag.foreground().style() != Qt::NoBrush);
        QVERIFY(!tag.fontUnderline());
        QVERIFY(formatAt(doc, 0, int(line.indexOf("#no"))).fontUnderline());
        // A heading keeps its own format: the asterisks are neither dimmed nor bold-marked.
        const QTextCharFormat star = formatAt(doc, 1, 2);
        QCOMPARE(star.fontPointSize(), formatAt(doc, 1, 4).fontPointSize());
        QCOMPARE(star.foreground().color(), formatAt(doc, 1, 4).foreground().color());
    }

    void spellingSkipsUrlsAndShortWords()
    {
        MarkdownHost &host = MarkdownHost::instance();
        host.spellChecker = [](const QString &w) {
            return w != QLatin1String("errado") && w != QLatin1String("ab")
                   && w != QLatin1String("exemplo");
        };
        host.configureSpelling({"pt_BR"}, true);
        QTextDocument doc("errado ab www.exemplo.com $errado$");
        MarkdownHighlighter h(&doc);
        h.rehighlight();
        QCOMPARE(formatAt(doc, 0, 0).underlineStyle(), QTextCharFormat::SpellCheckUnderline);
        QVERIFY(formatAt(doc, 0, 7).underlineStyle() != QTextCharFormat::SpellCheckUnderline);
        QVERIFY(formatAt(doc, 0, 14).underlineStyle() != QTextCharFormat::SpellCheckUnderline);
        QVERIFY(formatAt(doc, 0, 28).underlineStyle() != QTextCharFormat::SpellCheckUnderline);
        host.configureSpelling({}, false);
        host.spellChecker = nullptr;
    }

    void activeBlockRehighlightsTwoBlocks()
    {
        struct Counting : MarkdownHighlighter
        {
            using MarkdownHighlighter::MarkdownHighlighter;
            QList<int> seen;
            void highlightBlock(const QString &text) override
            {
                seen << currentBlock().blockNumber();
                MarkdownHighlighter::highlightBlock(text);
            }
        };
        QTextDocument doc("a\nb\nc\nd\ne\nf\ng\nh");
        Counting h(&doc);
        h.rehighlight();
        h.setActiveBlock(3);
        h.seen.clear();
        h.setActiveBlock(7);
        QCOMPARE(h.seen, QList<int>({3, 7}));
        h.setActiveBlock(7);
        QCOMPARE(h.seen.size(), 2);
    }
};

QTEST_MAIN(TestMarkdownHighlighter)
#include "tst_markdownhighlighter.moc"
