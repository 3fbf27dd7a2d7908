// The note tab's Format, Insert and Text menus in its toolbar, filled by the source editor
// each time they open.

#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/icons/icons.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void MarkdownView::buildEditMenus()
{
    struct Entry
    {
        const char *name;
        const char *icon;
        QString text;
        void (MarkdownEditor::*fill)(QMenu *);
    };
    const Entry entries[] = {
        {"mdFormatMenu", "edit-bold", tr("Formatar"), &MarkdownEditor::fillFormatActions},
        {"mdInsertMenu", "insert-table", tr("Inserir"), &MarkdownEditor::fillInsertActions},
        {"mdTextMenu", "edit-list-order", tr("Texto"), &MarkdownEditor::fillTextActions},
    };
    for (const Entry &entry : entries) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(entry.name) + QStringLiteral("Button"));
        button->setText(entry.text);
        button->setToolTip(entry.text);
        button->setAutoRaise(true);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto *menu = new QMenu(button);
        menu->setObjectName(QString::fromLatin1(entry.name));
        menu->setToolTipsVisible(true);
        const auto fill = entry.fill;
        connect(menu, &QMenu::aboutToShow, this, [this, menu, fill] {
            menu->clear();
            for (QMenu *sub : menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
                sub->deleteLater();
            (m_source->*fill)(menu);
        });
        button->setMenu(menu);
        m_editMenuActions.append(m_toolbar->addWidget(button));
    }
    m_editMenuActions.append(m_toolbar->addSeparator());
    updateEditMenus();
}

void MarkdownView::updateEditMenus()
{
    // The commands edit the source text: they show while the source editor does.
    const bool editing = m_mode != ReadingMode && !m_readOnly && !m_source->isReadOnly();
    for (QAction *action : m_editMenuActions)
        action->setVisible(editing);
    const bool chapters = m_chapterPosAction && m_chapterPosAction->isVisible();
    m_toolbar->setVisible(editing || chapters);
}

void MarkdownView::setHeadingLevel(int level)
{
    if (m_mode != ReadingMode && !m_source->isReadOnly())
        m_source->setHeadingLevel(level);
}
