// The note tab's connections panel: created on first show, fed the note's path and text, and
// answered by opening the notes it asks for.

#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "workspace/links/linkspanel.h"

#include <QAction>
#include <QSplitter>
#include <QTimer>

void MarkdownView::ensureLinksPanel()
{
    if (m_links)
        return;
    m_links = new LinksPanel(this);
    m_links->setObjectName(QStringLiteral("mdLinksPanel"));
    m_links->hide();
    connect(m_links, &LinksPanel::openNote, this, &MarkdownView::openNote);
    connect(m_links, &LinksPanel::openNoteAt, this, &MarkdownView::openNoteAt);
    m_links->setWorkspaceRoot(m_workspaceRoot);
    m_contentSplitter->addWidget(m_links);
    const int index = m_contentSplitter->indexOf(m_links);
    m_contentSplitter->setStretchFactor(index, 0);
    m_contentSplitter->setCollapsible(index, true);
    m_linksTextTimer = new QTimer(this);
    m_linksTextTimer->setObjectName(QStringLiteral("mdLinksTextTimer"));
    m_linksTextTimer->setSingleShot(true);
    m_linksTextTimer->setInterval(300);
    connect(m_linksTextTimer, &QTimer::timeout, this, [this] {
        if (m_links && m_links->isVisibleTo(this))
            m_links->setNoteText(m_source->rawText());
    });
}

void MarkdownView::setLinksShown(bool on)
{
    if (m_linksToggle && m_linksToggle->isChecked() != on) {
        const QSignalBlocker blocker(m_linksToggle);
        m_linksToggle->setChecked(on);
    }
    if (!on) {
        if (m_links)
            m_links->hide();
        return;
    }
    ensureLinksPanel();
    m_links->setNotePath(filePath());
    m_links->show();
    m_links->setNoteText(m_source->rawText());
    sizePanel(m_links, 200);
}
