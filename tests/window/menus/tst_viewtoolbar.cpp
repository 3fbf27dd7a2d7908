#include "editors/code/iedittarget.h"
#include "window/menus/shortcuthints.h"
#include "window/menus/viewtoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

class TestViewToolbar : public QObject
{
    Q_OBJECT

private slots:
    void createdBarIsFixed();
    void menuButtonRebuildsEachOpening();
    void compactBarDropsLabels();
    void shortcutHints();
    void glyphsAndColouredIcons();
    void editActionsAskTheTarget();
};

void TestViewToolbar::createdBarIsFixed()
{
    QWidget parent;
    QToolBar *bar = viewtoolbar::create(&parent, "baseBar");
    QCOMPARE(bar->objectName(), QString("baseBar"));
    QVERIFY(!bar->isMovable());
    QVERIFY(!bar->isFloatable());
    QCOMPARE(bar->iconSize(), QSize(16, 16));
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    for (QToolButton *button : bar->findChildren<QToolButton *>()) {
        if (button->objectName() != "qt_toolbar_ext_button")
            continue;
        QVERIFY(button->property("zuSetaPropria").toBool());
        // A second installation does not stack painters.
        const int children = int(button->children().size());
        viewtoolbar::installExtensionArrows(bar);
        QCOMPARE(int(button->children().size()), children);
    }
}

void TestViewToolbar::menuButtonRebuildsEachOpening()
{
    QWidget parent;
    QToolBar *bar = viewtoolbar::create(&parent, nullptr);
    int fills = 0;
    QToolButton *button = viewtoolbar::addMenuButton(
        bar, "ctColumnsButton", "table", "Colunas", QString(), [&fills](QMenu *menu) {
            ++fills;
            menu->addMenu("sub")->addAction("x");
            new QActionGroup(menu);
        });
    QMenu *menu = button->menu();
    emit menu->aboutToShow();
    emit menu->aboutToShow();
    QCOMPARE(fills, 2);
    QCOMPARE(menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(menu->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly).size(), 1);
}

void TestViewToolbar::compactBarDropsLabels()
{
    QWidget parent;
    QToolBar *bar = viewtoolbar::create(&parent, nullptr);
    QToolButton *sort
        = viewtoolbar::addMenuButton(bar, nullptr, "sort", "Ordenar por coluna", QString(), {});
    QToolButton *group
        = viewtoolbar::addMenuButton(bar, nullptr, "group", "Agrupar", "Agrupar linhas", {});
    auto *search = new QLineEdit;
    bar->addWidget(search);
    viewtoolbar::makeCompact(bar, search, 140);
    QCOMPARE(search->minimumWidth(), 140);
    QCOMPARE(sort->toolTip(), QString("Ordenar por coluna"));
    QCOMPARE(group->toolTip(), QString("Agrupar linhas"));
    parent.resize(2100, 40);
    parent.show();
    bar->resize(60, 30);
    QCoreApplication::processEvents();
    QCOMPARE(sort->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(group->toolButtonStyle(), Qt::ToolButtonIconOnly);
    bar->resize(2000, 30);
    QCoreApplication::processEvents();
    QCOMPARE(sort->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(group->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

void TestViewToolbar::shortcutHints()
{
    QWidget root;
    auto *button = new QToolButton(&root);
    auto *action = new QAction("Localizar", &root);
    action->setShortcut(QKeySequence("Ctrl+F"));
    button->setDefaultAction(action);
    button->setToolTip(QString());
    shortcuthints::apply(&root);
    QCOMPARE(button->toolTip(), QString("Ctrl+F"));
    shortcuthints::appendToToolTip(button, "Ctrl+F");
    QCOMPARE(button->toolTip(), QString("Ctrl+F"));
    QLabel label;
    label.setToolTip("Buscar");
    shortcuthints::appendToToolTip(&label, "F3");
    QCOMPARE(label.toolTip(), QString("Buscar (F3)"));
    shortcuthints::appendToToolTip(nullptr, "F3");
}

void TestViewToolbar::glyphsAndColouredIcons()
{
    auto iconOf = [](const QColor &fill, const QColor &second) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.fillRect(2, 2, 6, 12, fill);
        painter.fillRect(8, 2, 6, 12, second);
        return QIcon(pixmap);
    };
    QAction glyph;
    const QIcon grey = iconOf(QColor(60, 60, 60), QColor(70, 70, 70));
    QVERIFY(!viewtoolbar::glyphBase(&glyph, grey).isNull());
    QVERIFY(glyph.property("zuIconeOriginal").isValid());

    QAction coloured;
    const QIcon red = iconOf(Qt::red, Qt::red);
    QVERIFY(viewtoolbar::glyphBase(&coloured, red).isNull());
    QCOMPARE(coloured.property("zuNaoGlifo").toLongLong(), red.cacheKey());

    QAction twoTone;
    QVERIFY(viewtoolbar::glyphBase(&twoTone, iconOf(Qt::black, Qt::white)).isNull());

    // Tinting recolours glyphs only, and starts from the stored original each time.
    QWidget root;
    auto *tinted = new QAction(grey, "a", &root);
    auto *kept = new QAction(red, "b", &root);
    root.addAction(tinted);
    viewtoolbar::tintIcons(&root);
    QVERIFY(tinted->property("zuTinta").isValid());
    QCOMPARE(tinted->property("zuTingido").toLongLong(), tinted->icon().cacheKey());
    QCOMPARE(kept->icon().cacheKey(), red.cacheKey());
}

void TestViewToolbar::editActionsAskTheTarget()
{
    struct Target : IEditTarget
    {
        QStringList calls;
        void undo() override { calls << "undo"; }
        void redo() override { calls << "redo"; }
        void cut() override { calls << "cut"; }
        void copy() override { calls << "copy"; }
        void paste() override { calls << "paste"; }
    } target;
    IEditTarget *current = nullptr;
    QObject parent;
    const viewtoolbar::EditActions actions
        = viewtoolbar::createEditActions(&parent, [&current] { return current; });
    actions.copy->trigger();
    current = &target;
    actions.redo->trigger();
    actions.cut->trigger();
    QCOMPARE(target.calls, QStringList({"redo", "cut"}));
    QCOMPARE(actions.paste->toolTip(), QString("Colar (Ctrl+V)"));
    QVERIFY(actions.undo->shortcuts().isEmpty());
    QToolBar bar;
    viewtoolbar::addEditActions(&bar, actions);
    QCOMPARE(bar.actions().size(), 6);
}

QTEST_MAIN(TestViewToolbar)
#include "tst_viewtoolbar.moc"
