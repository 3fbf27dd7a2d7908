#include "app/themes/markdownstyle.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Shown texts of the spans of one kind, in document order.
QStringList shownSpans(const QTextDocument *document, wysiwyg::RunKind kind)
{
    QStringList out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.hasProperty(wysiwyg::SpanKind) && f.intProperty(wysiwyg::SpanKind) == int(kind))
                out << it.fragment().text();
        }
    }
    return out;
}

// For each container marker in document order: "open"/"close", with "!" when flagged.
QStringList containerMarkers(const QTextDocument *document)
{
    QStringList out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const int kind
                = f.hasProperty(wysiwyg::SpanKind) ? f.intProperty(wysiwyg::SpanKind) : -1;
            QString name;
            if (kind == int(wysiwyg::RunKind::ContainerOpen))
                name = QStringLiteral("open");
            else if (kind == int(wysiwyg::RunKind::ContainerClose))
                name = QStringLiteral("close");
            else
                continue;
            if (f.boolProperty(wysiwyg::UnmatchedContainer))
                name += QLatin1Char('!');
            out << name;
        }
    }
    return out;
}

void wheel(QWidget *target, int delta)
{
    QWheelEvent event(QPointF(10, 10),
                      QPointF(10, 10),
                      QPoint(),
                      QPoint(0, delta),
                      Qt::NoButton,
                      Qt::ControlModifier,
                      Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class TestWysiwygEditor : public QObject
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

    void loadingIsNeitherAnUndoStepNorAChange()
    {
        WysiwygEditor editor;
        QSignalSpy modified(&editor, &WysiwygEditor::modificationChanged);
        const QString md = QStringLiteral("# Título\n\nUm **texto** com *ênfase*.\n");
        for (int i = 0; i < 2; ++i) {
            editor.loadMarkdown(md);
            QVERIFY(!editor.document()->isModified());
            QVERIFY(!editor.document()->isUndoAvailable());
            QCOMPARE(editor.document()->parent(), &editor);
            QCOMPARE(editor.document()->documentMargin(), 24.0);
        }
        QCOMPARE(editor.markdown(), md);

        // An edit after the load marks the note and is relayed.
        modified.clear();
        QTextCursor cursor(editor.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("!"));
        QVERIFY(editor.document()->isModified());
        QVERIFY(editor.document()->isUndoAvailable());
        QCOMPARE(modified.count(), 1);
        QCOMPARE(modified.first().first().toBool(), true);
        QVERIFY(editor.markdown().contains(QStringLiteral("*ênfase*.!")));
    }

    void oldDocumentGoesWithTheLoad()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("um"));
        QPointer<QTextDocument> first = editor.document();
        editor.loadMarkdown(QStringLiteral("dois"));
        QVERIFY(first.isNull());
        // A document the editor does not own is kept.
        QTextDocument outside;
        editor.installDocument(&outside);
        editor.loadMarkdown(QStringLiteral("três"));
        QCOMPARE(outside.parent(), nullptr);
        QCOMPARE(editor.markdown(), QStringLiteral("três"));
    }

    void readingModeReturnsTheTextAsLoaded()
    {
        WysiwygEditor editor;
        editor.setReadingMode(true);
        QVERIFY(editor.isReadOnly());
        const QString md = QStringLiteral("Texto   com espaços  \n\n\n* item\n+ outro\n");
        editor.loadMarkdown(md);
        QCOMPARE(editor.markdown(), md);
        editor.setReadingMode(false);
        QVERIFY(!editor.isReadOnly());
    }

    void readingModeShowsContentsAndLinkTexts()
    {
        WysiwygEditor editor;
        editor.setReadingMode(true);
        const QString md = QStringLiteral("[TOC]\n\n# Um\n\nVeja [[nota|apelido]].\n\n# Dois\n");
        editor.loadMarkdown(md);
        const QString shown = editor.toPlainText();
        QVERIFY(shown.contains(QStringLiteral("Sumário")));
        QVERIFY(!shown.contains(QStringLiteral("[TOC]")));
        QVERIFY(shown.contains(QStringLiteral("apelido")));
        QVERIFY(!shown.contains(QStringLiteral("[[")));
        QCOMPARE(editor.markdown(), md);
    }

    void frontMatterLanguageSetsTheLocale()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("---\nlang: en-US\n---\nText\n"));
        QCOMPARE(editor.documentLocale().language(), QLocale::English);
        editor.loadMarkdown(QStringLiteral("Texto\n\n---\nlang: en-US\n---\n"));
        QCOMPARE(editor.documentLocale(), QLocale());
    }

    void calloutTitles_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no title") << "> [!WARNING]\n> Cuidado aqui.\n"
                                  << "Atenção";
        QTest::newRow("own title") << "> [!tip] Meu título\n> Texto.\n"
                                   << "Meu título";
        QTest::newRow("unknown kind") << "> [!TODO]\n> Texto.\n"
                                      << "Nota";
    }

    void calloutTitles()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, shown);
        WysiwygEditor editor;
        editor.loadMarkdown(markdown);
        QCOMPARE(shownSpans(editor.document(), wysiwyg::RunKind::CalloutHeader),
                 QStringList{shown});
        // The title is only shown: the note keeps its header.
        QCOMPARE(editor.markdown(), markdown);
    }

    void containerTitles_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("shown");
        QTest::newRow("details") << "<details>\n\nCorpo\n\n</details>\n"
                                 << "Detalhes";
        QTest::newRow("kind") << ":::tip\nCorpo\n:::\n"
                              << "Dica";
        QTest::newRow("title") << ":::warning Olhe\nCorpo\n:::\n"
                               << "Olhe";
    }

    void containerTitles()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, shown);
        WysiwygEditor editor;
        editor.loadMarkdown(markdown);
        QCOMPARE(shownSpans(editor.document(), wysiwyg::RunKind::ContainerOpen),
                 QStringList{shown});
        QCOMPARE(editor.markdown(), markdown);
    }

    void unmatchedContainersAreFlagged_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("markers");
        QTest::newRow("paired") << ":::note\nA\n:::\n" << QStringList{"open", "close"};
        QTest::newRow("no closing") << ":::note\nA\n" << QStringList{"open!"};
        QTest::newRow("two openings, one closing") << ":::note\nA\n:::tip\nB\n:::\n"
                                                   << QStringList{"open!", "open", "close"};
        QTest::newRow("closing first") << ":::\nA\n:::note\nB\n:::\n"
                                       << QStringList{"close!", "open", "close"};
    }

    void unmatchedContainersAreFlagged()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, markers);
        WysiwygEditor editor;
        editor.loadMarkdown(markdown);
        QCOMPARE(containerMarkers(editor.document()), markers);
    }

    void wheelZoomsInWholeSteps()
    {
        WysiwygEditor editor;
        QSignalSpy zoomed(&editor, &WysiwygEditor::zoomChanged);
        wheel(editor.viewport(), 60);
        QCOMPARE(zoomed.count(), 0);
        wheel(editor.viewport(), 60);
        QCOMPARE(zoomed.count(), 1);
        QVERIFY(qFuzzyCompare(editor.zoomFactor(), 1.1));
        // A turn back first drops the remainder of the other direction.
        wheel(editor.viewport(), 60);
        wheel(editor.viewport(), -60);
        QCOMPARE(zoomed.count(), 1);
        wheel(editor.viewport(), -60);
        QCOMPARE(zoomed.count(), 2);
        QVERIFY(qFuzzyCompare(editor.zoomFactor(), 1.0));
        // The zoom grows the document's font.
        const qreal base = editor.document()->defaultFont().pointSizeF();
        editor.setZoomFactor(2.0);
        QVERIFY(qFuzzyCompare(editor.document()->defaultFont().pointSizeF(), base * 2));
    }

    void zoomIsClamped()
    {
        WysiwygEditor editor;
        editor.setZoomFactor(10);
        QCOMPARE(editor.zoomFactor(), 3.0);
        QSignalSpy zoomed(&editor, &WysiwygEditor::zoomChanged);
        wheel(editor.viewport(), 120);
        QCOMPARE(zoomed.count(), 0);
        editor.setZoomFactor(0.2);
        QCOMPARE(editor.zoomFactor(), 0.5);
    }

    void readingColumnCentresTheText()
    {
        WysiwygEditor editor;
        editor.resize(1000, 400);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setReadingColumn(true);
        QCOMPARE(editor.readingMargins().left(), 120);
        QCOMPARE(editor.readingMargins().right(), 120);
        editor.resize(1200, 400);
        QCOMPARE(editor.readingMargins().left(), 220);
        editor.resize(700, 400);
        QCOMPARE(editor.readingMargins().left(), 0);
        editor.resize(1000, 400);
        editor.setReadingColumn(false);
        QCOMPARE(editor.readingMargins().left(), 0);
    }

    void caretReturnsAfterBlockEdit()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Primeiro parágrafo longo\n\nSegundo\n"));
        editor.beginBlockEdit(20);
        QVERIFY(editor.isReadOnly());
        QCOMPARE(editor.blockBeingEdited(), 20);
        editor.endBlockEdit();
        QVERIFY(!editor.isReadOnly());
        QCOMPARE(editor.blockBeingEdited(), -1);
        // The document shrank meanwhile: the caret goes to the last character.
        editor.loadMarkdown(QStringLiteral("Curto"));
        editor.restoreCaretAfterBlockEdit();
        QCOMPARE(editor.textCursor().position(), editor.document()->characterCount() - 1);
    }

    void headingLevelOfTheCaret()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("## Seção\n\nCorpo\n"));
        QTextCursor cursor(editor.document());
        editor.setTextCursor(cursor);
        QCOMPARE(editor.currentHeadingLevel(), 2);
        cursor.movePosition(QTextCursor::End);
        editor.setTextCursor(cursor);
        QCOMPARE(editor.currentHeadingLevel(), 0);
    }

    // Loading, restyling and an edit elsewhere leave every construct as the note wrote it.
    void roundTripAfterAnEdit_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("lists") << "1. um\n2. dois\n   - dentro\n   - [x] feito\n";
        QTest::newRow("emphasis") << "Um _itálico_, __forte__, ~~riscado~~ e `código`.\n";
        QTest::newRow("links and images")
            << "Veja [site](https://a.org \"título\") e ![foto](img/a.png).\n";
        QTest::newRow("link title with quotes") << "Um [a](https://b.org \"x \\\"y\\\"\") c.\n";
        QTest::newRow("aligned table") << "| a | b |\n| :-- | --: |\n| 1 | 2 |\n";
        QTest::newRow("ordered from three") << "3. três\n4. quatro\n";
        QTest::newRow("comment and tag") << "Texto %%oculto%% e #tag/sub.\n";
        QTest::newRow("wiki alias and embed") << "[[nota|apelido]] e ![[figura.png]]\n";
        QTest::newRow("closing hashes and rule") << "## Título ##\n\n***\n\nFim\n";
        QTest::newRow("tilde and indented code") << "~~~\nx\n~~~\n\n    indentado\n";
        QTest::newRow("escapes and entities") << "Um \\*não\\* e &amp; e <https://a.org>.\n";
        QTest::newRow("task upper") << "- [X] feito\n- [ ] aberto\n";
        QTest::newRow("nested quote") << "> um\n>\n> > dois\n";
        QTest::newRow("image size") << "![foto|100](a.png)\n";
        QTest::newRow("footnotes") << "Texto[^a].\n\n[^a]: A nota.\n";
        QTest::newRow("setext") << "Título\n======\n\nCorpo\n";
        QTest::newRow("hard break") << "linha um  \nlinha dois\n";
        QTest::newRow("maths") << "Inline $x^2$ e\n\n$$\na+b\n$$\n";
        QTest::newRow("diagram") << "```mermaid\ngraph TD\nA-->B\n```\n";
        QTest::newRow("html") << "<div>bloco</div>\n\nTexto <kbd>Ctrl</kbd>.\n";
        QTest::newRow("quote and callout") << "> [!NOTE]\n> dentro\n\n> citação\n";
        QTest::newRow("front matter") << "---\ntags: [a, b]\n---\n\n# T\n";
    }
    void roundTripAfterAnEdit()
    {
        QFETCH(QString, markdown);
        const QString note = QStringLiteral("Início\n\n") + markdown;
        WysiwygEditor editor;
        editor.loadMarkdown(note);
        editor.setZoomFactor(1.2);
        QCOMPARE(editor.markdown(), note);
        QTextCursor cursor(editor.document()->begin());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("!"));
        QString expected = note;
        expected.insert(6, QLatin1Char('!'));
        QCOMPARE(editor.markdown(), expected);
    }

    void toggleHeadingLevel()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("## Seção\n\n# Topo\n"));
        editor.setTextCursor(QTextCursor(editor.document()->begin()));
        editor.toggleHeadingLevel(2);
        QCOMPARE(editor.currentHeadingLevel(), 0);
        QCOMPARE(editor.markdown(), QStringLiteral("Seção\n\n# Topo\n"));
        editor.setTextCursor(QTextCursor(editor.document()->lastBlock()));
        editor.toggleHeadingLevel(2);
        QCOMPARE(editor.currentHeadingLevel(), 2);
        QCOMPARE(editor.markdown(), QStringLiteral("Seção\n\n## Topo\n"));
        // One undo step each.
        editor.undo();
        QCOMPARE(editor.markdown(), QStringLiteral("Seção\n\n# Topo\n"));
    }

    void drawnBlockSourceNeedsAnImage()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Texto simples\n"));
        QCOMPARE(editor.drawnBlockSourceAt(-1), QString());
        QCOMPARE(editor.drawnBlockSourceAt(0), QString());
        QCOMPARE(editor.drawnBlockSourceAt(10000), QString());
    }
};

QTEST_MAIN(TestWysiwygEditor)
#include "tst_wysiwygeditor.moc"
