#pragma once

#include <QString>

#include <functional>

class IEditTarget;
class QAction;
class QIcon;
class QLabel;
class QMenu;
class QObject;
class QPixmap;
class QToolBar;
class QToolButton;
class QWidget;

// The compact toolbars of views: fixed icon-only bars with a double-chevron overflow button,
// labelled drop-down buttons rebuilt at each opening, bars whose labels give way when narrow,
// the window's edit actions and the tinting of monochrome bitmap glyphs.
namespace viewtoolbar {

struct Bars
{
    QToolBar *tabsBar = nullptr;
    QToolBar *bar = nullptr;
    QLabel *countLabel = nullptr;
    QToolButton *moreButton = nullptr;
    QMenu *moreMenu = nullptr;
};

struct EditActions
{
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    QAction *cut = nullptr;
    QAction *copy = nullptr;
    QAction *paste = nullptr;
};

using EditTargetProvider = std::function<IEditTarget *()>;

QToolBar *create(QWidget *parent, const char *objectName);
Bars createPair(QWidget *parent, const char *firstName, const char *secondName);
void addMoreMenu(Bars &bars,
                 QWidget *keepWide,
                 const QString &countLabelName,
                 const QString &moreButtonName);
QToolButton *addMenuButton(QToolBar *toolbar,
                           const char *objectName,
                           const QString &iconName,
                           const QString &text,
                           const QString &toolTip,
                           const std::function<void(QMenu *)> &filler,
                           QAction **actionOut = nullptr);
// Clears the menu and deletes the submenus and action groups of its previous filling.
void clearMenu(QMenu *menu);
void makeCompact(QToolBar *toolbar, QWidget *keepWide, int minimumWidth);
void installExtensionArrows(QWidget *root);
void tintIcons(QWidget *root);
// The untinted monochrome glyph of an icon, or a null pixmap when it is not one.
QPixmap glyphBase(QObject *object, const QIcon &icon);
EditActions createEditActions(QObject *parent, EditTargetProvider target);
void addEditActions(QToolBar *toolbar, const EditActions &actions);

} // namespace viewtoolbar
