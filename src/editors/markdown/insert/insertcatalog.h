#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QObject;
template<class Key, class T>
class QHash;

// The one list of things the Markdown editors insert: menus, the slash menu and the template
// bar build from it. Pure data, built afresh on each call; the host editor performs the edit.
namespace insertcatalog {

enum Kind : int {
    Inline = 0,
    Block = 1,
    Line = 2,
    TemplateField = 3,
};

struct Item
{
    QString id;
    QString label;
    QString menuLabel;
    QString description;
    QString syntax;
    QString icon;
    QStringList keywords;
    int kind = Block;
    bool opensDialog = false;
};

// The whole catalogue in its fixed order; the template fields first when asked for.
QList<Item> all(bool withTemplateFields);
QList<Item> templateFields();
// The first item with exactly that id, or an empty item.
Item find(const QList<Item> &items, const QString &id);

// Menu builders: each pick reports the item's id (or the whole item) to the callback.
void fillInsertMenu(QMenu *menu,
                    QObject *context,
                    bool withTemplateFields,
                    const std::function<void(const QString &id)> &callback);
void fillTemplateFieldMenu(QMenu *menu, const std::function<void(const Item &item)> &callback);
QHash<QString, QAction *> fillFormatMenu(QMenu *menu,
                                         QObject *context,
                                         const std::function<void(const QString &id)> &callback);

} // namespace insertcatalog
