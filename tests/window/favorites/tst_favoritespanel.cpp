#include "window/favorites/favoritespanel.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\n");
}

QStringList childTexts(QTreeWidgetItem *group)
{
    QStringList out;
    for (int i = 0; group && i < group->childCount(); ++i)
        out << group->child(i)->text(0);
    return out;
}

QStringList actionTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            out << action->text();
    }
    return out;
}

QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// The favourites page on its own: pinned and recent groups, the rules of pinning and of the
// recent list, and the context menu of its items.
class TestFavoritesPanel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_root;

    QString path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

    QPoint pointOf(FavoritesPanel &panel, QTreeWidgetItem *item)
    {
        return panel.tree()->visualItemRect(item).center();
    }

private slots:
    void init()
    {
        static int counter = 0;
        m_root = m_tmp.filePath(QStringLiteral("ws%1").arg(++counter));
        touch(path("a.md"));
        touch(path("sub/b.txt"));
    }

    void emptyListsShowTheHintAndNoRecentGroup()
    {
        FavoritesPanel panel;
        panel.setRoot(m_root);
        QTreeWidget *tree = panel.tree();
        QCOMPARE(panel.objectName(), QStringLiteral("favoritesPanel"));
        QCOMPARE(tree->objectName(), QStringLiteral("favoritesTree"));
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *pinned = tree->topLevelItem(0);
        QCOMPARE(pinned->text(0), QStringLiteral("Fixados"));
        QVERIFY(pinned->font(0).bold());
        QVERIFY(!(pinned->flags() & Qt::ItemIsSelectable));
        QCOMPARE(childTexts(pinned), QStringList{"Fixe um arquivo pelo menu de contexto"});
        QVERIFY(pinned->child(0)->isDisabled());

        // A right click on a group or on the hint shows no menu.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QMenu menu;
        QVERIFY(!panel.fillContextMenu(&menu, pointOf(panel, pinned)));
        QVERIFY(!panel.fillContextMenu(&menu, pointOf(panel, pinned->child(0))));
        QVERIFY(menu.actions().isEmpty());
    }

    void pinningRules_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("added");
        QTest::newRow("inside") << QStringLiteral("sub/b.txt") << true;
        QTest::newRow("folder") << QStringLiteral("sub") << true;
        QTest::newRow("outside") << QStringLiteral("../elsewhere.md") << false;
        QTest::newRow("sibling folder") << QStringLiteral("../ws-other/c.md") << false;
    }

    void pinningRules()
    {
        QFETCH(QString, target);
        QFETCH(bool, added);
        FavoritesPanel panel;
        panel.setRoot(m_root);
        QSignalSpy changed(&panel, &FavoritesPanel::changed);
        const QString absolute = QDir::cleanPath(target.isEmpty() ? m_root : path(target));
        QCOMPARE(panel.pin(absolute), added);
        QCOMPARE(changed.size(), added ? 1 : 0);
        QCOMPARE(panel.isPinned(absolute), added);
        // Pinning again adds nothing.
        QVERIFY(!panel.pin(absolute));
        QCOMPARE(changed.size(), added ? 1 : 0);
        if (added) {
            QCOMPARE(panel.pinned(), QStringList{target});
            panel.unpin(absolute);
            QVERIFY(panel.pinned().isEmpty());
            QCOMPARE(changed.size(), 2);
        }
    }

    void pinnedItemsShowNameIconAndMissingState()
    {
        FavoritesPanel panel;
        panel.setRoot(m_root);
        QVERIFY(panel.pin(path("sub")));
        QVERIFY(panel.pin(path("a.md")));
        QVERIFY(QFile::remove(path("a.md")));
        // The session's list, written with the other separator, restores with "/".
        panel.setPinned({QStringLiteral("sub"), QStringLiteral("a.md"), QString(), "sub"});
        QCOMPARE(panel.pinned(), (QStringList{"sub", "a.md"}));
        QTreeWidgetItem *pinned = panel.tree()->topLevelItem(0);
        QCOMPARE(childTexts(pinned), (QStringList{"sub", "a.md"}));
        QTreeWidgetItem *folder = pinned->child(0);
        QCOMPARE(folder->data(0, FavoritesPanel::kPathRole).toString(), path("sub"));
        QCOMPARE(folder->toolTip(0), QDir::toNativeSeparators(path("sub")));
        QVERIFY(!folder->icon(0).isNull());
        QVERIFY(!folder->isDisabled());
        QTreeWidgetItem *gone = pinned->child(1);
        QVERIFY(gone->isDisabled());

        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QMenu menu;
        QVERIFY(panel.fillContextMenu(&menu, pointOf(panel, gone)));
        QVERIFY(menu.toolTipsVisible());
        QAction *open = actionNamed(&menu, QStringLiteral("Abrir"));
        QVERIFY(open);
        QVERIFY(!open->isEnabled());
        QCOMPARE(open->toolTip(), QStringLiteral("O arquivo não está mais no disco"));
        QCOMPARE(actionTexts(&menu),
                 (QStringList{"Abrir",
                              "Remover dos favoritos",
                              "Copiar nome ou caminho",
                              "Mostrar no Explorer"}));
        QSignalSpy changed(&panel, &FavoritesPanel::changed);
        actionNamed(&menu, QStringLiteral("Remover dos favoritos"))->trigger();
        QCOMPARE(panel.pinned(), QStringList{"sub"});
        QCOMPARE(changed.size(), 1);
    }

    void recentListKeepsEightAndForgetsHiddenOnes()
    {
        FavoritesPanel panel;
        panel.setRoot(m_root);
        QStringList open;
        for (int i = 0; i < 12; ++i)
            open << path(QStringLiteral("n%1.md").arg(i));
        open.insert(3, open.at(1)); // duplicates are skipped
        open.insert(0, QString());
        QSignalSpy changed(&panel, &FavoritesPanel::changed);
        panel.setRecent(open);
        QCOMPARE(panel.recents().size(), FavoritesPanel::kMaxRecents);
        QCOMPARE(panel.recents().first(), path("n0.md"));
        QCOMPARE(panel.recents().last(), path("n7.md"));
        QCOMPARE(panel.tree()->topLevelItem(1)->text(0), QStringLiteral("Recentes"));
        QCOMPARE(changed.size(), 0);

        // "Remover dos recentes" hides the file while it stays open.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTreeWidgetItem *first = panel.tree()->topLevelItem(1)->child(0);
        {
            QMenu menu;
            QVERIFY(panel.fillContextMenu(&menu, pointOf(panel, first)));
            QVERIFY(actionNamed(&menu, QStringLiteral("Adicionar aos favoritos")));
            actionNamed(&menu, QStringLiteral("Remover dos recentes"))->trigger();
        }
        QCOMPARE(changed.size(), 1);
        QCOMPARE(panel.hiddenRecents(), QStringList{path("n0.md")});
        QVERIFY(!panel.recents().contains(path("n0.md")));
        panel.setRecent(open);
        QVERIFY(!panel.recents().contains(path("n0.md")));
        QCOMPARE(changed.size(), 1);
        // Once its tab is closed the hidden entry is dropped, so it shows when opened again.
        open.removeAll(path("n0.md"));
        panel.setRecent(open);
        QVERIFY(panel.hiddenRecents().isEmpty());
        QCOMPARE(changed.size(), 2);
        panel.setRecent({path("n0.md")});
        QCOMPARE(panel.recents(), QStringList{path("n0.md")});

        // The session's hidden list takes the path out of the recent group at once.
        panel.setHiddenRecents({path("n0.md"), path("n0.md")});
        QCOMPARE(panel.hiddenRecents(), QStringList{path("n0.md")});
        QCOMPARE(panel.tree()->topLevelItemCount(), 1);
        QCOMPARE(changed.size(), 2);
    }

    void recentFileOutsideTheRootCannotBePinned()
    {
        FavoritesPanel panel;
        panel.setRoot(m_root);
        const QString outside = m_tmp.filePath(QStringLiteral("loose.txt"));
        touch(outside);
        panel.setRecent({outside});
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QMenu menu;
        QVERIFY(
            panel.fillContextMenu(&menu, pointOf(panel, panel.tree()->topLevelItem(1)->child(0))));
        QSignalSpy changed(&panel, &FavoritesPanel::changed);
        actionNamed(&menu, QStringLiteral("Adicionar aos favoritos"))->trigger();
        QVERIFY(panel.pinned().isEmpty());
        QCOMPARE(changed.size(), 0);
    }

    void activationOpensFileItemsOnly()
    {
        FavoritesPanel panel;
        panel.setRoot(m_root);
        QVERIFY(panel.pin(path("a.md")));
        QSignalSpy open(&panel, &FavoritesPanel::openRequested);
        QTreeWidgetItem *group = panel.tree()->topLevelItem(0);
        emit panel.tree()->itemClicked(group, 0);
        QCOMPARE(open.size(), 0);
        emit panel.tree()->itemActivated(group->child(0), 0);
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().first().toString(), path("a.md"));

        // A new root empties every list.
        panel.setRecent({path("a.md")});
        panel.setRoot(m_tmp.path());
        QVERIFY(panel.pinned().isEmpty());
        QVERIFY(panel.recents().isEmpty());
    }
};

QTEST_MAIN(TestFavoritesPanel)
#include "tst_favoritespanel.moc"
