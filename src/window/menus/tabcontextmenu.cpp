#include "window/menus/tabcontextmenu.h"

#include "app/store/store.h"
#include "window/icons/colorlabels.h"
#include "window/icons/icons.h"
#include "window/mainwindow.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filelist.h"
#include "window/tree/filetreecontroller.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

namespace {

QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

const QString kPaletteKey = QStringLiteral("tabPalette");

} // namespace

int TabContextMenu::PageRef::index() const
{
    if (!tabs || !page)
        return -1;
    return tabs->indexOf(page);
}

TabContextMenu::TabContextMenu(MainWindow *window)
    : QObject(window)
    , m_window(window)
{
    askColor = [window](const QColor &start) {
        return QColorDialog::getColor(start, window, windowText("Cor personalizada"));
    };
}

void TabContextMenu::show(TesselTabBar *bar, const QPoint &pos)
{
    if (!bar)
        return;
    TesselTabWidget *tabs = nullptr;
    for (QTabWidget *pane : m_window->allTabWidgets()) {
        if (pane == bar->parentWidget())
            tabs = qobject_cast<TesselTabWidget *>(pane);
    }
    if (!tabs) {
        tabs = m_window->mainTabWidget();
        bar = TesselTabWidget::barOf(tabs);
    }
    const int index = bar ? bar->tabAt(pos) : -1;
    if (index < 0)
        return;
    QMenu menu(m_window);
    fill(&menu, tabs, index);
    menu.exec(bar->mapToGlobal(pos));
}

void TabContextMenu::fill(QMenu *menu, TesselTabWidget *tabs, int index)
{
    if (!menu || !tabs || !tabs->widget(index))
        return;
    menu->setToolTipsVisible(true);
    MainWindow *w = m_window;
    const PageRef ref{tabs, tabs->widget(index)};
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    const QString path = w->tabDocumentPath(tabs->widget(index));
    const bool isMain = tabs == w->mainTabWidget();

    const bool pinned = bar && bar->isPinned(index);
    QObject::connect(
        menu->addAction(icons::icon(QStringLiteral("pin")),
                        pinned ? windowText("Desafixar aba") : windowText("Fixar aba")),
        &QAction::triggered,
        menu,
        [ref, pinned] {
            const int i = ref.index();
            if (TesselTabBar *b = TesselTabWidget::barOf(ref.tabs); b && i >= 0)
                b->setPinned(i, !pinned);
        });
    menu->addSeparator();

    QMenu *colors
        = menu->addMenu(icons::icon(QStringLiteral("tab-color")), windowText("Cor da aba"));
    fillColorMenu(colors, bar ? bar->tabColor(index) : QColor(), [w, ref](const QColor &c) {
        const int i = ref.index();
        if (i < 0)
            return;
        if (FileTreeController *files = w->fileTreeController())
            files->colorTabAt(ref.tabs, i, c);
        else if (TesselTabBar *b = TesselTabWidget::barOf(ref.tabs))
            b->setTabColor(i, c);
    });
    if (!path.isEmpty()) {
        filelist::fillCopyPathMenu(filelist::addCopyPathMenu(menu), path, {}, w->rootPath());
    }
    if (!path.isEmpty() && w->offersFavorites()) {
        menu->addSeparator();
        QPointer<MainWindow> guarded(w);
        QAction *favorite
            = menu->addAction(icons::icon(QStringLiteral("star")),
                              w->isFavorite(path) ? windowText("Remover dos favoritos")
                                                  : windowText("Adicionar aos favoritos"));
        favorite->setObjectName(QStringLiteral("tabFavoriteAct"));
        QObject::connect(favorite, &QAction::triggered, menu, [guarded, path] {
            if (guarded)
                guarded->toggleFavorite(path);
        });
    }
    menu->addSeparator();

    PaneManager *panes = w->paneManager();
    QString why;
    QAction *right = menu->addAction(windowText("Mover para um novo painel à direita"));
    right->setObjectName(QStringLiteral("moveTabRightAct"));
    right->setEnabled(panes->canMoveTabToNewPane(tabs, index, &why));
    right->setToolTip(why);
    QObject::connect(right, &QAction::triggered, menu, [w, ref] {
        const int i = ref.index();
        if (i >= 0 && w->paneManager()->canMoveTabToNewPane(ref.tabs, i))
            w->paneManager()->moveTabToNewPane(ref.tabs, ref.tabs, i);
    });
    TesselTabWidget *other = panes->paneRelative(tabs, 1);
    const bool hasOther = other && other != tabs;
    const struct
    {
        const char *text;
        const char *name;
        int step;
    } moves[] = {
        {QT_TRANSLATE_NOOP("MainWindow", "Mover para o próximo painel"), "moveTabNextPaneAct", 1},
        {QT_TRANSLATE_NOOP("MainWindow", "Mover para o painel anterior"),
         "moveTabPrevPaneAct",
         -1}};
    for (const auto &m : moves) {
        QAction *a = menu->addAction(windowText(m.text));
        a->setObjectName(QLatin1String(m.name));
        a->setEnabled(hasOther);
        if (!hasOther)
            a->setToolTip(windowText("Não há outro painel"));
        const int step = m.step;
        QObject::connect(a, &QAction::triggered, menu, [w, ref, step] {
            const int i = ref.index();
            if (i >= 0)
                w->paneManager()->moveTabToOtherPane(ref.tabs, i, step);
        });
    }
    if (!path.isEmpty() && isMain) {
        QAction *a = menu->addAction(icons::icon(QStringLiteral("new-window")),
                                     windowText("Abrir em nova janela"));
        a->setObjectName(QStringLiteral("detachTabAct"));
        a->setEnabled(canDetach(index));
        if (!a->isEnabled())
            a->setToolTip(windowText("Este tipo de arquivo depende do espaço."));
        QObject::connect(a, &QAction::triggered, menu, [this, w, ref] {
            const int i = ref.index();
            if (i < 0 || ref.tabs != w->mainTabWidget() || !canDetach(i))
                return;
            const QString detached = w->tabDocumentPath(ref.page);
            if (w->closeTabAt(static_cast<QTabWidget *>(ref.tabs), i))
                emit w->requestDetachTab(detached);
        });
    }
    menu->addSeparator();

    if (isMain) {
        QObject::connect(
            menu->addAction(icons::icon(QStringLiteral("cross-button")), windowText("Fechar aba")),
            &QAction::triggered,
            menu,
            [w, ref] {
                const int i = ref.index();
                if (i >= 0)
                    w->closeTabAt(static_cast<QTabWidget *>(ref.tabs), i);
            });
        QObject::connect(menu->addAction(windowText("Fechar as outras")),
                         &QAction::triggered,
                         menu,
                         [this, ref] { closeOthers(ref); });
        QObject::connect(menu->addAction(icons::icon(QStringLiteral("cross-octagon")),
                                         windowText("Fechar todas as abas")),
                         &QAction::triggered,
                         menu,
                         [this] { closeAll(); });
    } else {
        QObject::connect(
            menu->addAction(icons::icon(QStringLiteral("cross-button")), windowText("Fechar aba")),
            &QAction::triggered,
            menu,
            [ref] {
                const int i = ref.index();
                if (i >= 0)
                    emit ref.tabs->tabCloseRequested(i);
            });
    }
}

void TabContextMenu::closeOthers(const PageRef &ref)
{
    QTabWidget *tabs = m_window->mainTabWidget();
    if (ref.index() < 0 || ref.tabs != tabs)
        return;
    for (int i = tabs->count() - 1; i >= 0; --i) {
        if (i >= tabs->count() || tabs->widget(i) == ref.page)
            continue;
        if (!m_window->closeTabAt(tabs, i))
            return;
    }
}

void TabContextMenu::closeAll()
{
    // Every prompt of the close road is shown, even inside a bulk close.
    const bool wasBulk = m_window->bulkClosing();
    m_window->setBulkClosing(false);
    QTabWidget *tabs = m_window->mainTabWidget();
    for (int i = tabs->count() - 1; i >= 0; --i) {
        if (i < tabs->count() && !m_window->closeTabAt(tabs, i))
            break;
    }
    m_window->setBulkClosing(wasBulk);
}

void TabContextMenu::fillColorMenu(QMenu *menu,
                                   const QColor &current,
                                   const std::function<void(QColor)> &apply)
{
    for (const QColor &c : palette()) {
        QPixmap swatch(14, 14);
        swatch.fill(c);
        QAction *a = menu->addAction(QIcon(swatch), colorName(c));
        a->setCheckable(true);
        a->setChecked(current.isValid() && c.isValid() && current.rgb() == c.rgb());
        QObject::connect(a, &QAction::triggered, menu, [apply, c] { apply(c); });
    }
    menu->addSeparator();
    QObject::connect(menu->addAction(windowText("Personalizar...")),
                     &QAction::triggered,
                     menu,
                     [this, apply, current] {
                         const QColor chosen = askColor(
                             current.isValid() ? current : QColor(QStringLiteral("#2563eb")));
                         if (chosen.isValid())
                             apply(chosen);
                     });
    QObject::connect(menu->addAction(windowText("Limpar")), &QAction::triggered, menu, [apply] {
        apply(QColor());
    });
}

QList<QColor> TabContextMenu::palette() const
{
    Store *store = m_window->store();
    QStringList names = store ? store->stringList(kPaletteKey) : QStringList();
    if (names.isEmpty()) {
        for (const auto &[name, hex] : colorlabels::palette())
            names << hex;
        if (store)
            store->setStringList(kPaletteKey, names);
    }
    QList<QColor> out;
    for (const QString &name : names)
        out << QColor::fromString(name);
    return out;
}

QString TabContextMenu::colorName(const QColor &color)
{
    const QString hex = color.name();
    for (const auto &[name, labelHex] : colorlabels::palette()) {
        if (hex.compare(labelHex, Qt::CaseInsensitive) == 0)
            return colorlabels::displayName(name);
    }
    return hex;
}

bool TabContextMenu::canDetach(int index) const
{
    TesselTabWidget *tabs = m_window->mainTabWidget();
    if (!tabs || index < 0 || index >= tabs->count())
        return false;
    const QString path = m_window->tabDocumentPath(tabs->widget(index));
    return !path.isEmpty() && !isWorkspaceBoundFile(path);
}

bool TabContextMenu::isWorkspaceBoundFile(const QString &path)
{
    static const QStringList bound = {QStringLiteral("zuc"),
                                      QStringLiteral("zue"),
                                      QStringLiteral("zusm"),
                                      QStringLiteral("zus"),
                                      QStringLiteral("zush"),
                                      QStringLiteral("zut"),
                                      QStringLiteral("zub"),
                                      QStringLiteral("zud")};
    return bound.contains(QFileInfo(path).suffix().toLower());
}
