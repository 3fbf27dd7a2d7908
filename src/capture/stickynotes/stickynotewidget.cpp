#include "capture/stickynotes/stickynotewidget.h"

#include "app/config/appconfig.h"
#include "app/config/fonts.h"
#include "capture/common/dragbar.h"
#include "capture/stickynotes/checklist.h"
#include "capture/stickynotes/cornergrip.h"
#include "capture/stickynotes/donehighlighter.h"
#include "window/icons/colorlabels.h"
#include "window/icons/glyphicons.h"

#include <QColorDialog>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kTitleBarHeight = 30;
constexpr int kDefaultFontSize = 13;

const char kButtonStyle[] = "QPushButton{border:none;background:transparent;}"
                            "QPushButton:hover{background:rgba(0,0,0,30);border-radius:4px;}";
const char kScrollBarStyle[]
    = "QScrollBar:vertical{background:%1;width:10px;margin:0;}"
      "QScrollBar::handle:vertical{background:rgba(0,0,0,45);border-radius:3px;min-height:24px;"
      "margin:2px 3px;}"
      "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;}"
      "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:%1;}";

QPushButton *titleButton(QWidget *parent, const char *objectName, const QString &toolTip)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(toolTip);
    button->setFixedSize(22, 22);
    button->setIconSize(QSize(16, 16));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QIcon swatch(const QString &hex)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(QColor::fromString(hex));
    return QIcon(pixmap);
}

bool keptAbove()
{
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

} // namespace

StickyNoteWidget::StickyNoteWidget(const stickynotes::Note &note, QWidget *parent)
    : QFrame(parent)
    , m_id(note.id)
    , m_color(note.color)
    , m_collapsed(note.collapsed)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (keptAbove())
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_TranslucentBackground);
    askColor = [this](const QColor &initial) {
        return QColorDialog::getColor(initial, this, tr("Cor personalizada"));
    };
    buildUi(note.text);
    applyStyle();
    const int height = qMax(stickynotes::kMinSide, note.h);
    resize(qMax(stickynotes::kMinSide, note.w), height);
    if (m_collapsed) {
        m_expandedHeight = height;
        setCollapsed(true);
    }
}

void StickyNoteWidget::buildUi(const QString &text)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    // The title bar's buttons need more than the 120 pixels a note may be narrowed to.
    outer->setSizeConstraint(QLayout::SetNoConstraint);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("card"));
    auto *shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setBlurRadius(22);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 90));
    m_card->setGraphicsEffect(shadow);
    outer->addWidget(m_card);
    auto *cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    m_dragBar = new DragBar(m_card);
    m_dragBar->setFixedHeight(kTitleBarHeight);
    auto *bar = new QHBoxLayout(m_dragBar);
    bar->setContentsMargins(8, 0, 6, 0);
    m_newButton = titleButton(m_dragBar, "stickyNewBtn", tr("Nova nota"));
    m_checklistButton = titleButton(m_dragBar,
                                    "stickyChecklistBtn",
                                    tr("Lista de verificação — ou digite [ ] no começo da linha. "
                                       "Ctrl+Shift+Enter marca o item."));
    m_collapseButton = titleButton(m_dragBar, "stickyCollapseBtn", tr("Recolher"));
    m_menuButton = titleButton(m_dragBar, "stickyMenuBtn", tr("Mais ações"));
    bar->addWidget(m_newButton);
    bar->addWidget(m_checklistButton);
    bar->addStretch();
    bar->addWidget(m_collapseButton);
    bar->addWidget(m_menuButton);
    cardLayout->addWidget(m_dragBar);

    m_editor = new QTextEdit(m_card);
    m_editor->setObjectName(QStringLiteral("stickyEditor"));
    m_editor->setAcceptRichText(false);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->setPlaceholderText(tr("Escreva..."));
    // Small notes stay small: the editor gives way before the 120-pixel minimum of a note.
    m_editor->setMinimumSize(40, 16);
    cardLayout->addWidget(m_editor, 1);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 2, 2);
    bottom->addStretch();
    m_grip = new CornerGrip(m_card);
    m_grip->setFixedSize(16, 16);
    bottom->addWidget(m_grip);
    cardLayout->addLayout(bottom);

    connect(m_newButton, &QPushButton::clicked, this, &StickyNoteWidget::newRequested);
    connect(m_checklistButton, &QPushButton::clicked, this, &StickyNoteWidget::toggleChecklist);
    connect(m_collapseButton, &QPushButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
    connect(m_menuButton, &QPushButton::clicked, this, &StickyNoteWidget::showMenu);

    m_highlighter = new DoneHighlighter(m_editor->document());
    setText(text);
    m_editor->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    connect(m_editor, &QTextEdit::textChanged, this, [this] {
        if (m_placed)
            emit changed(m_id);
    });
    applyFont();
    connect(&AppConfig::instance(), &AppConfig::changed, this, &StickyNoteWidget::applyFont);
}

stickynotes::Note StickyNoteWidget::toNote() const
{
    stickynotes::Note note;
    note.id = m_id;
    note.text = toText();
    const QRect g = geometry();
    note.x = g.x();
    note.y = g.y();
    note.w = g.width();
    note.h = m_collapsed && m_expandedHeight >= 1 ? m_expandedHeight : g.height();
    note.color = m_color;
    note.collapsed = m_collapsed;
    return note;
}

void StickyNoteWidget::applyFont()
{
    const AppConfig &config = AppConfig::instance();
    QFont f = font();
    if (!config.stickyNoteFontFamily.isEmpty()) {
        fonts::ensureBundledFont(config.stickyNoteFontFamily);
        f.setFamily(config.stickyNoteFontFamily);
    }
    f.setPointSize(config.stickyNoteFontSize > 0 ? config.stickyNoteFontSize : kDefaultFontSize);
    m_editor->setFont(f);
}

void StickyNoteWidget::applyStyle()
{
    const stickynotes::Theme theme = stickynotes::themeFor(m_color);
    m_card->setStyleSheet(
        QStringLiteral("#card{background:%1;border-radius:8px;}").arg(theme.background));
    m_dragBar->setStyleSheet(QStringLiteral("background:%1;border-top-left-radius:8px;"
                                            "border-top-right-radius:8px;")
                                 .arg(theme.header));
    m_editor->setStyleSheet(
        QStringLiteral("QTextEdit{background:transparent;color:%1;border:none;}")
            .arg(theme.textColor));
    m_editor->verticalScrollBar()->setStyleSheet(
        QString::fromLatin1(kScrollBarStyle).arg(theme.background));
    for (QPushButton *b : {m_newButton, m_checklistButton, m_collapseButton, m_menuButton})
        b->setStyleSheet(QLatin1String(kButtonStyle));

    QColor done = QColor::fromString(theme.textColor);
    done.setAlphaF(0.5f);
    if (done != m_highlighter->doneColor) {
        m_highlighter->doneColor = done;
        m_highlighter->rehighlight();
    }
    const QColor ink = QColor::fromString(theme.textColor);
    m_newButton->setIcon(glyphicons::icon(glyphicons::Plus, ink));
    m_checklistButton->setIcon(glyphicons::icon(glyphicons::Checklist, ink));
    m_menuButton->setIcon(glyphicons::icon(glyphicons::More, ink));
    updateCollapseButton();
}

void StickyNoteWidget::updateCollapseButton()
{
    const QColor ink = QColor::fromString(stickynotes::themeFor(m_color).textColor);
    m_collapseButton->setIcon(
        glyphicons::icon(m_collapsed ? glyphicons::ChevronDown : glyphicons::ChevronUp, ink));
    m_collapseButton->setToolTip(m_collapsed ? tr("Expandir") : tr("Recolher"));
}

void StickyNoteWidget::setColor(const QString &color)
{
    if (color == m_color)
        return;
    m_color = color;
    applyStyle();
    if (m_placed)
        emit changed(m_id);
}

void StickyNoteWidget::chooseCustomColor()
{
    QColor initial = QColor::fromString(
        m_color.startsWith(QLatin1Char('#')) ? m_color : colorlabels::hexFor(m_color));
    if (!initial.isValid())
        initial = QColor::fromString(QStringLiteral("#fff176"));
    const QColor picked = askColor ? askColor(initial) : QColor();
    if (picked.isValid())
        setColor(picked.name(QColor::HexRgb).toLower());
}

void StickyNoteWidget::setCollapsed(bool collapsed)
{
    if (collapsed && !m_collapsed)
        m_expandedHeight = height();
    m_collapsed = collapsed;
    updateCollapseButton();
    m_editor->setVisible(!collapsed);
    m_grip->setVisible(!collapsed);
    if (collapsed) {
        if (m_expandedHeight <= 0)
            m_expandedHeight = height();
        setFixedHeight(m_dragBar->height() + 24);
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        if (m_expandedHeight > 0)
            resize(width(), m_expandedHeight);
    }
    if (m_placed)
        emit changed(m_id);
}

QMenu *StickyNoteWidget::buildMenu()
{
    auto *menu = new QMenu(this);
    QMenu *colors = menu->addMenu(tr("Cor"));
    for (const auto &[name, hex] : colorlabels::palette()) {
        QAction *action = colors->addAction(swatch(hex), colorlabels::displayName(name));
        action->setCheckable(true);
        action->setChecked(m_color == name);
        const QString key = name;
        connect(action, &QAction::triggered, this, [this, key] { setColor(key); });
    }
    colors->addSeparator();
    colors->addAction(tr("Personalizar..."), this, &StickyNoteWidget::chooseCustomColor);
    menu->addSeparator();
    QAction *removeDone
        = menu->addAction(tr("Remover itens concluídos"), this, &StickyNoteWidget::removeDoneItems);
    removeDone->setEnabled(hasCheckedItem());
    menu->addAction(
        tr("Enviar para a nota do dia"), this, [this] { emit sendToDailyRequested(m_id); });
    menu->addAction(tr("Excluir"), this, [this] { emit deleteRequested(m_id); });
    return menu;
}

void StickyNoteWidget::showMenu()
{
    QPointer<QMenu> menu = buildMenu();
    menu->exec(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    delete menu.data();
}

void StickyNoteWidget::showAndFocus()
{
    show();
    raise();
    activateWindow();
    m_editor->setFocus();
}

void StickyNoteWidget::moveEvent(QMoveEvent *event)
{
    QFrame::moveEvent(event);
    if (m_placed)
        emit changed(m_id);
}

void StickyNoteWidget::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (m_placed)
        emit changed(m_id);
}

bool StickyNoteWidget::hasCheckedItem() const
{
    for (QTextBlock b = m_editor->document()->begin(); b.isValid(); b = b.next()) {
        if (checklist::isChecked(b))
            return true;
    }
    return false;
}
