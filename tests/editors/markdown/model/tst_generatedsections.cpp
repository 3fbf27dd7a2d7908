#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/model/generatedsections.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

using namespace wysiwyg;

namespace {

QStringList blockTexts(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.append(b.text());
    return out;
}

} // namespace

class TestGeneratedSections : public QObject
{
    Q_OBJECT

private slots:
    void wikiLinkDisplays_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("display");
        QTest::newRow("alias") << "[[Nota#Parte|Mostrado]]"
                               << "Mostrado";
        QTest::newRow("section") << "[[Nota#Parte]]" << QString::fromUtf8("Nota › Parte");
        QTest::newRow("blank alias") << "[[Nota|  ]]"
                                     << "Nota";
        QTest::newRow("not a link") << "[[x]"
                                    << "";
        QTest::newRow("too short") << "[[]"
                                   << "";
    }
    void wikiLinkDisplays()
    {
        QFETCH(QString, source);
        QFETCH(QString, display);
        QCOMPARE(wikiLinkDisplay(source), display);
    }

    void displayTexts()
    {
        QTextDocument doc;
        fillDocument(
            QStringLiteral("Ver [[Nota#Parte|Mostrado]] e nota[^1].\n\n[^1]: texto\n"), &doc, {});
        QCOMPARE(applyDisplayTexts(&doc), 2);
        QCOMPARE(blockTexts(doc),
                 (QStringList{QStringLiteral("Ver Mostrado e nota1."), QStringLiteral("1 texto")}));
    }

    void headingAnchors()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("# Um\n\ntexto\n\n## Dois\n"), &doc, {});
        const QList<HeadingEntry> headings = anchorHeadings(&doc);
        QCOMPARE(headings.size(), 2);
        QCOMPARE(headings[1].level, 2);
        QCOMPARE(headings[1].text, QStringLiteral("Dois"));
        QCOMPARE(headings[1].anchor, QStringLiteral("mdh-1"));
        QTextCursor c(doc.lastBlock());
        c.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(c.charFormat().anchorNames(), QStringList{QStringLiteral("mdh-1")});
    }

    void tableOfContents()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("[toc]\n\n## Introdução\n\n### Método\n\n## Fim\n"), &doc, {});
        const QList<HeadingEntry> headings = anchorHeadings(&doc);
        QVERIFY(fillTableOfContents(&doc, headings, QStringLiteral("Sumário")));
        const QTextBlock title = doc.firstBlock();
        QCOMPARE(title.text(), QStringLiteral("Sumário"));
        QCOMPARE(title.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        const QTextBlock first = title.next();
        QCOMPARE(first.text(), QStringLiteral("Introdução"));
        QVERIFY(first.textList());
        QCOMPARE(first.textList()->format().indent(), 1);
        QCOMPARE(first.begin().fragment().charFormat().anchorHref(), QStringLiteral("#mdh-0"));
        QCOMPARE(first.next().textList()->format().indent(), 2);
        QCOMPARE(first.next().next().textList(), first.textList());
    }

    void tableOfContentsUnderItsOwnHeading()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("## Sumário\n\n[[toc]]\n\n## A\n"), &doc, {});
        const QList<HeadingEntry> headings = anchorHeadings(&doc);
        QVERIFY(fillTableOfContents(&doc, headings, QStringLiteral("Índice")));
        QCOMPARE(blockTexts(doc),
                 (QStringList{QStringLiteral("Sumário"),
                              QStringLiteral("Sumário"),
                              QStringLiteral("A"),
                              QStringLiteral("A")}));
        QVERIFY(doc.firstBlock().next().textList());

        QTextDocument none;
        fillDocument(QStringLiteral("# A\n"), &none, {});
        QVERIFY(!fillTableOfContents(&none, anchorHeadings(&none), QStringLiteral("Sumário")));
    }

    void citations()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("Como [@a; @b] diz, e [@b, p. 3].\n"), &doc, {});
        QCOMPARE(citationKeys(&doc), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QStringList asked;
        QCOMPARE(renderCitations(&doc,
                                 [&](const QString &citation) {
                                     asked << citation;
                                     return citation.startsWith(u'@') && citation.contains(u';')
                                                ? QStringLiteral("(A; B)")
                                                : QString();
                                 }),
                 1);
        QCOMPARE(asked, (QStringList{QStringLiteral("@a; @b"), QStringLiteral("@b, p. 3")}));
        QCOMPARE(doc.firstBlock().text(), QStringLiteral("Como (A; B) diz, e [@b, p. 3]."));
        QCOMPARE(renderCitations(&doc, {}), 0);
    }

    void bibliography_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("found");
        QTest::newRow("wiki form") << QString::fromUtf8("[[Referências]]") << true;
        QTest::newRow("english, spaced") << "[ Bibliography ]" << true;
        QTest::newRow("no brackets") << QString::fromUtf8("Referências") << false;
    }
    void bibliography()
    {
        QFETCH(QString, marker);
        QFETCH(bool, found);
        QTextDocument doc;
        fillDocument(marker + u'\n', &doc, {});
        QCOMPARE(fillBibliography(&doc,
                                  QString::fromUtf8("Referências"),
                                  {QStringLiteral("**Título**. *Revista*")}),
                 found);
        if (!found)
            return;
        QCOMPARE(
            blockTexts(doc),
            (QStringList{QString::fromUtf8("Referências"), QStringLiteral("Título. Revista")}));
    }

    void emphasizedText()
    {
        QTextDocument doc;
        QTextCursor c(&doc);
        insertEmphasized(c, QStringLiteral("**Título**. *Revista* e **aberto"));
        QList<QPair<QString, QTextCharFormat>> runs;
        for (auto it = doc.firstBlock().begin(); !it.atEnd(); ++it)
            runs.append({it.fragment().text(), it.fragment().charFormat()});
        QCOMPARE(runs.size(), 4);
        QCOMPARE(runs[0].first, QStringLiteral("Título"));
        QCOMPARE(runs[0].second.fontWeight(), int(QFont::Bold));
        QCOMPARE(runs[1].first, QStringLiteral(". "));
        QCOMPARE(runs[2].first, QStringLiteral("Revista"));
        QVERIFY(runs[2].second.fontItalic());
        QCOMPARE(runs[3].first, QStringLiteral(" e **aberto"));
        QVERIFY(runs[3].second.fontWeight() < QFont::Bold);
    }

    void frontPages()
    {
        QTextDocument doc;
        fillDocument(
            QStringLiteral("[capa]\n\n[[Folha de aprovação]]\n\n[folha de rosto]\n\ntexto\n"),
            &doc,
            {});
        const QList<academic::FrontLine> cover{
            {QStringLiteral("Universidade"), true, true, false, false, 0},
            {QStringLiteral("Resumo"), false, false, true, true, 3}};
        QCOMPARE(fillFrontPages(&doc, cover, {}, cover), 2);
        const QStringList texts = blockTexts(doc);
        QCOMPARE(texts.mid(0, 2),
                 (QStringList{QStringLiteral("Universidade"), QStringLiteral("Resumo")}));
        const QTextBlock first = doc.firstBlock();
        QCOMPARE(first.blockFormat().intProperty(FrontPageLine), 1);
        QCOMPARE(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(first.begin().fragment().charFormat().fontCapitalization(), QFont::AllUppercase);
        const QTextBlock second = first.next();
        QCOMPARE(second.blockFormat().intProperty(FrontPageLine), 4);
        QVERIFY(second.blockFormat().boolProperty(FrontPageJustified));
        QVERIFY(second.blockFormat().boolProperty(FrontPageLast));
        QCOMPARE(second.next().text(), QStringLiteral("Universidade"));
        QCOMPARE(second.next().blockFormat().intProperty(FrontPageLine), 21);
        QVERIFY(texts.contains(QStringLiteral("[folha de rosto]")));
    }
};

QTEST_MAIN(TestGeneratedSections)
#include "tst_generatedsections.moc"
