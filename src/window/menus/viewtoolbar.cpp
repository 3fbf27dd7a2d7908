#include "window/menus/viewtoolbar.h"

#include "editors/code/iedittarget.h"
#include "window/icons/icons.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace viewtoolbar {

namespace {

const char kOwnArrow[] = "zuSetaPropria";
const char kTint[] = "zuTinta";
const char kTinted[] = "zuTingido";
const char kOriginal[] = "zuIconeOriginal";
const char kNotGlyph[] = "zuNaoGlifo";

class CompactFilter : public QObject
{
public:
    CompactFilter(QToolBar *toolbar, QWidget *keepWide, QList<QToolButton *> buttons)
        : QObject(toolbar)
        , m_toolbar(toolbar)
        , m_keepWide(keepWide)
        , m_buttons(std::move(buttons))
    {}

    void apply()
    {
        if (m_busy)
            return;
        m_busy = true;
        int needed = 0;
        int spacing = 0;
        if (QLayout *layout = m_toolbar->layout()) {
            const QMargins margins = layout->contentsMargins();
            needed = margins.left() + margins.right();
            spacing = layout->spacing();
        }
        for (QAction *action : m_toolbar->actions()) {
            if (!action->isVisible())
                continue;
            QWidget *widget = m_toolbar->widgetForAction(action);
            if (!widget)
                continue;
            auto *button = qobject_cast<QToolButton *>(widget);
            if (button && m_buttons.contains(button)) {
                if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
                    needed += button->sizeHint().width() + spacing;
                } else {
                    const QFontMetrics metrics(button->font());
                    const int text = metrics.size(Qt::TextShowMnemonic, button->text()).width();
                    needed += text + button->sizeHint().width()
                              + 2 * metrics.horizontalAdvance(QLatin1Char(' ')) + 4 + spacing;
                }
            } else if (m_keepWide && widget == m_keepWide) {
                needed += widget->minimumWidth() + spacing;
            } else if (widget->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding
                       && !widget->sizeHint().isValid()) {
                needed += spacing;
            } else {
                needed += qMax(0, widget->sizeHint().width()) + spacing;
            }
        }
        const Qt::ToolButtonStyle style
            = m_toolbar->width() < needed ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon;
        for (QToolButton *button : std::as_const(m_buttons))
            button->setToolButtonStyle(style);
        m_busy = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_toolbar
            && (event->type() == QEvent::Resize || event->type() == QEvent::Show
                || event->type() == QEvent::LayoutRequest)) {
            apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QToolBar *m_toolbar = nullptr;
    QPointer<QWidget> m_keepWide;
    QList<QToolButton *> m_buttons;
    bool m_busy = false;
};

class ExtensionArrowPainter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *button = qobject_cast<QToolButton *>(watched);
        if (!button || event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        QPainter painter(button);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF rect = button->rect();
        if (button->isDown() || button->underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(button->palette().color(QPalette::Button));
            painter.drawRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
        }
        QPen pen(button->palette().color(QPalette::WindowText), 1.4);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF c = rect.center();
        for (int i = 0; i < 2; ++i) {
            const qreal x = c.x() - 3.5 + 4 * i;
            const QPointF points[] = {{x, c.y() - 3}, {x + 3, c.y()}, {x, c.y() + 3}};
            painter.drawPolyline(points, 3);
        }
        return true;
    }
};

void markNotGlyph(QObject *object, const QIcon &icon)
{
    object->setProperty(kNotGlyph, icon.cacheKey());
}

QIcon iconOf(QObject *object)
{
    if (auto *action = qobject_cast<QAction *>(object))
        return action->icon();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->icon();
    return {};
}

void setIconOf(QObject *object, const QIcon &icon)
{
    if (auto *action = qobject_cast<QAction *>(object))
        action->setIcon(icon);
    else if (auto *button = qobject_cast<QAbstractButton *>(object))
        button->setIcon(icon);
}

void tintObject(QObject *object, const QColor &colour)
{
    const QIcon current = iconOf(object);
    const QVariant tint = object->property(kTint);
    const QVariant tinted = object->property(kTinted);
    if (tint.isValid() && tinted.isValid() && tint.toUInt() == colour.rgba()
        && tinted.toLongLong() == current.cacheKey()) {
        return;
    }
    const QPixmap base = glyphBase(object, current);
    if (base.isNull())
        return;
    QPixmap pixmap(base.size());
    pixmap.setDevicePixelRatio(base.devicePixelRatio());
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.drawPixmap(0, 0, base);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), colour);
    }
    const QIcon icon(pixmap);
    setIconOf(object, icon);
    object->setProperty(kTint, colour.rgba());
    object->setProperty(kTinted, icon.cacheKey());
}

} // namespace

QToolBar *create(QWidget *parent, const char *objectName)
{
    auto *bar = new QToolBar(parent);
    if (objectName)
        bar->setObjectName(QLatin1String(objectName));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(16, 16));
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    installExtensionArrows(bar);
    tintIcons(bar);
    return bar;
}

Bars createPair(QWidget *parent, const char *firstName, const char *secondName)
{
    Bars bars;
    bars.tabsBar = create(parent, firstName);
    bars.bar = create(parent, secondName);
    return bars;
}

void addMoreMenu(Bars &bars,
                 QWidget *keepWide,
                 const QString &countLabelName,
                 const QString &moreButtonName)
{
    if (!bars.tabsBar)
        return;
    auto *stretch = new QWidget(bars.tabsBar);
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bars.tabsBar->addWidget(stretch);

    bars.countLabel = new QLabel(bars.tabsBar);
    bars.countLabel->setObjectName(countLabelName);
    bars.countLabel->setContentsMargins(0, 0, 8, 0);
    bars.tabsBar->addWidget(bars.countLabel);

    bars.moreButton = new QToolButton(bars.tabsBar);
    bars.moreButton->setObjectName(moreButtonName);
    bars.moreButton->setIcon(icons::icon(QStringLiteral("ui-menu")));
    bars.moreButton->setToolTip(QCoreApplication::translate("viewtoolbar", "Mais ações"));
    bars.moreButton->setPopupMode(QToolButton::InstantPopup);
    bars.moreMenu = new QMenu(bars.moreButton);
    bars.moreMenu->setToolTipsVisible(true);
    bars.moreButton->setMenu(bars.moreMenu);
    bars.tabsBar->addWidget(bars.moreButton);

    makeCompact(bars.bar, keepWide, 140);
}

QToolButton *addMenuButton(QToolBar *toolbar,
                           const char *objectName,
                           const QString &iconName,
                           const QString &text,
                           const QString &toolTip,
                           const std::function<void(QMenu *)> &filler,
                           QAction **actionOut)
{
    auto *button = new QToolButton(toolbar);
    if (objectName)
        button->setObjectName(QLatin1String(objectName));
    button->setText(text);
    button->setIcon(icons::icon(iconName));
    button->setToolTip(toolTip);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    button->setMenu(menu);
    if (filler) {
        QObject::connect(menu, &QMenu::aboutToShow, button, [menu, filler] {
            clearMenu(menu);
            filler(menu);
        });
    }
    QAction *action = toolbar->addWidget(button);
    if (actionOut)
        *actionOut = action;
    return button;
}

void clearMenu(QMenu *menu)
{
    if (!menu)
        return;
    menu->clear();
    const QObjectList children = menu->children();
    for (QObject *child : children) {
        if (qobject_cast<QMenu *>(child) || qobject_cast<QActionGroup *>(child))
            delete child;
    }
}

void makeCompact(QToolBar *toolbar, QWidget *keepWide, int minimumWidth)
{
    if (!toolbar)
        return;
    if (keepWide)
        keepWide->setMinimumWidth(minimumWidth);
    QList<QToolButton *> buttons;
    for (QAction *action : toolbar->actions()) {
        auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(action));
        if (!button || button->toolButtonStyle() != Qt::ToolButtonTextBesideIcon
            || button->text().isEmpty()) {
            continue;
        }
        if (button->toolTip().isEmpty() && !button->defaultAction())
            button->setToolTip(button->text());
        buttons.append(button);
    }
    auto *filter = new CompactFilter(toolbar, keepWide, buttons);
    toolbar->installEventFilter(filter);
    filter->apply();
}

void installExtensionArrows(QWidget *root)
{
    if (!root)
        return;
    for (QToolButton *button : root->findChildren<QToolButton *>()) {
        if (button->objectName() != QLatin1String("qt_toolbar_ext_button")
            || button->property(kOwnArrow).toBool()) {
            continue;
        }
        button->setProperty(kOwnArrow, true);
        button->installEventFilter(new ExtensionArrowPainter(button));
        button->update();
    }
}

void tintIcons(QWidget *root)
{
    if (!root)
        return;
    const QColor colour = icons::tintColor(root, false);
    for (QAction *action : root->findChildren<QAction *>())
        tintObject(action, colour);
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        auto *tool = qobject_cast<QToolButton *>(button);
        if (tool && tool->defaultAction())
            continue;
        tintObject(button, colour);
    }
}

QPixmap glyphBase(QObject *object, const QIcon &icon)
{
    const QVariant original = object->property(kOriginal);
    if (original.isValid())
        return original.value<QPixmap>();
    if (icon.isNull())
        return {};
    const QVariant notGlyph = object->property(kNotGlyph);
    if (notGlyph.isValid() && notGlyph.toLongLong() == icon.cacheKey())
        return {};
    if (icons::isScalable(icon)) {
        markNotGlyph(object, icon);
        return {};
    }
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
    if (pixmap.isNull()) {
        markNotGlyph(object, icon);
        return {};
    }
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int examined = 0;
    int lowest = 255;
    int highest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            if (c.hslSaturation() >= 60) {
                markNotGlyph(object, icon);
                return {};
            }
            ++examined;
            lowest = qMin(lowest, c.lightness());
            highest = qMax(highest, c.lightness());
        }
    }
    if (examined > 0 && highest - lowest <= 40) {
        object->setProperty(kOriginal, pixmap);
        return pixmap;
    }
    markNotGlyph(object, icon);
    return {};
}

EditActions createEditActions(QObject *parent, EditTargetProvider target)
{
    struct Row
    {
        QAction *EditActions::*member;
        const char *icon;
        const char *text;
        const char *tip;
        void (IEditTarget::*call)();
    };
    static const Row rows[] = {
        {&EditActions::undo,
         "undo",
         QT_TRANSLATE_NOOP("QObject", "&Desfazer"),
         QT_TRANSLATE_NOOP("QObject", "Desfazer (Ctrl+Z)"),
         &IEditTarget::undo},
        {&EditActions::redo,
         "redo",
         QT_TRANSLATE_NOOP("QObject", "&Refazer"),
         QT_TRANSLATE_NOOP("QObject", "Refazer (Ctrl+Y)"),
         &IEditTarget::redo},
        {&EditActions::cut,
         "scissors.png",
         QT_TRANSLATE_NOOP("QObject", "Recor&tar"),
         QT_TRANSLATE_NOOP("QObject", "Recortar (Ctrl+X)"),
         &IEditTarget::cut},
        {&EditActions::copy,
         "document-copy.png",
         QT_TRANSLATE_NOOP("QObject", "&Copiar"),
         QT_TRANSLATE_NOOP("QObject", "Copiar (Ctrl+C)"),
         &IEditTarget::copy},
        {&EditActions::paste,
         "clipboard-paste.png",
         QT_TRANSLATE_NOOP("QObject", "Co&lar"),
         QT_TRANSLATE_NOOP("QObject", "Colar (Ctrl+V)"),
         &IEditTarget::paste},
    };
    EditActions actions;
    for (const Row &row : rows) {
        auto *action = new QAction(icons::icon(QLatin1String(row.icon)),
                                   QCoreApplication::translate("QObject", row.text),
                                   parent);
        action->setToolTip(QCoreApplication::translate("QObject", row.tip));
        const auto call = row.call;
        QObject::connect(action, &QAction::triggered, action, [target, call] {
            if (!target)
                return;
            if (IEditTarget *editTarget = target())
                (editTarget->*call)();
        });
        actions.*row.member = action;
    }
    return actions;
}

void addEditActions(QToolBar *toolbar, const EditActions &actions)
{
    if (!toolbar)
        return;
    toolbar->addAction(actions.undo);
    toolbar->addAction(actions.redo);
    toolbar->addSeparator();
    toolbar->addAction(actions.cut);
    toolbar->addAction(actions.copy);
    toolbar->addAction(actions.paste);
}

} // namespace viewtoolbar
