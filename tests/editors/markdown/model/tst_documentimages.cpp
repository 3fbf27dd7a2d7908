#include "diagrams/paint/mermaidpaint.h"
#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/model/documentimages.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/writestate.h"
#include "maths/paint/mathpaint.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QtTest>

using namespace wysiwyg;

namespace {

// A formula picture as the maths painter makes it: ink between rows 4 and 15 and its baseline.
QImage formulaPicture(double baseline = 12, bool withBaseline = true)
{
    QImage image(40, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(2, 4, 30, 12), Qt::black);
    p.end();
    if (withBaseline)
        image.setText(QStringLiteral("zu-math-baseline"), QString::number(baseline));
    return image;
}

QList<QTextImageFormat> imagesOf(const QTextDocument &doc)
{
    QList<QTextImageFormat> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                out.append(it.fragment().charFormat().toImageFormat());
        }
    }
    return out;
}

QStringList notesOf(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().boolProperty(RenderNote))
                out.append(it.fragment().text());
        }
    }
    return out;
}

} // namespace

class TestDocumentImages : public QObject
{
    Q_OBJECT

private slots:
    void displayFormulas()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("$$\nx^2\n$$\n\n\\[y\\]\n"), &doc, {});
        QStringList asked;
        const int made = renderDisplayMath(&doc,
                                           [&](const QString &tex, bool display) {
                                               asked << tex + (display ? "/D" : "/T");
                                               return formulaPicture();
                                           },
                                           {});
        QCOMPARE(made, 2);
        QCOMPARE(asked, (QStringList{QStringLiteral("y/D"), QStringLiteral("x^2/D")}));
        const QList<QTextImageFormat> images = imagesOf(doc);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].stringProperty(MathSource), QStringLiteral("$$x^2$$"));
        QCOMPARE(images[1].stringProperty(MathSource), QStringLiteral("$$y$$"));
        QVERIFY(images[0].boolProperty(BlockImage));
        QCOMPARE(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QVERIFY(!doc.resource(QTextDocument::ImageResource, QUrl(images[0].name())).isNull());
        // Nothing marked the pictures for writing back: they are written as their formulas.
        QCOMPARE(toMarkdown(&doc), QStringLiteral("$$x^2$$\n\n$$y$$\n"));
    }

    void inlineFormulas()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("Seja $a$ e \\(b\\) no texto.\n"), &doc, {});
        QStringList asked;
        const int made = renderInlineMath(
            &doc,
            [&](const QString &tex, bool) {
                asked << tex;
                return formulaPicture();
            },
            {},
            5);
        QCOMPARE(made, 2);
        QCOMPARE(asked, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        const QList<QTextImageFormat> images = imagesOf(doc);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].name(), mathResourceName(6));
        QCOMPARE(images[0].stringProperty(RawSource), QStringLiteral("$a$"));
        QCOMPARE(images[0].verticalAlignment(), QTextCharFormat::AlignBottom);
        QCOMPARE(toMarkdown(&doc), QStringLiteral("Seja $a$ e \\(b\\) no texto.\n"));
    }

    void failedFormulasKeepTheirSourceAndNoteOnce()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("Um $\\x$ e $\\y$.\n\n$$\n\\z\n$$\n"), &doc, {});
        const int made = renderDisplayMath(
            &doc,
            [](const QString &, bool) { return QImage(); },
            [](const QString &, bool display) {
                return display ? QStringLiteral("bloco inválido")
                               : QStringLiteral("comando desconhecido");
            });
        QCOMPARE(made, 0);
        QCOMPARE(notesOf(doc),
                 (QStringList{QStringLiteral(" comando desconhecido"),
                              QStringLiteral("bloco inválido")}));
        QVERIFY(doc.toPlainText().contains(QStringLiteral("$\\x$")));
    }

    void standInPaintersDrawNothing()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("$a$\n\n```mermaid\nA-->B\n```\n"), &doc, {});
        const QString before = toMarkdown(&doc);
        QCOMPARE(renderDisplayMath(&doc,
                                   [](const QString &tex, bool display) {
                                       return mathpaint::image(tex, display, {});
                                   },
                                   {}),
                 0);
        QCOMPARE(renderFences(&doc,
                              QStringLiteral("mermaid"),
                              [](const QString &source) { return mermaidpaint::image(source, {}); },
                              {}),
                 0);
        QCOMPARE(toMarkdown(&doc), before);
        QVERIFY(mermaidpaint::isFence(QStringLiteral(" Mermaid{x}")));
        QVERIFY(!mermaidpaint::isFence(QStringLiteral("mermaids")));
    }

    void drawnFenceKeepsItsOwnFence_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("four backticks around three")
            << QStringLiteral("````mermaid\nA-->B\n```\nC\n````\n");
        QTest::newRow("tildes") << QStringLiteral("~~~mermaid\nA-->B\n~~~\n");
        QTest::newRow("three") << QStringLiteral("```mermaid\nA-->B\n```\n");
    }

    void drawnFenceKeepsItsOwnFence()
    {
        QFETCH(QString, markdown);
        QTextDocument doc;
        fillDocument(markdown, &doc, {});
        auto draw = [](const QString &) {
            return formulaPicture();
        };
        QCOMPARE(renderFences(&doc, QStringLiteral("mermaid"), draw, {}), 1);
        // Written back, the block must still be one block holding the same body.
        QCOMPARE(toMarkdown(&doc), markdown);
    }

    void fencesShareOneCounter()
    {
        QTextDocument doc;
        fillDocument(
            QStringLiteral("```Mermaid-beta\nA-->B\n```\n\n```smiles\nCCO\n```\n"), &doc, {});
        int counter = 0;
        QStringList sources;
        auto draw = [&](const QString &source) {
            sources << source;
            return formulaPicture();
        };
        QCOMPARE(renderFences(&doc, QStringLiteral("mermaid"), draw, {}, &counter), 1);
        QCOMPARE(renderFences(&doc, QStringLiteral("smiles"), draw, {}, &counter), 1);
        QCOMPARE(sources, (QStringList{QStringLiteral("A-->B"), QStringLiteral("CCO")}));
        const QList<QTextImageFormat> images = imagesOf(doc);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].name(), QStringLiteral("fence://0"));
        QCOMPARE(images[1].name(), QStringLiteral("fence://1"));
        QCOMPARE(images[1].stringProperty(FenceKind), QStringLiteral("smiles"));
        QVERIFY(!doc.firstBlock().blockFormat().hasProperty(QTextFormat::BlockCodeFence));
        QCOMPARE(renderFences(&doc, QString(), draw, {}, &counter), 0);
        QCOMPARE(renderFences(nullptr, QStringLiteral("x"), draw, {}, &counter), 0);
    }

    void failedFenceGetsNoteBelow()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("```mermaid\nerrado\n```\n"), &doc, {});
        QCOMPARE(renderFences(
                     &doc,
                     QStringLiteral("mermaid"),
                     [](const QString &) { return QImage(); },
                     [](const QString &) { return QStringLiteral("diagrama inválido"); }),
                 0);
        QCOMPARE(notesOf(doc), QStringList{QStringLiteral("diagrama inválido")});
        QVERIFY(doc.firstBlock().blockFormat().hasProperty(QTextFormat::BlockCodeFence));
    }

    void cropping()
    {
        QFont font;
        font.setPixelSize(10);
        const QImage cropped = cropToBaseline(formulaPicture(12), font);
        QVERIFY(!cropped.isNull());
        QCOMPARE(cropped.width(), 40);
        const int expected = int(std::ceil(qMax(16.0, QFontMetricsF(font).descent() + 12))) - 4;
        QCOMPARE(cropped.height(), expected);
        QVERIFY(cropToBaseline(formulaPicture(12, false), font).isNull());
        QImage empty(10, 10, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        empty.setText(QStringLiteral("zu-math-baseline"), QStringLiteral("5"));
        QVERIFY(cropToBaseline(empty, font).isNull());
    }

    void uncroppableFormulaIsMiddleAligned()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("x $a$\n"), &doc, {});
        renderInlineMath(
            &doc, [](const QString &, bool) { return formulaPicture(0, false); }, {}, 0);
        QCOMPARE(imagesOf(doc).first().verticalAlignment(), QTextCharFormat::AlignMiddle);
    }

    void redrawing()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("x $a$\n\n```mermaid\nA\n```\n"), &doc, {});
        renderInlineMath(
            &doc, [](const QString &, bool) { return formulaPicture(); }, {}, 0);
        renderFences(
            &doc, QStringLiteral("mermaid"), [](const QString &) { return formulaPicture(); }, {});
        QImage wide(80, 30, QImage::Format_ARGB32_Premultiplied);
        wide.fill(Qt::red);
        QCOMPARE(rerenderFenceImages(&doc,
                                     [&](const QString &kind, const QString &source) {
                                         return kind == u"mermaid" && source == u"A" ? wide
                                                                                     : QImage();
                                     }),
                 1);
        QCOMPARE(rerenderMathImages(&doc, [](const QString &, bool) { return QImage(); }), 0);
        QCOMPARE(rerenderMathImages(&doc,
                                    [&](const QString &tex, bool display) {
                                        return tex == u"a" && !display ? wide : QImage();
                                    }),
                 1);
        for (const QTextImageFormat &f : imagesOf(doc))
            QCOMPARE(f.width(), 80.0);
    }

    void emptyRenderersDoNothing()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("$a$\n"), &doc, {});
        QCOMPARE(renderDisplayMath(&doc, {}, {}), 0);
        QCOMPARE(rerenderMathImages(nullptr, {}), 0);
        QCOMPARE(doc.toPlainText(), QStringLiteral("$a$"));
    }
};

QTEST_MAIN(TestDocumentImages)
#include "tst_documentimages.moc"
