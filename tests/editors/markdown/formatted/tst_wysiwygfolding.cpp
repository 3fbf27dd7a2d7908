#include "app/config/appconfig.h"
#include "app/themes/markdownstyle.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/formatted/wysiwygstickyscroll.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

QStringList visibleTexts(const QTextDocument *document)
{
    QStringList out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.isVisible())
            out << block.text();
    }
    return out;
}

} // namespace

// Headings fold by their index among the headings; the strip shows the headings above the view.
class TestWysiwygFolding : public QObject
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

    void foldingHidesTheSection_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QList<int>>("folded");
        QTest::addColumn<QStringList>("visible");
        const QString abc = QStringLiteral("# A\n\npa\n\n## B\n\npb\n\n# C\n\npc\n");
        QTest::newRow("level one") << abc << QList<int>{0} << QStringList{"A", "C", "pc"};
        QTest::newRow("level two stops at level one")
            << abc << QList<int>{1} << QStringList{"A", "pa", "B", "C", "pc"};
        QTest::newRow("level three stays inside") << QStringLiteral("## B\n\n### D\n\npd\n\n## E\n")
                                                  << QList<int>{0} << QStringList{"B", "E"};
        QTest::newRow("negative skipped")
            << abc << QList<int>{-1, 2} << QStringList{"A", "pa", "B", "pb", "C"};
    }
    void foldingHidesTheSection()
    {
        QFETCH(QString, markdown);
        QFETCH(QList<int>, folded);
        QFETCH(QStringList, visible);
        WysiwygEditor editor;
        editor.loadMarkdown(markdown);
        editor.setFoldedHeadings(folded);
        QCOMPARE(visibleTexts(editor.document()), visible);
        // Folding is only a view: the note is unchanged and not modified.
        QCOMPARE(editor.markdown(), markdown);
        QVERIFY(!editor.document()->isModified());
        editor.setAllFolded(false);
        QCOMPARE(visibleTexts(editor.document()).size(), editor.document()->blockCount());
    }

    void caretLeavesAFoldedSection()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("# A\n\ndentro\n\n# B\n"));
        QTextCursor cursor(editor.document()->findBlockByNumber(1));
        editor.setTextCursor(cursor);
        editor.setCaretSectionFolded(true);
        QCOMPARE(editor.foldedHeadings(), QList<int>{0});
        QCOMPARE(editor.textCursor().position(), editor.document()->begin().length() - 1);
        // Search reveals what it finds.
        QVERIFY(editor.findNext(QStringLiteral("dentro"), false, false, false, true, false, true));
        QVERIFY(editor.foldedHeadings().isEmpty());
        QVERIFY(editor.document()->findBlockByNumber(1).isVisible());
    }

    void staleIndexesDisappear()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("# A\n\ntexto\n"));
        editor.setFoldedHeadings({0, 5});
        QCOMPARE(editor.foldedHeadings(), QList<int>{0});
        editor.toggleFold(7);
        QCOMPARE(editor.foldedHeadings(), QList<int>{0});
        editor.toggleFold(0);
        QVERIFY(editor.foldedHeadings().isEmpty());
        // Folds follow the headings through a reload by their index.
        editor.setFoldedHeadings({0});
        editor.loadMarkdown(QStringLiteral("Intro\n\n# A\n\ntexto\n"));
        QCOMPARE(editor.foldedHeadings(), QList<int>{0});
        QVERIFY(!editor.document()->lastBlock().isVisible());
    }

    void foldMarkerIsClickable()
    {
        WysiwygEditor editor;
        editor.resize(600, 400);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadMarkdown(QStringLiteral("# A\n\ntexto\n"));
        const QRect heading = editor.cursorRect(QTextCursor(editor.document()->begin()));
        const QPoint marker(7, heading.center().y());
        QCOMPARE(editor.foldMarkerAt(marker), 0);
        QCOMPARE(editor.foldMarkerAt(QPoint(40, heading.center().y())), -1);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, marker);
        QCOMPARE(editor.foldedHeadings(), QList<int>{0});
    }

    void stickyStripRows()
    {
        AppConfig::instance().setStickyScroll(true);
        QString md;
        for (int level = 1; level <= 5; ++level) {
            md += QString(level, QLatin1Char('#')) + QStringLiteral(" Nível %1\n\n").arg(level);
            for (int i = 0; i < 20; ++i)
                md += QStringLiteral("parágrafo %1\n\n").arg(i);
        }
        WysiwygEditor editor;
        editor.resize(500, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadMarkdown(md);
        WysiwygStickyScroll *strip = editor.stickyStrip();
        QVERIFY(strip);
        strip->refresh();
        QVERIFY(strip->isHidden());
        editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
        strip->refresh();
        QVERIFY(!strip->isHidden());
        QCOMPARE(strip->rows(), (QList<int>{1, 2, 3, 4}));
        QCOMPARE(strip->height(), strip->rowHeight() * 4);

        // A click takes the caret to the heading of the row.
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(20, strip->rowHeight() / 2));
        QCOMPARE(editor.textCursor().block(), editor.headingBlocks().at(1));

        AppConfig::instance().setStickyScroll(false);
        editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
        strip->refresh();
        QVERIFY(strip->isHidden());
        AppConfig::instance().setStickyScroll(true);
    }
};

QTEST_MAIN(TestWysiwygFolding)
#include "tst_wysiwygfolding.moc"
