// The note tab's editing controls: bold and italic, the heading menu, the "Formatar" and
// "Inserir" menus (rebuilt each time they open for the editor shown) and the edit lock.

#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/insert/insertcatalog.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/icons/icons.h"
#include "workspace/properties/propertiesnotepanel.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QLabel>
#include <QMenu>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

namespace {

const char *const kTipOriginal = "zuTipOriginal";

// Clears a menu rebuilt on opening, its submenus and action groups included.
void clearMenu(QMenu *menu)
{
    menu->clear();
    for (QObject *child : menu->children()) {
        if (qobject_cast<QMenu *>(child) || qobject_cast<QActionGroup *>(child))
            child->deleteLater();
    }
}

// Disables a control with the lock's reason as its tool tip, keeping its own tip aside.
template<class Control>
void lockControl(Control *control, bool locked, const QString &message)
{
    if (!control)
        return;
    if (locked) {
        if (!control->property(kTipOriginal).isValid())
            control->setProperty(kTipOriginal, control->toolTip());
        control->setEnabled(false);
        control->setToolTip(message);
        return;
    }
    control->setEnabled(true);
    const QVariant original = control->property(kTipOriginal);
    if (original.isValid()) {
        control->setToolTip(original.toString());
        control->setProperty(kTipOriginal, QVariant());
    }
}

} // namespace

bool MarkdownView::formattedServes() const
{
    return m_mode == FormattedMode && m_formatted;
}

bool MarkdownView::sourceOnScreen() const
{
    return m_mode != ReadingMode && !formattedServes();
}

void MarkdownView::buildEditMenus()
{
    auto addButton = [this](const char *name,
                            const char *icon,
                            const QString &text,
                            const QString &tip,
                            std::function<void(QMenu *)> fill) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(icons::icon(QString::fromLatin1(icon)));
        button->setText(text);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(button);
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToShow, this, [menu, fill] {
            clearMenu(menu);
            fill(menu);
        });
        button->setMenu(menu);
        m_toolbar->addWidget(button);
        return button;
    };

    m_boldAction = m_toolbar->addAction(icons::icon(QStringLiteral("edit-bold")), tr("Negrito"));
    m_boldAction->setObjectName(QStringLiteral("mdBoldAction"));
    m_boldAction->setToolTip(tr("Negrito (**texto**) — Ctrl+B"));
    m_boldAction->setCheckable(true);
    connect(m_boldAction, &QAction::triggered, this, [this] {
        toggleInlineMarker(QStringLiteral("**"));
        refreshInlineChecks();
    });
    m_italicAction
        = m_toolbar->addAction(icons::icon(QStringLiteral("edit-italic")), tr("Itálico"));
    m_italicAction->setObjectName(QStringLiteral("mdItalicAction"));
    m_italicAction->setToolTip(tr("Itálico (*texto*) — Ctrl+I"));
    m_italicAction->setCheckable(true);
    connect(m_italicAction, &QAction::triggered, this, [this] {
        toggleInlineMarker(QStringLiteral("*"));
        refreshInlineChecks();
    });

    m_headingButton = addButton("mdHeadButton",
                                "edit-heading-1",
                                tr("Cabeçalho"),
                                tr("Aplicar nível de cabeçalho (H1–H6)"),
                                [this](QMenu *menu) { fillHeadingMenu(menu); });
    m_formatButton = addButton("mdFormatButton",
                               "paint-brush",
                               tr("Formatar"),
                               tr("Formatar o texto selecionado"),
                               [this](QMenu *menu) { fillFormatMenu(menu); });
    m_insertButton = addButton("mdInsertButton",
                               "plus",
                               tr("Inserir"),
                               tr("Inserir link, tabela, bloco, diagrama ou fórmula"),
                               [this](QMenu *menu) {
                                   if (formattedServes())
                                       m_formatted->fillInsertActions(menu);
                                   else
                                       m_source->fillInsertActions(menu);
                               });
}

void MarkdownView::fillHeadingMenu(QMenu *menu)
{
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    QList<QAction *> levels;
    for (int level = 0; level <= 6; ++level) {
        const QString text = level == 0
                                 ? tr("Parágrafo (sem cabeçalho)")
                                 : tr("Cabeçalho %1 (%2)").arg(level).arg(QString(level, u'#'));
        QAction *action = menu->addAction(text);
        action->setCheckable(true);
        action->setObjectName(QStringLiteral("mdHeading%1").arg(level));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, level] { setHeadingLevel(level); });
        levels << action;
        if (level == 0)
            menu->addSeparator();
    }
    const int current
        = formattedServes() ? m_formatted->currentHeadingLevel() : m_source->currentHeadingLevel();
    QAction *checked = levels.at(qBound(0, current, 6));
    const QSignalBlocker blocker(checked);
    checked->setChecked(true);
}

void MarkdownView::fillFormatMenu(QMenu *menu)
{
    if (formattedServes()) {
        m_formatted->fillFormatActions(menu);
    } else {
        m_source->fillFormatActions(menu);
    }
    menu->addSeparator();

    // The text commands act on the note's characters: only while they are on screen.
    const bool enabled = sourceOnScreen();
    const QString off = tr("Age sobre os caracteres da nota, que não estão na tela aqui. Ctrl+E "
                           "volta ao editor de texto.");
    QAction *table = menu->addAction(tr("Formatar tabela"));
    table->setObjectName(QStringLiteral("mdFormatTableAct"));
    table->setEnabled(enabled);
    table->setToolTip(enabled ? tr("Alinhar as colunas da tabela Markdown sob o cursor") : off);
    connect(table, &QAction::triggered, this, [this] {
        if (m_source->reflowTableAtCaret())
            m_source->setFocus();
    });
    QAction *maths = menu->addAction(tr("Normalizar fórmulas para $"));
    maths->setObjectName(QStringLiteral("mdNormalizeMathAct"));
    maths->setEnabled(enabled);
    maths->setToolTip(enabled ? tr("Reescrever \\(x\\) como $x$ e \\[x\\] como $$x$$ (a "
                                   "seleção, ou a nota inteira)")
                              : off);
    connect(maths, &QAction::triggered, this, [this] {
        m_source->transformLines(mdext::convertMathToDollars);
    });
    QMenu *text = menu->addMenu(tr("Texto"));
    text->setObjectName(QStringLiteral("mdTextOpsMenu"));
    text->setToolTipsVisible(true);
    text->menuAction()->setEnabled(enabled);
    text->menuAction()->setToolTip(
        enabled ? tr("Caixa, ordenar, numerar e demais operações de linha") : off);
    m_source->fillTextActions(text);
    menu->setToolTipsVisible(true);
}

void MarkdownView::updateEditLock()
{
    if (!m_toolbar)
        return;
    const bool blockEdit = m_formatted && m_formatted->blockBeingEdited() >= 0;
    const bool locked = m_mode == ReadingMode || blockEdit;
    const QString message
        = blockEdit ? tr("A nota fica travada enquanto o bloco é editado. Esc fecha e aplica.")
                    : tr("O modo de leitura é somente-leitura. Ctrl+E volta para a edição.");
    lockControl(m_boldAction, locked, message);
    lockControl(m_italicAction, locked, message);
    lockControl(m_headingButton, locked, message);
    lockControl(m_formatButton, locked, message);
    lockControl(m_insertButton, locked, message);
    if (m_props)
        m_props->setEnabled(!locked);
    if (m_readOnlyHintAction) {
        m_readOnlyHintAction->setVisible(m_mode == ReadingMode);
        if (m_readOnly && !m_readOnlyReason.isEmpty())
            m_readOnlyHint->setText(m_readOnlyReason);
        else
            m_readOnlyHint->setText(tr("Somente leitura — Ctrl+E para editar"));
    }
    if (m_modeButtons) {
        for (QAbstractButton *button : m_modeButtons->buttons())
            button->setEnabled(!m_readOnly || button->isChecked());
    }
}

bool MarkdownView::canSetHeadingLevel() const
{
    if (m_mode == ReadingMode || m_readOnly || m_source->isReadOnly())
        return false;
    return m_mode != FormattedMode || m_formatted;
}

void MarkdownView::setHeadingLevel(int level)
{
    if (!canSetHeadingLevel())
        return;
    if (formattedServes()) {
        if (!m_formatted->isReadOnly())
            m_formatted->setHeadingLevel(level);
        return;
    }
    if (!m_source->isReadOnly())
        m_source->setHeadingLevel(level);
}

bool MarkdownView::canWrapSelection() const
{
    return m_mode != ReadingMode && !m_readOnly && !m_source->isReadOnly();
}

void MarkdownView::wrapSelection(const QString &marker)
{
    if (canWrapSelection() && !marker.isEmpty())
        toggleInlineMarker(marker);
}

void MarkdownView::mergeFormattedFormat(const std::function<void(QTextCharFormat &, bool)> &apply,
                                        const std::function<bool(const QTextCharFormat &)> &isOn)
{
    QTextCursor cursor = m_formatted->textCursor();
    // Without a selection the word under the caret is formatted, as in the source editor.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    const bool on = isOn(cursor.charFormat());
    QTextCharFormat format;
    apply(format, !on);
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(format);
    } else {
        m_formatted->mergeCurrentCharFormat(format);
    }
}

void MarkdownView::toggleInlineMarker(const QString &marker)
{
    if (m_mode == ReadingMode)
        return;
    if (!formattedServes()) {
        if (!m_source->isReadOnly())
            m_source->toggleWrap(marker);
        return;
    }
    if (m_formatted->isReadOnly())
        return;
    if (marker == QLatin1String("**")) {
        mergeFormattedFormat(
            [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); },
            [](const QTextCharFormat &f) { return f.fontWeight() >= 700; });
    } else if (marker == QLatin1String("*")) {
        mergeFormattedFormat([](QTextCharFormat &f, bool on) { f.setFontItalic(on); },
                             [](const QTextCharFormat &f) { return f.fontItalic(); });
    } else if (marker == QLatin1String("~~")) {
        mergeFormattedFormat([](QTextCharFormat &f, bool on) { f.setFontStrikeOut(on); },
                             [](const QTextCharFormat &f) { return f.fontStrikeOut(); });
    } else {
        // Other markers go in as Markdown around the selection, which the editor converts.
        const QString selected = m_formatted->markdownOfSelection();
        if (selected.contains(QLatin1Char('\n'))) {
            emit statusMessage(tr("Realce, sobrescrito e subscrito não atravessam parágrafos: "
                                  "selecione dentro de um só."));
            return;
        }
        m_formatted->insertMarkdown(marker + selected + marker);
    }
}

void MarkdownView::refreshInlineChecks()
{
    if (!m_boldAction || !m_italicAction)
        return;
    bool bold = false;
    bool italic = false;
    if (formattedServes()) {
        const QTextCharFormat format = m_formatted->textCursor().charFormat();
        bold = format.fontWeight() >= 700;
        italic = format.fontItalic();
    }
    const QSignalBlocker b(m_boldAction);
    const QSignalBlocker i(m_italicAction);
    m_boldAction->setChecked(bold);
    m_italicAction->setChecked(italic);
}
