#include "workspace/tags/tagspanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest>

// The tags page: the tree of nested tags with counts, its filter, the notes of the selected
// tag, and a tag asked for before the tree holds it.
class TestTagsPanel : public QObject
{
    Q_OBJECT

    static noteindex::Entry note(const QString &path, const QString &title, const QStringList &tags)
    {
        noteindex::Entry e;
        e.path = path;
        e.title = title;
        e.tags = tags;
        return e;
    }

    static QTreeWidgetItem *find(QTreeWidget *tree, const QString &key)
    {
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == key)
                return *it;
        }
        return nullptr;
    }

    static QStringList listed(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    static QList<noteindex::Entry> sample()
    {
        return {note("z.md", "Zeta", {"a"}),
                note("ab.md", "AB", {"ab"}),
                note("sub/b.md", "", {"A/b"}),
                note("c.md", "Cê", {"a/b/c", "a"}),
                note("ba.md", "BA", {"b/a"}),
                note("sem.md", "Sem", {})};
    }

private slots:
    void showsTreeWithCountsAndListsNotesOfATag()
    {
        TagsPanel panel;
        noteindex::CanvasEntry canvas;
        canvas.path = QStringLiteral("quadros/mapa.final.canvas");
        canvas.tags = {QStringLiteral("a")};
        panel.setNotes("/ws", sample(), {canvas});
        QTreeWidget *tree = panel.findChild<QTreeWidget *>("tagsTree");
        QListWidget *list = panel.findChild<QListWidget *>("tagsNotes");
        QVERIFY(tree && list);
        QCOMPARE(tree->topLevelItemCount(), 3); // a, ab, b
        QTreeWidgetItem *a = find(tree, "a");
        QVERIFY(a);
        QCOMPARE(a->text(1), QStringLiteral("4"));
        QCOMPARE(a->toolTip(0), QStringLiteral("#a"));
        QVERIFY(a->isExpanded());
        QVERIFY(find(tree, "A/b"));
        QVERIFY(find(tree, "a/b/c"));

        // A parent lists its own notes and those of nested tags, once each, in index order.
        tree->setCurrentItem(a);
        QCOMPARE(listed(list), (QStringList{"Zeta", "sub/b.md", "Cê", "mapa.final"}));
        QCOMPARE(list->item(1)->toolTip(), QStringLiteral("sub/b.md"));
        QCOMPARE(list->item(1)->data(Qt::UserRole + 1).toString(), QStringLiteral("/ws/sub/b.md"));

        QSignalSpy open(&panel, &TagsPanel::openRequested);
        emit list->itemActivated(list->item(2));
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.at(0).at(0).toString(), QStringLiteral("/ws/c.md"));

        // The current tag survives a new index.
        panel.setNotes("/ws", sample(), {});
        QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("a"));
        QCOMPARE(listed(list), (QStringList{"Zeta", "sub/b.md", "Cê"}));
    }

    void filterKeepsAncestorsOfMatches()
    {
        TagsPanel panel;
        panel.setNotes("/ws", {note("1.md", "", {"projeto/alfa", "projeto/beta", "outro"})}, {});
        QTreeWidget *tree = panel.findChild<QTreeWidget *>("tagsTree");
        auto *filter = panel.findChild<QLineEdit *>("tagsFilter");
        filter->setText("  PROJ ");
        QVERIFY(!find(tree, "projeto/alfa")->isHidden());
        QVERIFY(find(tree, "outro")->isHidden());
        filter->setText("alfa");
        QVERIFY(!find(tree, "projeto/alfa")->isHidden());
        QVERIFY(!find(tree, "projeto")->isHidden());
        QVERIFY(find(tree, "projeto/beta")->isHidden());
        // The filter survives a new index.
        panel.setNotes("/ws", {note("1.md", "", {"projeto/alfa", "projeto/beta"})}, {});
        QVERIFY(find(tree, "projeto/beta")->isHidden());
        filter->clear();
        QVERIFY(!find(tree, "projeto/beta")->isHidden());
    }

    void emptyIndexShowsTheHint()
    {
        TagsPanel panel;
        panel.show();
        panel.setNotes("/ws", {note("sem.md", "Sem", {})}, {});
        QVERIFY(panel.findChild<QLabel *>("tagsEmpty")->isVisible());
        QVERIFY(!panel.findChild<QSplitter *>()->isVisible());
        QVERIFY(panel.findChild<QLineEdit *>("tagsFilter")->isVisible());
        panel.setIndexing(true);
        QCOMPARE(panel.findChild<QLineEdit *>("tagsFilter")->placeholderText(),
                 QStringLiteral("Indexando as notas…"));
        panel.setIndexing(false);
        QCOMPARE(panel.findChild<QLineEdit *>("tagsFilter")->placeholderText(),
                 QStringLiteral("Filtrar etiquetas..."));
    }

    void selectTagNowOrWhenATreeHoldsIt()
    {
        TagsPanel panel;
        panel.setNotes("/ws", {note("1.md", "", {"projeto"})}, {});
        QTreeWidget *tree = panel.findChild<QTreeWidget *>("tagsTree");
        panel.selectTag("Projeto");
        QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("projeto"));

        panel.selectTag("novo/sub");
        QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("projeto"));
        // While a tag waits, a new tree does not bring the old current tag back.
        panel.setNotes("/ws", {note("1.md", "", {"projeto"})}, {});
        QVERIFY(!tree->currentItem());
        panel.setNotes("/ws", {note("2.md", "Dois", {"novo/sub"})}, {});
        QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("novo/sub"));
        QCOMPARE(listed(panel.findChild<QListWidget *>("tagsNotes")), QStringList{"Dois"});
    }

    void rebuildKeepsTheCurrentTagWithoutScrollingToIt()
    {
        QList<noteindex::Entry> many;
        for (int i = 0; i < 80; ++i)
            many << note(QStringLiteral("%1.md").arg(i),
                         QString(),
                         {QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'))});
        TagsPanel panel;
        panel.resize(240, 320);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setNotes("/ws", many, {});
        QTreeWidget *tree = panel.findChild<QTreeWidget *>("tagsTree");
        QScrollBar *bar = tree->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);

        // A tag asked for is scrolled into view.
        panel.selectTag("t79");
        QVERIFY(bar->value() > 0);

        // A new index keeps the user's tag current but leaves the view where the user put it.
        bar->setValue(0);
        panel.setNotes("/ws", many, {});
        QCOMPARE(tree->currentItem()->data(0, Qt::UserRole).toString(), QStringLiteral("t79"));
        QCOMPARE(bar->value(), 0);
    }
};

QTEST_MAIN(TestTagsPanel)
#include "tst_tagspanel.moc"
