#include "app/themes/markdownstyle.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// Marks the block holding `text` as generated content standing for `source`.
void markGenerated(QTextDocument *document, const QString &text, const QString &source)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text() != text)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setProperty(wysiwyg::RawBlockSource, source);
        format.setProperty(wysiwyg::RawBlockId, 1);
        QTextCursor(block).setBlockFormat(format);
    }
}

} // namespace

// The formatted editor as a text surface, an edit and find target and an AI edit target.
class TestWysiwygInterfaces : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        MarkdownStyle::instance().setDark(0);
    }

    void sourceSurfaceAnswers()
    {
        WysiwygEditor editor;
        TextSurface *surface = &editor;
        QCOMPARE(surface->lineEnding(), 1);
        surface->setLineEnding(0);
        QCOMPARE(surface->lineEnding(), 1);
        QCOMPARE(surface->languageName(), QStringLiteral("Markdown"));
        QVERIFY(!surface->canSetLanguage());
        QVERIFY(!surface->isModified());

        MarkdownEditor source;
        editor.setSourceSurface(&source);
        source.document()->setModified(true);
        QVERIFY(surface->isModified());
        surface->setLineEnding(0);
        QCOMPARE(source.lineEnding(), 0);
    }

    void linesAndSelections()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Um\n\nDois\n\nTrês\n"));
        IAiEditTarget *ai = &editor;
        QCOMPARE(ai->lineCount(), 3);
        QCOMPARE(ai->lineText(2), QStringLiteral("Três\n"));
        QCOMPARE(ai->lineText(3), QString());
        int a = 7, b = 7, c = 7, d = 7;
        ai->selectionRange(&a, &b, &c, &d);
        QCOMPARE(QList<int>({a, b, c, d}), QList<int>({-1, 0, 0, 0}));
        editor.selectRange(0, 1, 1, 2);
        ai->selectionRange(&a, &b, &c, &d);
        QCOMPARE(QList<int>({a, b, c, d}), QList<int>({0, 1, 1, 2}));
        int chars = 0, lines = 0;
        editor.selectionStats(&chars, &lines);
        QCOMPARE(chars, 4);
        QCOMPARE(lines, 2);
        QCOMPARE(ai->text(), QStringLiteral("Um\n\nDois\n\nTrês\n"));
        editor.goToLine(-4);
        QCOMPARE(editor.textCursor().blockNumber(), 0);
    }

    void replaceAllSkipsGeneratedContent()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("gato\n\ngato no sumário\n\noutro gato\n"));
        markGenerated(
            editor.document(), QStringLiteral("gato no sumário"), QStringLiteral("[TOC]"));
        QSignalSpy skipped(&editor, &WysiwygEditor::generatedSkipped);
        editor.replaceAll(QStringLiteral("gato"), false, false, false, QStringLiteral("cão"));
        QCOMPARE(skipped.count(), 1);
        QCOMPARE(skipped.first().first().toInt(), 1);
        QCOMPARE(editor.document()->findBlockByNumber(0).text(), QStringLiteral("cão"));
        QCOMPARE(editor.document()->findBlockByNumber(1).text(), QStringLiteral("gato no sumário"));
        editor.replaceAll(QStringLiteral("cão"), false, false, false, QStringLiteral("lobo"));
        QCOMPARE(skipped.count(), 1);

        // Cut and paste stay away from generated blocks.
        QTextCursor cursor(editor.document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        QVERIFY(editor.selectionTouchesGenerated(cursor));
        editor.cut();
        QCOMPARE(editor.document()->findBlockByNumber(1).text(), QStringLiteral("gato no sumário"));
    }

    void marksAndTheirLimit()
    {
        QString text;
        for (int i = 0; i < 12000; ++i)
            text += QStringLiteral("a ");
        WysiwygEditor editor;
        editor.loadMarkdown(text);
        QCOMPARE(editor.markAll(QStringLiteral("a"), false, true, true), 12000);
        QCOMPARE(editor.extraSelections().size(), 12000);
        QCOMPARE(editor.highlightMatches(QStringLiteral("a"), false, true, true), 10000);
        QCOMPARE(editor.extraSelections().size(), 12000 + 10000);
        editor.clearMarks();
        editor.clearHighlights();
        QVERIFY(editor.extraSelections().isEmpty());
    }

    void aiReplacesSelectionWithMarkdown()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Antes\n\nTrocar isto\n\nDepois\n"));
        QTextCursor cursor(editor.document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
        QCOMPARE(editor.selectedText(), QStringLiteral("Trocar isto"));
        editor.replaceSelection(QStringLiteral("**novo**"));
        QCOMPARE(editor.markdown(), QStringLiteral("Antes\n\n**novo**\n\nDepois\n"));
        QVERIFY(editor.undoLastEdit());
        QCOMPARE(editor.markdown(), QStringLiteral("Antes\n\nTrocar isto\n\nDepois\n"));
    }
};

QTEST_MAIN(TestWysiwygInterfaces)
#include "tst_wysiwyginterfaces.moc"
