#include "app/text/textcodec.h"
#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/writestate.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

using namespace wysiwyg;

namespace {

int tableCount(const QTextDocument &doc)
{
    int n = 0;
    for (QTextFrame *f : doc.rootFrame()->childFrames())
        n += qobject_cast<QTextTable *>(f) ? 1 : 0;
    return n;
}

} // namespace

class TestDocumentFill : public QObject
{
    Q_OBJECT

private slots:
    void nullDocumentIsIgnored() { fillDocument(QStringLiteral("a"), nullptr, {}); }

    void trailingLineFeeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("trailing");
        QTest::newRow("empty") << QString() << QVariant();
        QTest::newRow("no final line feed") << "a" << QVariant(QString());
        QTest::newRow("three") << "a\n\n\n" << QVariant(QStringLiteral("\n\n\n"));
    }
    void trailingLineFeeds()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, trailing);
        QTextDocument doc;
        fillDocument(text, &doc, {});
        QCOMPARE(doc.property(kTrailingNewlinesProperty), trailing);
    }

    void fillReplacesAndIsOneUndoStep()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("antigo"));
        fillDocument(QStringLiteral("# novo\n\ntexto\n"), &doc, {});
        QCOMPARE(doc.firstBlock().text(), QStringLiteral("novo"));
        QVERIFY(doc.isUndoAvailable());
        doc.undo();
        QCOMPARE(doc.toPlainText(), QString());
    }

    void baseFormatReachesTheText()
    {
        QTextCharFormat base;
        base.setForeground(QColor(10, 20, 30));
        QTextDocument doc;
        fillDocument(QStringLiteral("a **b**\n"), &doc, base);
        for (auto it = doc.firstBlock().begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().foreground().color(), QColor(10, 20, 30));
    }

    void noTablesInsideFences()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("```\n| a | b |\n|---|---|\n```\n"), &doc, {});
        QCOMPARE(tableCount(doc), 0);
        QCOMPARE(toMarkdown(&doc), QStringLiteral("```\n| a | b |\n|---|---|\n```\n"));
    }

    void tableInsideAListItemStaysInTheList()
    {
        const QString text = QStringLiteral("- | a | b |\n  |---|---|\n  | 1 | 2 |\n");
        QTextDocument doc;
        fillDocument(text, &doc, {});
        QCOMPARE(tableCount(doc), 0);
        QVERIFY(doc.firstBlock().textList());
    }

    void topLevelTableAfterParagraph()
    {
        QTextDocument doc;
        fillDocument(
            QStringLiteral("Antes\n\n| a | b |\n| --- | --- |\n| 1 | 2 |\n\nDepois\n"), &doc, {});
        QCOMPARE(tableCount(doc), 1);
        QCOMPARE(toMarkdown(&doc),
                 QStringLiteral("Antes\n\n| a | b |\n| --- | --- |\n| 1 | 2 |\n\nDepois\n"));
    }

    void rawBlocksForAdmonitionsAndDisplayMaths()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("!!! tip Dica\n    linha um\n    linha dois\n\n$$\nx^2\n$$\n"),
                     &doc,
                     {});
        const QTextBlock admonition = doc.firstBlock();
        QCOMPARE(admonition.text(),
                 QStringLiteral("!!! tip Dica") + kLineBreak + QStringLiteral("    linha um")
                     + kLineBreak + QStringLiteral("    linha dois"));
        auto it = admonition.begin();
        QCOMPARE(it.fragment().charFormat().intProperty(SpanKind), int(RunKind::Admonition));
        QCOMPARE(it.fragment().length(), admonition.length() - 1);
        const QTextBlock maths = admonition.next();
        QCOMPARE(maths.begin().fragment().charFormat().intProperty(SpanKind), int(RunKind::Math));
        QCOMPARE(maths.blockFormat().intProperty(SourceLine), 4);
    }

    void crlfNoteWrittenBackByteForByte()
    {
        // The editors hold text with line feeds; the note's own line ending is applied on saving.
        QFile file(qEnvironmentVariable("ORVELLE_SOURCE_DIR")
                   + QStringLiteral("/tests/editors/markdown/model/notes/reuniao-semanal.md"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        bytes.replace("\n", "\r\n");
        QString text;
        TextFileFormat format;
        QVERIFY(textcodec::decode(bytes, &text, &format));
        QCOMPARE(format.lineEnding, int(textcodec::CrLf));
        QVERIFY(!text.contains(u'\r'));
        QTextDocument doc;
        fillDocument(text, &doc, {});
        QByteArray written;
        QVERIFY(textcodec::encode(toMarkdown(&doc), format, &written));
        QCOMPARE(written, bytes);
    }
};

QTEST_MAIN(TestDocumentFill)
#include "tst_documentfill.moc"
