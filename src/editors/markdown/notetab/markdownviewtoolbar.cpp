// The note tab's toolbar: chapter controls, editing controls, the AI menu, the mode switch, the
// view options, export and print, the history, and the recolouring of its icons.

#include "app/config/appconfig.h"
#include "documents/print/printservice.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "editors/markdown/preview/markdownpreview.h"
#include "window/icons/icons.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace {

QToolButton *menuButton(
    QWidget *parent, const char *name, const char *icon, const QString &text, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(icons::icon(QString::fromLatin1(icon)));
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMenu(new QMenu(button));
    button->menu()->setToolTipsVisible(true);
    return button;
}

// A glyph of one colour: no saturated pixel and little spread of lightness among the opaque ones.
bool isMonochrome(const QImage &image)
{
    int low = 256;
    int high = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < 128)
                continue;
            const QColor c = QColor::fromRgba(line[x]);
            if (c.hslSaturation() >= 60)
                return false;
            const int l = c.lightness();
            low = qMin(low, l);
            high = qMax(high, l);
        }
    }
    return high >= 0 && high - low <= 40;
}

} // namespace

void MarkdownView::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("markdownViewBar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    buildChapterBar();
    buildEditMenus();

    // The AI entries run through the window's inline AI commands; the button shows once the
    // window says it has them.
    m_aiButton = menuButton(this, "mdAiButton", "wand", tr("IA"), tr("IA no editor (Ctrl+K)"));
    QMenu *ai = m_aiButton->menu();
    QAction *ask = ai->addAction(icons::icon(QStringLiteral("wand")),
                                 tr("Perguntar à IA…") + QStringLiteral("\tCtrl+K"));
    ask->setObjectName(QStringLiteral("mdAiAsk"));
    connect(ask, &QAction::triggered, this, [this] { emit aiAssistRequested(0); });
    QAction *edit = ai->addAction(icons::icon(QStringLiteral("wand")), tr("Editar com IA…"));
    edit->setObjectName(QStringLiteral("mdAiEdit"));
    connect(edit, &QAction::triggered, this, [this] { emit aiAssistRequested(1); });
    m_aiButtonAction = m_toolbar->addWidget(m_aiButton);
    m_aiButtonAction->setVisible(false);
    m_toolbar->addSeparator();

    buildModeSwitch();

    m_readOnlyHint = new QLabel(tr("Somente leitura — Ctrl+E para editar"), this);
    m_readOnlyHint->setObjectName(QStringLiteral("mdReadOnlyHint"));
    m_readOnlyHint->setProperty("zuRole", QStringLiteral("hint"));
    m_readOnlyHint->setContentsMargins(8, 0, 4, 0);
    m_readOnlyHintAction = m_toolbar->addWidget(m_readOnlyHint);
    m_readOnlyHintAction->setVisible(false);
    m_toolbar->addSeparator();

    buildViewOptions();

    QToolButton *exportButton = menuButton(this,
                                           "mdExportButton",
                                           "document-pdf",
                                           QString(),
                                           tr("Exportar a nota (PDF, HTML, Word, LaTeX...)"));
    const QPointer<MarkdownView> self(this);
    populateExportMenu(exportButton->menu(), [self]() -> MarkdownView * { return self.data(); });
    m_toolbar->addWidget(exportButton);
    if (QAction *print = printservice::makePrintAction(this, this))
        m_toolbar->addAction(print);
    m_toolbar->addSeparator();

    m_outlineToggle
        = m_toolbar->addAction(icons::icon(QStringLiteral("edit-list-order")), tr("Sumário"));
    m_outlineToggle->setObjectName(QStringLiteral("mdOutlineToggle"));
    m_outlineToggle->setToolTip(tr("Sumário dos cabeçalhos da nota"));
    m_outlineToggle->setCheckable(true);
    connect(m_outlineToggle, &QAction::toggled, this, &MarkdownView::setOutlineShown);

    m_propsToggle
        = m_toolbar->addAction(icons::icon(QStringLiteral("property")), tr("Propriedades"));
    m_propsToggle->setObjectName(QStringLiteral("mdPropsToggle"));
    m_propsToggle->setToolTip(tr("Propriedades da nota (frontmatter)"));
    m_propsToggle->setCheckable(true);
    connect(m_propsToggle, &QAction::toggled, this, &MarkdownView::setPropertiesShown);

    m_linksToggle
        = m_toolbar->addAction(icons::icon(QStringLiteral("arrow-split")), tr("Conexões"));
    m_linksToggle->setObjectName(QStringLiteral("mdLinksToggle"));
    m_linksToggle->setToolTip(tr("Backlinks/frontlinks da nota"));
    m_linksToggle->setCheckable(true);
    connect(m_linksToggle, &QAction::toggled, this, &MarkdownView::setLinksShown);

    QAction *history
        = m_toolbar->addAction(icons::icon(QStringLiteral("clock-history")), tr("Histórico"));
    history->setObjectName(QStringLiteral("mdHistoryAction"));
    history->setToolTip(tr("Ver as versões desta nota e o que mudou em cada uma"));
    connect(history, &QAction::triggered, this, &MarkdownView::historyRequested);

    retintToolbarIcons();
}

void MarkdownView::setAiAvailable(bool on)
{
    if (m_aiButtonAction)
        m_aiButtonAction->setVisible(on);
}

void MarkdownView::buildModeSwitch()
{
    auto *segment = new QWidget(this);
    segment->setObjectName(QStringLiteral("markdownViewSegment"));
    auto *row = new QHBoxLayout(segment);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_modeButtons = new QButtonGroup(segment);
    m_modeButtons->setExclusive(true);
    struct Button
    {
        const char *name;
        const char *icon;
        const char *tip;
        int mode;
        const char *segment;
    };
    static const Button buttons[] = {
        {"mdModeText",
         "document-text",
         QT_TR_NOOP("Editor de texto (Ctrl+E alterna os modos)"),
         EditorMode,
         "first"},
        {"mdModeSplit",
         "ui-split-panel",
         QT_TR_NOOP("Editor de texto + leitura (Ctrl+E alterna os modos)"),
         BothMode,
         "mid"},
        {"mdModeFormatted",
         "document-attribute-m",
         QT_TR_NOOP("Edição formatada (Ctrl+E alterna os modos)"),
         FormattedMode,
         "mid"},
        {"mdModeRead",
         "eye",
         QT_TR_NOOP("Somente leitura (Ctrl+E alterna os modos)"),
         ReadingMode,
         "last"},
    };
    for (const Button &b : buttons) {
        auto *button = new QToolButton(segment);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setIcon(icons::icon(QString::fromLatin1(b.icon)));
        button->setToolTip(tr(b.tip));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setProperty("segment", QString::fromLatin1(b.segment));
        m_modeButtons->addButton(button, b.mode);
        row->addWidget(button);
    }
    segment->setStyleSheet(QStringLiteral(
        "#markdownViewSegment{border:1px solid palette(mid);border-radius:4px;}"
        "#markdownViewSegment QToolButton{border:0;border-radius:0;}"
        "#markdownViewSegment "
        "QToolButton[segment=\"first\"]{border-top-left-radius:3px;border-bottom-left-radius:3px;}"
        "#markdownViewSegment "
        "QToolButton[segment=\"last\"]{border-top-right-radius:3px;border-bottom-right-radius:3px;"
        "}"
        "#markdownViewSegment QToolButton[segment=\"mid\"],#markdownViewSegment "
        "QToolButton[segment=\"last\"]{border-left:1px solid palette(mid);}"
        "#markdownViewSegment QToolButton:checked{background:palette(highlight);}"));
    connect(m_modeButtons, &QButtonGroup::idClicked, this, [this](int mode) {
        setMode(mode);
        // A refused switch (read-only lock) leaves the button of the mode in force checked.
        if (QAbstractButton *current = m_modeButtons->button(m_mode)) {
            const QSignalBlocker blocker(m_modeButtons);
            current->setChecked(true);
        }
    });
    m_toolbar->addWidget(segment);
}

void MarkdownView::buildViewOptions()
{
    QToolButton *button = menuButton(this,
                                     "mdViewOptsButton",
                                     "wrap",
                                     tr("Exibição"),
                                     tr("Coluna de leitura, máquina de escrever e marcação "
                                        "esmaecida"));
    QMenu *menu = button->menu();
    m_readingColumnAction = menu->addAction(tr("Coluna de leitura"));
    m_readingColumnAction->setObjectName(QStringLiteral("mdReadingColumnAct"));
    m_readingColumnAction->setCheckable(true);
    m_readingColumnAction->setToolTip(tr("Centrar o texto numa coluna de largura confortável"));
    connect(m_readingColumnAction, &QAction::toggled, this, &MarkdownView::setReadingColumn);
    m_typewriterAction = menu->addAction(tr("Máquina de escrever"));
    m_typewriterAction->setObjectName(QStringLiteral("mdTypewriterAct"));
    m_typewriterAction->setCheckable(true);
    m_typewriterAction->setToolTip(
        tr("Manter a linha do cursor centrada verticalmente ao digitar"));
    connect(m_typewriterAction, &QAction::toggled, this, &MarkdownView::setTypewriter);
    menu->addSeparator();
    m_concealAction = menu->addAction(tr("Esmaecer marcação"));
    m_concealAction->setObjectName(QStringLiteral("mdConcealAct"));
    m_concealAction->setCheckable(true);
    connect(m_concealAction, &QAction::toggled, this, &MarkdownView::setConcealMarkup);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const bool on = sourceOnScreen();
        m_concealAction->setEnabled(on);
        m_concealAction->setToolTip(
            on ? tr("Esmaecer os caracteres de marcação (revelados no bloco do cursor)")
               : tr("Só no editor de texto: aqui a marcação não está na tela. Ctrl+E volta "
                    "para ele."));
    });
    m_toolbar->addWidget(button);

    // Read once; the handlers apply a stored true to the editors.
    const AppConfig &config = AppConfig::instance();
    m_readingColumnAction->setChecked(config.markdownReadingColumn);
    m_typewriterAction->setChecked(config.typewriterScroll);
    const QSignalBlocker blocker(m_concealAction);
    m_concealAction->setChecked(m_source->markupDimmed());
}

void MarkdownView::setReadingColumn(bool on)
{
    m_source->setCentredColumn(on);
    if (m_formatted)
        m_formatted->setReadingColumn(on);
    if (m_readingColumnAction->isChecked() != on) {
        const QSignalBlocker blocker(m_readingColumnAction);
        m_readingColumnAction->setChecked(on);
    }
    AppConfig::instance().setMarkdownReadingColumn(on);
}

void MarkdownView::setTypewriter(bool on)
{
    AppConfig::instance().setTypewriterScroll(on);
    m_source->setTypewriterScroll(on);
    if (m_formatted && m_formatted->typewriterScrolling() != on)
        m_formatted->setTypewriterScrolling(on);
    if (m_typewriterAction->isChecked() != on) {
        const QSignalBlocker blocker(m_typewriterAction);
        m_typewriterAction->setChecked(on);
    }
}

void MarkdownView::setConcealMarkup(bool on)
{
    if (m_source->markupDimmed() != on)
        m_source->setDimMarkup(on);
    if (m_concealAction->isChecked() != on) {
        const QSignalBlocker blocker(m_concealAction);
        m_concealAction->setChecked(on);
    }
}

void MarkdownView::retintToolbarIcons()
{
    if (!m_toolbar)
        return;
    if (m_iconCache.isEmpty()) {
        for (QAction *action : m_toolbar->actions()) {
            if (!action->icon().isNull())
                m_iconCache.append({action, action->icon()});
        }
        for (QToolButton *button : m_toolbar->findChildren<QToolButton *>()) {
            if (!button->defaultAction() && !button->icon().isNull())
                m_iconCache.append({button, button->icon()});
            if (QMenu *menu = button->menu()) {
                for (QAction *action : menu->actions()) {
                    if (!action->icon().isNull())
                        m_iconCache.append({action, action->icon()});
                }
            }
        }
        // The mode switch's buttons live in their own widget beside the toolbar's.
        for (QToolButton *button : findChildren<QToolButton *>()) {
            if (button->parentWidget()
                && button->parentWidget()->objectName() == QLatin1String("markdownViewSegment")) {
                bool known = false;
                for (const auto &entry : std::as_const(m_iconCache))
                    known = known || entry.first == button;
                if (!known && !button->icon().isNull())
                    m_iconCache.append({button, button->icon()});
            }
        }
    }
    const QPalette pal = palette();
    const bool dark = pal.color(QPalette::Window).lightness() < 128;
    const QColor tint = pal.color(QPalette::Text);
    for (const auto &[object, original] : std::as_const(m_iconCache)) {
        QIcon icon = original;
        if (dark) {
            const QPixmap pixmap = original.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off);
            const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            if (isMonochrome(image)) {
                QPixmap tinted(pixmap.size());
                tinted.setDevicePixelRatio(pixmap.devicePixelRatio());
                tinted.fill(Qt::transparent);
                QPainter painter(&tinted);
                painter.drawPixmap(0, 0, pixmap);
                painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                painter.fillRect(tinted.rect(), tint);
                painter.end();
                icon = QIcon(tinted);
            }
        }
        if (auto *action = qobject_cast<QAction *>(object))
            action->setIcon(icon);
        else if (auto *button = qobject_cast<QToolButton *>(object))
            button->setIcon(icon);
    }
}
