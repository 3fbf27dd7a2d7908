#include "window/tree/namecolumnfit.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace filelist {

NameColumnFit::NameColumnFit(QTreeView *view, int nameColumn, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_nameColumn(nameColumn)
{
    if (!view)
        return;
    view->viewport()->installEventFilter(this);
    QHeaderView *header = view->header();
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, &NameColumnFit::onSectionResized);
    connect(header, &QHeaderView::sectionCountChanged, this, &NameColumnFit::fit);
    setEnabled(true);
}

void NameColumnFit::setEnabled(bool on)
{
    m_enabled = on;
    if (!on || !m_view)
        return;
    m_slack = 0;
    QHeaderView *header = m_view->header();
    header->setStretchLastSection(false);
    if (m_nameColumn < header->count())
        header->setSectionResizeMode(m_nameColumn, QHeaderView::Interactive);
    fit();
}

void NameColumnFit::fit()
{
    if (!m_enabled || m_pressing || m_fitting || !m_view)
        return;
    QHeaderView *header = m_view->header();
    if (m_nameColumn >= header->count() || header->isSectionHidden(m_nameColumn))
        return;
    const int viewportWidth = m_view->viewport()->width();
    if (viewportWidth <= 0)
        return;
    const int current = header->sectionSize(m_nameColumn);
    const int others = header->length() - current;
    // In a narrow sidebar the other columns may take the whole width: names keep at least
    // half of it (up to about 24 characters) and the rest scrolls sideways.
    const int readable = std::min(viewportWidth * 55 / 100,
                                  24 * m_view->fontMetrics().averageCharWidth());
    const int minimum = std::max({header->minimumSectionSize(),
                                  8 * m_view->fontMetrics().averageCharWidth(),
                                  readable});
    const int target = std::max(minimum, viewportWidth - m_slack - others);
    if (target == current)
        return;
    m_fitting = true;
    header->resizeSection(m_nameColumn, target);
    m_fitting = false;
}

void NameColumnFit::onSectionResized()
{
    if (m_fitting || !m_enabled || !m_view)
        return;
    if (!m_pressing)
        fit();
    else
        m_slack = m_view->viewport()->width() - m_view->header()->length();
}

bool NameColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_view && watched == m_view->header()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_pressing = true;
            break;
        case QEvent::MouseButtonRelease:
            m_pressing = false;
            break;
        default:
            break;
        }
    } else if (m_view && watched == m_view->viewport() && event->type() == QEvent::Resize) {
        fit();
    }
    return false;
}

} // namespace filelist
