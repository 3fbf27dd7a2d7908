// The note tab's "Formatar" and "Inserir" buttons in its toolbar; their menus are rebuilt by
// the source editor each time they open.

#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/icons/icons.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Clears a menu rebuilt on opening, its submenus included.
void clearMenu(QMenu *menu)
{
    menu->clear();
    for (QMenu *sub : menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
}

} // namespace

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
        m_editMenuActions.append(m_toolbar->addWidget(button));
    };
    addButton("mdFormatButton",
              "paint-brush",
              tr("Formatar"),
              tr("Formatar o texto selecionado"),
              [this](QMenu *menu) {
                  // In the formatted mode the commands act on what the user sees.
                  if (m_mode == FormattedMode && m_formatted) {
                      m_formatted->fillFormatActions(menu);
                      return;
                  }
                  m_source->fillFormatActions(menu);
                  menu->addSeparator();
                  QAction *table = menu->addAction(tr("Formatar tabela"));
                  table->setObjectName(QStringLiteral("mdFormatTableAct"));
                  table->setToolTip(tr("Alinhar as colunas da tabela Markdown sob o cursor"));
                  connect(
                      table, &QAction::triggered, this, [this] { m_source->reflowTableAtCaret(); });
                  QAction *maths = menu->addAction(tr("Normalizar fórmulas para $"));
                  maths->setObjectName(QStringLiteral("mdNormalizeMathAct"));
                  maths->setToolTip(tr("Reescrever \\(x\\) como $x$ e \\[x\\] como $$x$$ (a "
                                       "seleção, ou a nota inteira)"));
                  connect(maths, &QAction::triggered, this, [this] {
                      m_source->transformLines(mdext::convertMathToDollars);
                  });
                  QMenu *text = menu->addMenu(tr("Texto"));
                  text->setObjectName(QStringLiteral("mdTextOpsMenu"));
                  text->menuAction()->setToolTip(
                      tr("Caixa, ordenar, numerar e demais operações de linha"));
                  m_source->fillTextActions(text);
              });
    addButton("mdInsertButton",
              "plus",
              tr("Inserir"),
              tr("Inserir link, tabela, bloco, diagrama ou fórmula"),
              [this](QMenu *menu) {
                  if (m_mode == FormattedMode && m_formatted)
                      m_formatted->fillInsertActions(menu);
                  else
                      m_source->fillInsertActions(menu);
              });
    m_editMenuActions.append(m_toolbar->addSeparator());
    updateEditMenus();
}

void MarkdownView::updateEditMenus()
{
    // The commands edit the source text: they are offered while the source editor is shown.
    const bool editing = m_mode != ReadingMode && !m_readOnly && !m_source->isReadOnly();
    for (QAction *action : m_editMenuActions)
        action->setEnabled(editing);
}

void MarkdownView::setHeadingLevel(int level)
{
    if (m_mode == FormattedMode && m_formatted && !m_formatted->isReadOnly())
        m_formatted->setHeadingLevel(level);
    else if (m_mode != ReadingMode && !m_source->isReadOnly())
        m_source->setHeadingLevel(level);
}
