#include "editors/markdown/editor/markdownstickyscroll.h"

#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/markdownhost.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>

namespace {

constexpr int kMaxRows = 4;
constexpr int kIndent = 14;

} // namespace

MarkdownStickyScroll::MarkdownStickyScroll(MarkdownEditor *editor)
    : QWidget(editor->viewport())
    , m_editor(editor)
{
    setObjectName(QStringLiteral("mdStickyScroll"));
    setCursor(Qt::PointingHandCursor);
    move(0, 0);
    hide();
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(300);
    connect(m_refreshTimer, &QTimer::timeout, this, &MarkdownStickyScroll::refresh);
    connect(editor->verticalScrollBar(),
            &QScrollBar::valueChanged,
            this,
            &MarkdownStickyScroll::refresh);
    connect(editor, &QPlainTextEdit::textChanged, this, [this] {
        m_headingsDirty = true;
        m_refreshTimer->start();
    });
    editor->viewport()->installEventFilter(this);
}

int MarkdownStickyScroll::rowHeight() const
{
    return QFontMetrics(m_editor->font()).height() + 6;
}

void MarkdownStickyScroll::invalidate()
{
    m_headingsDirty = true;
    m_refreshTimer->stop();
    refresh();
}

QList<int> MarkdownStickyScroll::computeRows()
{
    if (!MarkdownHost::instance().config(QStringLiteral("stickyScroll"), false).toBool())
        return {};
    if (m_headingsDirty && !m_refreshTimer->isActive()) {
        m_headings = m_editor->outlineHeadings();
        m_headingsDirty = false;
    }
    if (m_headings.isEmpty())
        return {};
    const int top = m_editor->cursorForPosition(QPoint(2, 2)).blockNumber();
    QList<mdoutline::Heading> stack;
    for (const mdoutline::Heading &heading : m_headings) {
        if (heading.line >= top)
            break;
        while (!stack.isEmpty() && stack.last().level >= heading.level)
            stack.removeLast();
        stack.append(heading);
    }
    if (!stack.isEmpty()) {
        // Headings about to scroll under the strip join it already.
        const int height = rowHeight();
        QTextBlock block = m_editor->document()->findBlockByNumber(top);
        while (block.isValid() && stack.size() <= kMaxRows) {
            QTextCursor at(block);
            const int y = m_editor->cursorRect(at).top();
            if (y >= int(stack.size()) * height)
                break;
            for (const mdoutline::Heading &heading : m_headings) {
                if (heading.line != block.blockNumber())
                    continue;
                if (stack.last().line != heading.line) {
                    while (!stack.isEmpty() && stack.last().level >= heading.level)
                        stack.removeLast();
                    stack.append(heading);
                }
                break;
            }
            block = block.next();
        }
    }
    while (stack.size() > kMaxRows)
        stack.removeFirst();
    QList<int> rows;
    for (const mdoutline::Heading &heading : stack)
        rows.append(heading.line);
    return rows;
}

void MarkdownStickyScroll::refresh()
{
    if (!m_editor->isVisible())
        return;
    m_rows = computeRows();
    if (m_rows.isEmpty()) {
        if (isVisible())
            hide();
        return;
    }
    setGeometry(0, 0, m_editor->viewport()->width(), rowHeight() * int(m_rows.size()));
    raise();
    show();
    update();
}

bool MarkdownStickyScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        refresh();
    return QWidget::eventFilter(watched, event);
}

void MarkdownStickyScroll::mousePressEvent(QMouseEvent *event)
{
    const int row = int(event->position().y()) / qMax(1, rowHeight());
    if (row < 0 || row >= m_rows.size()) {
        event->ignore();
        return;
    }
    const QTextBlock block = m_editor->document()->findBlockByNumber(m_rows.at(row));
    if (block.isValid()) {
        QTextCursor cursor(block);
        m_editor->setTextCursor(cursor);
        m_editor->centerCursor();
    }
    m_editor->setFocus();
    refresh();
}

void MarkdownStickyScroll::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    QScrollBar *bar = m_editor->verticalScrollBar();
    if (steps == 0 || !bar) {
        event->ignore();
        return;
    }
    bar->setValue(bar->value() - steps * 3);
    event->accept();
}

void MarkdownStickyScroll::paintEvent(QPaintEvent *)
{
    if (m_rows.isEmpty())
        return;
    QPainter painter(this);
    const QPalette palette = m_editor->palette();
    const QColor bg = palette.color(QPalette::Base);
    const QColor fg = palette.color(QPalette::Text);
    const QColor separator(bg.red() + (fg.red() - bg.red()) * 30 / 100,
                           bg.green() + (fg.green() - bg.green()) * 30 / 100,
                           bg.blue() + (fg.blue() - bg.blue()) * 30 / 100);
    painter.fillRect(rect(), bg);
    QFont font = m_editor->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(fg);
    const int height = rowHeight();
    for (int i = 0; i < m_rows.size(); ++i) {
        QString title;
        for (const mdoutline::Heading &heading : m_headings) {
            if (heading.line == m_rows.at(i)) {
                title = heading.title;
                break;
            }
        }
        painter.drawText(QRect(8 + kIndent * i, i * height, width() - 12 - kIndent * i, height),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         title);
    }
    painter.setPen(separator);
    painter.drawLine(0, this->height() - 1, width(), this->height() - 1);
}
