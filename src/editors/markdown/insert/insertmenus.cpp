// The Insert, Format and template-field menus of the Markdown editors, filled from the insert
// catalogue. The menus hold no state; a host fills them each time they are about to show.

#include "editors/markdown/insert/insertcatalog.h"

#include "window/icons/icons.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QMenu>

namespace insertcatalog {

namespace {

using Callback = std::function<void(const QString &id)>;

void addItem(QMenu *menu,
             const QList<Item> &catalogue,
             const QString &id,
             QObject *context,
             const Callback &callback)
{
    const Item item = find(catalogue, id);
    if (item.id.isEmpty())
        return;
    QAction *action = menu->addAction(icons::icon(item.icon),
                                      item.menuLabel.isEmpty() ? item.label : item.menuLabel);
    if (!item.description.isEmpty())
        action->setStatusTip(item.description);
    const QString chosen = item.id;
    QObject::connect(action, &QAction::triggered, context, [callback, chosen] {
        if (callback)
            callback(chosen);
    });
}

QMenu *subMenu(QMenu *menu, const char *title, const char *icon)
{
    QMenu *sub = menu->addMenu(icons::icon(QString::fromLatin1(icon)),
                               QCoreApplication::translate("MarkdownEditor", title));
    return sub;
}

} // namespace

void fillInsertMenu(QMenu *menu,
                    QObject *context,
                    bool withTemplateFields,
                    const Callback &callback)
{
    if (!menu)
        return;
    if (!context)
        context = menu;
    const QList<Item> catalogue = all(false);
    if (withTemplateFields) {
        QMenu *fields = subMenu(
            menu, QT_TRANSLATE_NOOP("MarkdownEditor", "Campos do modelo"), "template-field");
        fields->setObjectName(QStringLiteral("insertTemplateFields"));
        fillTemplateFieldMenu(fields, [callback](const Item &item) {
            if (callback)
                callback(item.id);
        });
        menu->addSeparator();
    }
    for (const char *id : {"wikilink", "link", "image"})
        addItem(menu, catalogue, QString::fromLatin1(id), context, callback);
    menu->addSeparator();
    for (const char *id : {"table", "code", "hr", "pagebreak"})
        addItem(menu, catalogue, QString::fromLatin1(id), context, callback);
    menu->addSeparator();

    QMenu *diagrams = subMenu(
        menu, QT_TRANSLATE_NOOP("MarkdownEditor", "Diagrama (Mermaid)"), "insert-diagram");
    diagrams->setToolTipsVisible(true);
    for (const Item &item : catalogue) {
        if (item.id.startsWith(QLatin1String("mermaid."))
            && item.id != QLatin1String("mermaid.all"))
            addItem(diagrams, catalogue, item.id, context, callback);
    }
    diagrams->addSeparator();
    addItem(diagrams, catalogue, QStringLiteral("mermaid.all"), context, callback);

    QMenu *maths
        = subMenu(menu, QT_TRANSLATE_NOOP("MarkdownEditor", "Fórmula (LaTeX)"), "insert-formula");
    addItem(maths, catalogue, QStringLiteral("math.inline"), context, callback);
    addItem(maths, catalogue, QStringLiteral("math.block"), context, callback);

    addItem(menu, catalogue, QStringLiteral("smiles"), context, callback);

    QMenu *calendar
        = subMenu(menu, QT_TRANSLATE_NOOP("MarkdownEditor", "Calendário"), "insert-calendar");
    for (const char *id : {"calendar", "calendar.week", "calendar.timetable"})
        addItem(calendar, catalogue, QString::fromLatin1(id), context, callback);

    QMenu *callouts
        = subMenu(menu, QT_TRANSLATE_NOOP("MarkdownEditor", "Destaque (callout)"), "callout-note");
    for (const Item &item : catalogue) {
        if (item.id.startsWith(QLatin1String("callout.")))
            addItem(callouts, catalogue, item.id, context, callback);
    }

    menu->addSeparator();
    for (const char *id : {"details", "footnote", "toc", "deflist"})
        addItem(menu, catalogue, QString::fromLatin1(id), context, callback);
}

void fillTemplateFieldMenu(QMenu *menu, const std::function<void(const Item &item)> &callback)
{
    if (!menu)
        return;
    for (const Item &item : templateFields()) {
        if (item.id == QLatin1String("tplfield.pergunta"))
            menu->addSeparator();
        QAction *action = menu->addAction(item.menuLabel + QLatin1Char('\t') + item.syntax);
        action->setData(item.syntax);
        QObject::connect(action, &QAction::triggered, menu, [callback, item] {
            if (callback)
                callback(item);
        });
    }
}

QHash<QString, QAction *> fillFormatMenu(QMenu *menu, QObject *context, const Callback &callback)
{
    QHash<QString, QAction *> actions;
    if (!menu)
        return actions;
    if (!context)
        context = menu;
    auto add = [&](QMenu *target,
                   const QString &id,
                   const char *translationContext,
                   const char *text,
                   const QString &keys,
                   bool checkable) {
        QString label = QCoreApplication::translate(translationContext, text);
        if (!keys.isEmpty())
            label += QLatin1Char('\t') + keys;
        QAction *action = target->addAction(label);
        action->setCheckable(checkable);
        QObject::connect(action, &QAction::triggered, context, [callback, id] {
            if (callback)
                callback(id);
        });
        actions.insert(id, action);
    };
    add(menu,
        QStringLiteral("bold"),
        "MarkdownEditor",
        QT_TRANSLATE_NOOP("MarkdownEditor", "Negrito"),
        QStringLiteral("Ctrl+B"),
        true);
    add(menu,
        QStringLiteral("italic"),
        "MarkdownEditor",
        QT_TRANSLATE_NOOP("MarkdownEditor", "Itálico"),
        QStringLiteral("Ctrl+I"),
        true);
    add(menu,
        QStringLiteral("strike"),
        "MarkdownEditor",
        QT_TRANSLATE_NOOP("MarkdownEditor", "Tachado"),
        QStringLiteral("Ctrl+Shift+X"),
        true);
    add(menu,
        QStringLiteral("highlight"),
        "MarkdownEditor",
        QT_TRANSLATE_NOOP("MarkdownEditor", "Realce"),
        QStringLiteral("Ctrl+Shift+H"),
        true);
    add(menu,
        QStringLiteral("code"),
        "WysiwygEditor",
        QT_TRANSLATE_NOOP("WysiwygEditor", "Código inline"),
        QStringLiteral("Ctrl+Shift+C"),
        true);
    menu->addSeparator();
    add(menu,
        QStringLiteral("sup"),
        "MarkdownEditor",
        QT_TRANSLATE_NOOP("MarkdownEditor", "Sobrescrito"),
        QString(),
        true);
    add(menu,
        QStringLiteral("sub"),
        "MarkdownEditor",
        QT_TRANSLATE_NOOP("MarkdownEditor", "Subscrito"),
        QString(),
        true);

    menu->addSeparator();
    QMenu *headings = menu->addMenu(QCoreApplication::translate("WysiwygEditor", "Cabeçalho"));
    headings->setObjectName(QStringLiteral("wysiwygHeadingMenu"));
    for (int level = 1; level <= 6; ++level) {
        const QString id = QStringLiteral("heading.%1").arg(level);
        QAction *action = headings->addAction(
            QCoreApplication::translate("MarkdownView", "Cabeçalho %1").arg(level)
            + QStringLiteral("\tCtrl+%1").arg(level));
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, context, [callback, id] {
            if (callback)
                callback(id);
        });
        actions.insert(id, action);
    }
    headings->addSeparator();
    add(headings,
        QStringLiteral("heading.0"),
        "WysiwygEditor",
        QT_TRANSLATE_NOOP("WysiwygEditor", "Parágrafo"),
        QString(),
        true);

    menu->addSeparator();
    add(menu,
        QStringLiteral("bullet"),
        "MarkdownEditor",
        QT_TRANSLATE_NOOP("MarkdownEditor", "Lista com marcadores"),
        QString(),
        false);
    add(menu,
        QStringLiteral("ordered"),
        "MarkdownEditor",
        QT_TRANSLATE_NOOP("MarkdownEditor", "Lista numerada"),
        QString(),
        false);
    add(menu,
        QStringLiteral("task"),
        "WysiwygEditor",
        QT_TRANSLATE_NOOP("WysiwygEditor", "Caixa de tarefa"),
        QString(),
        false);
    add(menu,
        QStringLiteral("quote"),
        "MarkdownEditor",
        QT_TRANSLATE_NOOP("MarkdownEditor", "Citação"),
        QString(),
        false);
    return actions;
}

} // namespace insertcatalog
