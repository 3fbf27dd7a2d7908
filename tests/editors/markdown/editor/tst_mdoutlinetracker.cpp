#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/editor/mdoutlinetracker.h"
#include "editors/markdown/mdoutline.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

QString rawOf(const QTextDocument &doc)
{
    QString text = doc.toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QString describe(const QList<mdoutline::Heading> &outline)
{
    QStringList parts;
    for (const mdoutline::Heading &h : outline)
        parts << QStringLiteral("%1:%2:%3").arg(h.line).arg(h.level).arg(h.title);
    return parts.join(QLatin1String(" | "));
}

// Replaces `removed` characters at line:column with the text ("$" column = line end).
void edit(QTextDocument &doc, int line, int column, int removed, const QString &text)
{
    const QTextBlock block = doc.findBlockByNumber(line);
    QTextCursor cursor(&doc);
    cursor.setPosition(block.position() + (column < 0 ? block.length() - 1 : column));
    cursor.setPosition(qMin(cursor.position() + removed, doc.characterCount() - 1),
                       QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

const QString kNote = QStringLiteral("---\n"
                                     "title: x\n"
                                     "---\n"
                                     "# One\n"
                                     "text\n"
                                     "\n"
                                     "Setext\n"
                                     "======\n"
                                     "- item\n"
                                     "## Two ##\n"
                                     "```\n"
                                     "# not a heading\n"
                                     "```\n"
                                     "> ### Quoted\n"
                                     "para\n"
                                     "---\n"
                                     "~~~~\n"
                                     "# fenced\n"
                                     "~~~~\n"
                                     "#### Four\n"
                                     "| a | b |\n"
                                     "last\n");

} // namespace

// The outline followed across edits matches a full scan of the text after each of them.
class TestMdOutlineTracker : public QObject
{
    Q_OBJECT

private slots:
    void followsEdits_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("text");

        QTest::newRow("enter at a line end") << 4 << -1 << 0 << QStringLiteral("\n");
        QTest::newRow("enter inside a heading") << 3 << 3 << 0 << QStringLiteral("\n");
        QTest::newRow("type a hash") << 4 << 0 << 0 << QStringLiteral("# ");
        QTest::newRow("delete a hash") << 3 << 0 << 1 << QString();
        QTest::newRow("remove a line") << 4 << 0 << 5 << QString();
        QTest::newRow("setext underline typed") << 4 << -1 << 0 << QStringLiteral("\n---");
        QTest::newRow("setext underline removed") << 7 << 0 << 7 << QString();
        QTest::newRow("setext title emptied") << 6 << 0 << 6 << QString();
        QTest::newRow("open a fence far above") << 4 << -1 << 0 << QStringLiteral("\n```");
        QTest::newRow("close a fence") << 10 << 0 << 3 << QString();
        QTest::newRow("change a fence's character") << 16 << 0 << 1 << QStringLiteral("`");
        QTest::newRow("paste many lines")
            << 5 << 0 << 0 << QStringLiteral("# A\nB\n===\n```\n# C\n```\n## D\n");
        QTest::newRow("delete across headings") << 5 << 0 << 60 << QString();
        QTest::newRow("break the front matter") << 0 << 0 << 1 << QString();
        QTest::newRow("close the front matter early") << 1 << 0 << 0 << QStringLiteral("...\n");
        QTest::newRow("edit the front matter") << 1 << 0 << 0 << QStringLiteral("a: b\n");
        QTest::newRow("type at the end") << 21 << -1 << 0 << QStringLiteral("\n# End");
        QTest::newRow("join the last lines") << 20 << -1 << 1 << QString();
        QTest::newRow("replace everything") << 0 << 0 << 10000 << QStringLiteral("# Only\n");
    }

    void followsEdits()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, removed);
        QFETCH(QString, text);
        QTextDocument doc;
        doc.setPlainText(kNote);
        MdOutlineTracker tracker(&doc);
        QCOMPARE(describe(tracker.headings()), describe(mdoutline::headings(rawOf(doc))));
        edit(doc, line, column, removed, text);
        QCOMPARE(describe(tracker.headings()), describe(mdoutline::headings(rawOf(doc))));
        doc.undo();
        QCOMPARE(describe(tracker.headings()), describe(mdoutline::headings(rawOf(doc))));
        doc.redo();
        QCOMPARE(describe(tracker.headings()), describe(mdoutline::headings(rawOf(doc))));
    }

    // Random edits, several between two reads, as typing between two repaints.
    void followsRandomEdits()
    {
        const QStringList pieces = {QStringLiteral("\n"),
                                    QStringLiteral("#"),
                                    QStringLiteral("# "),
                                    QStringLiteral("```"),
                                    QStringLiteral("~~~\n"),
                                    QStringLiteral("==="),
                                    QStringLiteral("---\n"),
                                    QStringLiteral("- "),
                                    QStringLiteral("> "),
                                    QStringLiteral("word "),
                                    QStringLiteral("\n## H\n"),
                                    QStringLiteral("Title\n---\n")};
        QRandomGenerator random(4242);
        QTextDocument doc;
        doc.setPlainText(kNote + kNote);
        MdOutlineTracker tracker(&doc);
        tracker.headings();
        for (int round = 0; round < 400; ++round) {
            const int edits = 1 + int(random.bounded(3));
            for (int k = 0; k < edits; ++k) {
                const int action = int(random.bounded(10));
                if (action == 0 && doc.isUndoAvailable()) {
                    doc.undo();
                    continue;
                }
                if (action == 1 && doc.isRedoAvailable()) {
                    doc.redo();
                    continue;
                }
                const int line = int(random.bounded(doc.blockCount()));
                const int length = doc.findBlockByNumber(line).length() - 1;
                const int column = int(random.bounded(length + 1));
                const int removed = action < 4 ? int(random.bounded(12)) : 0;
                edit(doc, line, column, removed, pieces[random.bounded(pieces.size())]);
            }
            QCOMPARE(describe(tracker.headings()), describe(mdoutline::headings(rawOf(doc))));
        }
    }

    // The note editor's fold gutter and sticky strip read the followed outline.
    void editorOutlineFollowsTyping()
    {
        MarkdownEditor editor;
        editor.setPlainText(kNote);
        QCOMPARE(describe(editor.outlineHeadings()),
                 describe(mdoutline::headings(editor.rawText())));
        QTextCursor cursor(editor.document()->findBlockByNumber(4));
        editor.setTextCursor(cursor);
        QTest::keyClicks(&editor, QStringLiteral("## New"));
        QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClicks(&editor, QStringLiteral("```"));
        QCOMPARE(describe(editor.outlineHeadings()),
                 describe(mdoutline::headings(editor.rawText())));
        editor.undo();
        QCOMPARE(describe(editor.outlineHeadings()),
                 describe(mdoutline::headings(editor.rawText())));
    }
};

QTEST_MAIN(TestMdOutlineTracker)
#include "tst_mdoutlinetracker.moc"
