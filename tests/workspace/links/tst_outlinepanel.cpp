#include "workspace/links/outlinepanel.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

binder::Entry
chapter(const QString &name, bool inOrder, bool missing = false, int depth = 0, bool folder = false)
{
    binder::Entry e;
    e.name = name;
    e.title = QFileInfo(name).completeBaseName();
    e.inOrder = inOrder;
    e.missing = missing;
    e.depth = depth;
    e.isFolder = folder;
    return e;
}

QStringList topTexts(QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

} // namespace

class TestOutlinePanel : public QObject
{
    Q_OBJECT

private slots:
    void emptyNoteShowsTheHint()
    {
        OutlinePanel panel;
        panel.setText(QStringLiteral("plain text\n"));
        auto *pages = panel.findChild<QStackedWidget *>();
        QCOMPARE(pages->currentIndex(), 1);
        QVERIFY(panel.findChild<QPushButton *>("outlineCreateMissing")->isHidden());
    }

    void headingsNestUnderSmallerLevels()
    {
        OutlinePanel panel;
        panel.setText(QStringLiteral("# One\n\n### Three\n\n## Two\n"));
        QTreeWidget *tree = panel.tree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *one = tree->topLevelItem(0);
        QCOMPARE(one->childCount(), 2);
        QCOMPARE(one->child(0)->text(0), QStringLiteral("Three"));
        QCOMPARE(one->child(1)->text(0), QStringLiteral("Two"));
        QCOMPARE(one->toolTip(0), QStringLiteral("Linha 1"));

        QSignalSpy spy(&panel, &OutlinePanel::headingActivated);
        emit tree->itemClicked(one, 0);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.last().at(0).toInt(), 0);
        QCOMPARE(spy.last().at(1).toInt(), 0);

        // A heading without a source line has no tool tip.
        panel.setHeadings({{2, QStringLiteral("Rendered"), -1}});
        QCOMPARE(panel.tree()->topLevelItem(0)->toolTip(0), QString());

        // Highlighting above the first heading removes it.
        // Typing is coalesced: the new headings come after the panel's pause.
        panel.setText(QStringLiteral("intro\n# A\n"));
        QTRY_COMPARE(panel.tree()->topLevelItem(0)->text(0), QStringLiteral("A"));
        panel.highlightLine(1);
        QVERIFY(panel.tree()->topLevelItem(0)->font(0).bold());
        panel.highlightLine(0);
        QVERIFY(!panel.tree()->topLevelItem(0)->font(0).bold());
    }

    void chaptersAreNumberedAndMissingOnesOffered()
    {
        OutlinePanel panel;
        panel.setText(QStringLiteral("# Two\n\n## Part\n"));
        panel.setChapters({chapter("one.md", true),
                           chapter("two.md", true),
                           chapter("gone.md", true, true),
                           chapter("three.md", true),
                           chapter("loose.md", false),
                           chapter("other.md", false)},
                          QStringLiteral("TWO.md"));
        QCOMPARE(topTexts(panel.tree()),
                 (QStringList{"1. one",
                              "2. two",
                              "gone (não encontrado)",
                              "3. three",
                              "Fora da ordem",
                              "loose",
                              "other"}));
        auto *button = panel.findChild<QPushButton *>("outlineCreateMissing");
        QVERIFY(!button->isHidden());
        QCOMPARE(button->text(), QStringLiteral("Criar os 1 capítulo(s) que falta(m)"));

        // The current chapter stands for its level-1 heading; its subsections are its children.
        QTreeWidgetItem *current = panel.tree()->topLevelItem(1);
        QVERIFY(current->font(0).bold());
        QCOMPARE(current->childCount(), 1);
        QCOMPARE(current->child(0)->text(0), QStringLiteral("Part"));
        // The chapter's own item stays bold when the caret's heading highlight leaves it.
        panel.highlightLine(2);
        QVERIFY(current->child(0)->font(0).bold());
        QVERIFY(current->font(0).bold());
        panel.highlightLine(0);
        QVERIFY(!current->child(0)->font(0).bold());
        QVERIFY(current->font(0).bold());
        QSignalSpy headings(&panel, &OutlinePanel::headingActivated);
        QSignalSpy chapters(&panel, &OutlinePanel::chapterActivated);
        emit panel.tree()->itemClicked(current, 0);
        QCOMPARE(headings.size(), 1);
        QCOMPARE(headings.last().at(1).toInt(), 0);
        emit panel.tree()->itemClicked(panel.tree()->topLevelItem(3), 0);
        QCOMPARE(chapters.size(), 1);
        QCOMPARE(chapters.last().first().toString(), QStringLiteral("three.md"));
        QCOMPARE(panel.tree()->topLevelItem(2)->flags(), Qt::NoItemFlags);
        QSignalSpy create(&panel, &OutlinePanel::createMissingRequested);
        button->click();
        QCOMPARE(create.size(), 1);
    }

    void subFolderCountsRestart()
    {
        OutlinePanel panel;
        panel.setText(QStringLiteral("text\n"));
        panel.setChapters({chapter("a", true, false, 0, true),
                           chapter("a/x.md", true, false, 1),
                           chapter("a/y.md", true, false, 1),
                           chapter("b.md", true),
                           chapter("c", true, false, 0, true),
                           chapter("c/z.md", true, false, 1)},
                          QStringLiteral("b.md"));
        QTreeWidget *tree = panel.tree();
        QCOMPARE(topTexts(tree), (QStringList{"1. a", "2. b", "3. c"}));
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(0), QStringLiteral("2. y"));
        QCOMPARE(tree->topLevelItem(2)->child(0)->text(0), QStringLiteral("1. z"));
        // Without a level-1 heading first the chapter item emits nothing.
        QSignalSpy headings(&panel, &OutlinePanel::headingActivated);
        emit tree->itemClicked(tree->topLevelItem(1), 0);
        QCOMPARE(headings.size(), 0);
    }
};

QTEST_MAIN(TestOutlinePanel)
#include "tst_outlinepanel.moc"
