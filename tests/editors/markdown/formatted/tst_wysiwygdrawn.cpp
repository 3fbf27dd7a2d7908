#include "app/themes/markdownstyle.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/model/documentimages.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// Which texts are drawn blocks, how their sources are kept and written back, and the pictures
// the exporters get.
class TestWysiwygDrawn : public QObject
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

    void drawnSources_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("kind");
        QTest::newRow("mermaid") << "```mermaid\ngraph TD\nA-->B\n```"
                                 << "graph TD\nA-->B" << false << "mermaid";
        QTest::newRow("mermaid without closing") << "```mermaid\ngraph TD\nA-->B"
                                                 << "graph TD\nA-->B" << false << "mermaid";
        QTest::newRow("tilde smiles") << "~~~smiles\nCCO\n~~~"
                                      << "CCO" << false << "smiles";
        QTest::newRow("not drawn") << "```python\nx = 1\n```"
                                   << "" << false << "";
        QTest::newRow("display formula") << "$$x$$"
                                         << "x" << true << "";
        QTest::newRow("too short") << "$$$$"
                                   << "" << false << "";
        QTest::newRow("brackets") << "\\[\na+b\n\\]"
                                  << "a+b" << true << "";
        QTest::newRow("line separators") << QString("$$a") + QChar(0x2028) + "b$$"
                                         << "a\nb" << true << "";
    }
    void drawnSources()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        QFETCH(bool, display);
        QFETCH(QString, kind);
        WysiwygEditor editor;
        const WysiwygEditor::DrawnSource source = editor.drawnSourceOf(text);
        QCOMPARE(source.body, body);
        QCOMPARE(source.display, display);
        QCOMPARE(source.kind, kind);
    }

    void fenceKinds()
    {
        QCOMPARE(WysiwygEditor::fenceKind(QStringLiteral("mermaid")), QStringLiteral("mermaid"));
        QCOMPARE(WysiwygEditor::fenceKind(QStringLiteral("SMILES")), QStringLiteral("smiles"));
        QCOMPARE(WysiwygEditor::fenceKind(QStringLiteral("calendar")), QStringLiteral("calendar"));
        QCOMPARE(WysiwygEditor::fenceKind(QStringLiteral("python")), QString());
    }

    // The note's own fence is kept: a body holding ``` must not close a ```` block early.
    void fenceSourceKeepsTheNotesFence()
    {
        const QString md = QStringLiteral("````markdown\n```\ndentro\n```\n````\n");
        WysiwygEditor editor;
        editor.loadMarkdown(md);
        const QTextBlock first = editor.document()->begin();
        QStringList lines;
        for (QTextBlock b = first;
             b.isValid() && b.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
             b = b.next())
            lines << b.text();
        QCOMPARE(WysiwygEditor::fenceSource(first, lines) + QLatin1Char('\n'), md);
        QCOMPARE(editor.markdown(), md);

        // A drawn block keeps the fence too.
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("x"));
        QTextBlockFormat format;
        format.setProperty(QTextFormat::BlockCodeFence, QStringLiteral("~~~~"));
        QTextCursor(&doc).setBlockFormat(format);
        QCOMPARE(WysiwygEditor::fenceSource(doc.begin(), {QStringLiteral("graph")}),
                 QStringLiteral("~~~~\ngraph\n~~~~"));
        format.setProperty(QTextFormat::BlockCodeFence, QStringLiteral("`"));
        QTextCursor(&doc).setBlockFormat(format);
        QCOMPARE(WysiwygEditor::fenceSource(doc.begin(), {QStringLiteral("a")}),
                 QStringLiteral("```\na\n```"));
    }

    void drawnFenceWithLongerFenceSurvivesASave()
    {
        // Drawn as a picture (with a stand-in drawing), then written back.
        QTextDocument doc;
        const QString md = QStringLiteral("````mermaid\ngraph TD\n```\n````\n");
        WysiwygEditor editor;
        editor.loadMarkdown(md);
        int counter = 0;
        const int drawn = wysiwyg::renderFences(
            editor.document(),
            QStringLiteral("mermaid"),
            [](const QString &) {
                QImage image(10, 10, QImage::Format_ARGB32);
                image.fill(Qt::red);
                return image;
            },
            {},
            &counter);
        QCOMPARE(drawn, 1);
        QCOMPARE(editor.markdown(), md);
    }

    void picturesForExport()
    {
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        image.setDevicePixelRatio(2);
        const docwrite::Picture picture = WysiwygEditor::pictureFromImage(image, 3.5);
        QCOMPARE(picture.width, 100.0);
        QCOMPARE(picture.height, 50.0);
        QCOMPARE(picture.baseline, 3.5);
        QVERIFY(picture.png.startsWith("\x89PNG"));
        const docwrite::Picture empty = WysiwygEditor::pictureFromImage(QImage(), 3);
        QVERIFY(empty.png.isEmpty());
        QCOMPARE(empty.baseline, 0.0);
        // Diagrams not drawn give empty pictures, never a failure.
        const auto draw
            = WysiwygEditor::drawingForExport(MarkdownStyle::darkDefaults(), QFont(), true);
        QVERIFY(draw(QStringLiteral("mermaid"), QStringLiteral("graph TD")).png.isEmpty());
    }

    void fingerprints()
    {
        QCOMPARE(WysiwygEditor::sha1Hex(QStringLiteral("abc")),
                 QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
        WysiwygEditor editor;
        QTextDocument *doc = editor.document();
        QTextCursor cursor(doc);
        QTextImageFormat image;
        image.setName(QStringLiteral("fence://7"));
        cursor.insertImage(image);
        editor.rememberDrawnImages(doc->begin(), QStringLiteral("```mermaid\ngraph\n```"));
        QCOMPARE(editor.generatedFingerprint(QStringLiteral("fence://7")),
                 WysiwygEditor::sha1Hex(QStringLiteral("graph")));
        editor.loadMarkdown(QStringLiteral("novo"));
        QVERIFY(editor.generatedFingerprint(QStringLiteral("fence://7")).isEmpty());
    }
};

QTEST_MAIN(TestWysiwygDrawn)
#include "tst_wysiwygdrawn.moc"
