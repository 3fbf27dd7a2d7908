// Links, tags and task boxes under the pointer, and the completion popup of the Markdown
// source editor (note names after "[[", citation keys after "@", a calculation's result).

#include "academic/bibliography/biblib.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/services/notetags.h"
#include "workspace/links/notenames.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>

namespace {

constexpr qint64 kNoteNamesMaxAgeMs = 30000;
constexpr int kPopupRows = 200;

const QRegularExpression &wikilinkPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[\\[([^\\]\\[]+)\\]\\]"));
    return pattern;
}

const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[[^\\]]*\\]\\(([^)]+)\\)"));
    return pattern;
}

const QRegularExpression &schemePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.\\-]*:"));
    return pattern;
}

const QRegularExpression &titlePattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\s+[\"'].*$"));
    return pattern;
}

const QRegularExpression &taskPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\s*[-*+]\\s+)\\[([ xX]?)\\](.*)$"));
    return pattern;
}

const QRegularExpression &tagPattern()
{
    static const QRegularExpression pattern(notetags::pattern(),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

QString MarkdownEditor::linkTargetAt(const QPoint &pos) const
{
    const QTextCursor at = cursorForPosition(pos);
    const QString line = at.block().text();
    const int column = at.positionInBlock();
    for (auto it = wikilinkPattern().globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (column >= m.capturedStart() && column <= m.capturedEnd())
            return m.captured(1).trimmed();
    }
    return markdownLinkTargetAt(pos, true);
}

QString MarkdownEditor::markdownLinkTargetAt(const QPoint &pos, bool decode) const
{
    const QTextCursor at = cursorForPosition(pos);
    const QString line = at.block().text();
    const int column = at.positionInBlock();
    for (auto it = linkPattern().globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (column < m.capturedStart() || column > m.capturedEnd())
            continue;
        QString d = m.captured(1).trimmed();
        if (d.startsWith(QLatin1Char('<')) && d.endsWith(QLatin1Char('>')))
            d = d.mid(1, d.size() - 2).trimmed();
        else
            d.remove(titlePattern());
        const int hash = d.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            d.truncate(hash);
        if (d.isEmpty() || schemePattern().match(d).hasMatch())
            return QString();
        return decode ? QString::fromUtf8(QByteArray::fromPercentEncoding(d.toUtf8())) : d;
    }
    return QString();
}

QString MarkdownEditor::tagAt(const QPoint &pos) const
{
    const QTextCursor at = cursorForPosition(pos);
    const QString line = at.block().text();
    const int column = at.positionInBlock();
    for (auto it = tagPattern().globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (column >= m.capturedStart() && column <= m.capturedEnd())
            return m.captured(1);
    }
    return QString();
}

bool MarkdownEditor::toggleTaskAt(const QPoint &pos)
{
    const QTextCursor at = cursorForPosition(pos);
    const QTextBlock block = at.block();
    const QRegularExpressionMatch m = taskPattern().match(block.text());
    if (!m.hasMatch())
        return false;
    const int c = int(m.capturedStart(2));
    const QString mark = m.captured(2);
    const int column = at.positionInBlock();
    if (column < c - 1 || column > c + int(mark.size()) + 1)
        return false;
    QTextCursor edit(document());
    edit.setPosition(block.position() + c);
    edit.setPosition(block.position() + c + int(mark.size()), QTextCursor::KeepAnchor);
    edit.insertText(mark.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral(" ")
                        : QStringLiteral("x"));
    return true;
}

void MarkdownEditor::mousePressEvent(QMouseEvent *event)
{
    // A click leaves the walk through template prompts.
    leaveFieldNavigationOnClick();
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        const QPoint pos = event->position().toPoint();
        // The release opens the target; the press must not move the caret or select.
        if (!linkTargetAt(pos).isEmpty() || !tagAt(pos).isEmpty()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

void MarkdownEditor::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool pointer = (event->modifiers() & Qt::ControlModifier)
                         && (!linkTargetAt(pos).isEmpty() || !tagAt(pos).isEmpty());
    viewport()->setCursor(pointer ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QPlainTextEdit::mouseMoveEvent(event);
}

void MarkdownEditor::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        const QTextCursor at = cursorForPosition(pos);
        const QString line = at.block().text();
        const int column = at.positionInBlock();
        for (auto it = wikilinkPattern().globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (column >= m.capturedStart() && column <= m.capturedEnd()) {
                event->accept();
                emit wikilinkActivated(m.captured(1).trimmed());
                return;
            }
        }
        // A Markdown link to a local file goes, as written, to the window's link opener, which
        // decodes it and resolves it against the note's folder.
        const QString local = markdownLinkTargetAt(pos, false);
        if (!local.isEmpty()) {
            event->accept();
            emit linkActivated(local);
            return;
        }
        const QString tag = tagAt(pos);
        if (!tag.isEmpty()) {
            event->accept();
            emit tagActivated(tag);
            return;
        }
    }
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier
        && !QPlainTextEdit::isReadOnly() && !textCursor().hasSelection() && toggleTaskAt(pos)) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

// ---- completion

int MarkdownEditor::wikilinkPrefixStart() const
{
    const QTextCursor cursor = textCursor();
    const QString left = cursor.block().text().left(cursor.positionInBlock());
    const int open = int(left.lastIndexOf(QStringLiteral("[[")));
    if (open < 0)
        return -1;
    const QString typed = left.mid(open + 2);
    if (typed.contains(QLatin1Char('[')) || typed.contains(QLatin1Char(']')))
        return -1;
    return cursor.block().position() + open + 2;
}

int MarkdownEditor::citationPrefixStart() const
{
    if (!MarkdownHost::instance().config(QStringLiteral("featureCitations"), false).toBool())
        return -1;
    const QTextCursor cursor = textCursor();
    const int start = mdext::citationKeyStart(cursor.block().text(), cursor.positionInBlock());
    return start >= 0 ? cursor.block().position() + start : -1;
}

int MarkdownEditor::completerPopupWidth(QCompleter *completer, int maxRows) const
{
    if (!completer)
        return 0;
    QAbstractItemView *view = completer->popup();
    QAbstractItemModel *model = completer->completionModel();
    int width = 0;
    const int rows = qMin(model->rowCount(), maxRows);
    for (int i = 0; i < rows; ++i)
        width = qMax(width, view->sizeHintForIndex(model->index(i, 0)).width());
    return width + view->verticalScrollBar()->sizeHint().width();
}

void MarkdownEditor::updateCompletion()
{
    m_calcCompleting = false;
    auto *model = qobject_cast<QStringListModel *>(m_completer->model());
    const int s = wikilinkPrefixStart();
    const QTextCursor cursor = textCursor();
    const int caret = cursor.position();
    QString prefix;
    if (s < 0) {
        const int t = citationPrefixStart();
        if (t < 0) {
            m_completer->popup()->hide();
            m_wikilinkCompleting = false;
            m_citationCompleting = false;
            return;
        }
        if (!m_citationCompleting) {
            if (model)
                model->setStringList(biblib::citationKeys(m_workspaceRoot));
            m_wikilinkCompleting = false;
            m_citationCompleting = true;
        }
        QTextCursor typed(document());
        typed.setPosition(t);
        typed.setPosition(caret, QTextCursor::KeepAnchor);
        prefix = typed.selectedText();
    } else {
        if (!m_wikilinkCompleting) {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (m_noteNamesRoot != m_workspaceRoot
                || now - m_noteNamesLoadedAt > kNoteNamesMaxAgeMs) {
                m_noteNames = notenames::completionNames(m_workspaceRoot);
                m_noteNamesRoot = m_workspaceRoot;
                m_noteNamesLoadedAt = now;
            }
            if (model)
                model->setStringList(m_noteNames);
            m_wikilinkCompleting = true;
            m_citationCompleting = false;
        }
        QTextCursor typed(document());
        typed.setPosition(s);
        typed.setPosition(caret, QTextCursor::KeepAnchor);
        prefix = typed.selectedText();
    }
    m_completer->setCompletionPrefix(prefix);
    if (m_completer->completionCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    QRect rect = cursorRect();
    rect.setWidth(completerPopupWidth(m_completer, kPopupRows));
    m_completer->complete(rect);
}

void MarkdownEditor::onCompletionChosen(const QString &text)
{
    if (m_calcCompleting) {
        m_calcCompleting = false;
        insertCalculation(textCursor().block());
        return;
    }
    QTextCursor cursor = textCursor();
    const int caret = cursor.position();
    const int t = citationPrefixStart();
    if (t >= 0) {
        cursor.setPosition(t);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        cursor.insertText(text.section(QLatin1Char(' '), 0, 0));
        setTextCursor(cursor);
        m_citationCompleting = false;
        return;
    }
    const int s = wikilinkPrefixStart();
    if (s >= 0) {
        cursor.setPosition(s);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        cursor.insertText(text);
        QTextCursor after(document());
        after.setPosition(cursor.position());
        after.setPosition(qMin(cursor.position() + 2, document()->characterCount() - 1),
                          QTextCursor::KeepAnchor);
        if (after.selectedText() == QLatin1String("]]"))
            cursor.setPosition(cursor.position() + 2);
        else
            cursor.insertText(QStringLiteral("]]"));
        setTextCursor(cursor);
        m_wikilinkCompleting = false;
    }
}
