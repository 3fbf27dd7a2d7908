#include "editors/markdown/formatted/wysiwygstickyscroll.h"

#include "app/config/appconfig.h"
#include "editors/markdown/formatted/wysiwygeditor.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>

namespace {

constexpr int kMaxRows = 4;

QRectF blockRect(const WysiwygEditor *editor, const QTextBlock &block)
{
    return editor->document()->documentLayout()->blockBoundingRect(block);
}

} // namespace

WysiwygStickyScroll::WysiwygStickyScroll(WysiwygEditor *editor)
    : QWidget(editor->viewport())
    , m_editor(editor)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("wysiwygStickyScroll"));
    setCursor(Qt::PointingHandCursor);
    setGeometry(0, 0, 0, 0);
    hide();
    m_timer->setSingleShot(true);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, &WysiwygStickyScroll::refresh);
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, m_timer, [this] {
        m_timer->start();
    });
    connect(editor, &QTextEdit::textChanged, m_timer, [this] { m_timer->start(); });
    editor->viewport()->installEventFilter(this);
}

int WysiwygStickyScroll::rowHeight() const
{
    return m_editor->fontMetrics().height() + 6;
}

void WysiwygStickyScroll::refresh()
{
    m_rows.clear();
    const QList<QTextBlock> &headings = m_editor->headingBlocks();
    if (AppConfig::instance().stickyScroll && !headings.isEmpty()) {
        const int s = m_editor->verticalScrollBar()->value();
        const int h = rowHeight();
        const auto push = [this, &headings](int index) {
            const int level = headings[index].blockFormat().headingLevel();
            while (!m_rows.isEmpty()
                   && headings[m_rows.last()].blockFormat().headingLevel() >= level)
                m_rows.removeLast();
            m_rows.append(index);
        };
        int i = 0;
        for (; i < headings.size(); ++i) {
            const QTextBlock &block = headings[i];
            if (!block.isVisible() || block.blockFormat().headingLevel() <= 0)
                continue;
            if (blockRect(m_editor, block).bottom() - s > 0)
                break;
            push(i);
        }
        if (!m_rows.isEmpty()) {
            for (int j = 0; j < headings.size() && m_rows.size() <= kMaxRows; ++j) {
                const QTextBlock &block = headings[j];
                if (!block.isVisible() || block.blockFormat().headingLevel() <= 0)
                    continue;
                const QRectF rect = blockRect(m_editor, block);
                if (rect.bottom() - s <= 0)
                    continue;
                if (rect.top() - s < m_rows.size() * h)
                    push(j);
                else
                    break;
            }
        }
        while (m_rows.size() > kMaxRows)
            m_rows.removeFirst();
    }
    if (m_rows.isEmpty()) {
        hide();
        return;
    }
    const QRect wanted(
        0, 0, m_editor->QTextEdit::viewport()->width(), rowHeight() * int(m_rows.size()));
    if (geometry() != wanted) {
        setGeometry(wanted);
        raise();
    }
    if (isHidden()) {
        show();
        raise();
    }
    update();
}

bool WysiwygStickyScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor->QTextEdit::viewport() && event->type() == QEvent::Resize)
        refresh();
    return QWidget::eventFilter(watched, event);
}

void WysiwygStickyScroll::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette palette = m_editor->palette();
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    painter.fillRect(rect(), base);
    QFont font = m_editor->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(text);
    const int h = rowHeight();
    const QList<QTextBlock> &headings = m_editor->headingBlocks();
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i] >= headings.size())
            continue;
        const QRect row(8 + 14 * i, h * i, width() - 14 * i - 12, h);
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, headings[m_rows[i]].text());
    }
    const QColor line(base.red() + (text.red() - base.red()) * 30 / 100,
                      base.green() + (text.green() - base.green()) * 30 / 100,
                      base.blue() + (text.blue() - base.blue()) * 30 / 100);
    painter.setPen(line);
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void WysiwygStickyScroll::mousePressEvent(QMouseEvent *event)
{
    const int row = int(event->position().y()) / std::max(1, rowHeight());
    if (row < 0 || row >= m_rows.size()) {
        event->ignore();
        return;
    }
    const QList<QTextBlock> &headings = m_editor->headingBlocks();
    const int index = m_rows[row];
    if (index < headings.size()) {
        m_editor->setTextCursor(QTextCursor(headings[index]));
        m_editor->ensureCursorVisible();
        m_editor->setFocus();
    }
    event->accept();
    refresh();
}

void WysiwygStickyScroll::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    if ((m_wheelRemainder > 0 && delta < 0) || (m_wheelRemainder < 0 && delta > 0))
        m_wheelRemainder = 0;
    const int total = m_wheelRemainder + delta;
    const int steps = total / 120;
    m_wheelRemainder = total - steps * 120;
    if (steps != 0) {
        // Three text lines per step, as the other sticky strips move.
        QScrollBar *bar = m_editor->verticalScrollBar();
        const int line = m_editor->fontMetrics().lineSpacing();
        bar->setValue(bar->value() - steps * 3 * line);
    }
    event->accept();
}
