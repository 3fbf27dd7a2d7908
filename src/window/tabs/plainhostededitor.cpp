#include "window/tabs/plainhostededitor.h"

#include "app/files/fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>

PlainHostedEditor::PlainHostedEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    m_basePointSize = font().pointSize();
}

bool PlainHostedEditor::loadFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    setPlainText(QString::fromUtf8(file.readAll()));
    document()->setModified(false);
    m_path = path;
    return true;
}

void PlainHostedEditor::setSymbolsOverride(bool active, const QList<codeoutline::Symbol> &symbols)
{
    m_overrideActive = active;
    m_override = symbols;
    emit symbolsOverrideChanged();
}

QString PlainHostedEditor::displayName() const
{
    return m_path.isEmpty() ? tr("sem título") : QFileInfo(m_path).fileName();
}

QString PlainHostedEditor::languageLabel() const
{
    return tr("Texto");
}

bool PlainHostedEditor::isModified() const
{
    return document()->isModified();
}

bool PlainHostedEditor::save()
{
    if (m_path.isEmpty() || !fileio::saveAtomically(m_path, toPlainText().toUtf8()))
        return false;
    document()->setModified(false);
    return true;
}

bool PlainHostedEditor::saveAs(const QString &path)
{
    const QString old = m_path;
    m_path = path;
    if (save())
        return true;
    m_path = old;
    return false;
}

int PlainHostedEditor::caretLine() const
{
    return textCursor().blockNumber();
}

void PlainHostedEditor::goToLineColumn(int line, int column)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + qMin(column, block.length() - 1));
    setTextCursor(cursor);
}

void PlainHostedEditor::ensureLineVisible(int line)
{
    Q_UNUSED(line);
    ensureCursorVisible();
}

void PlainHostedEditor::insertAtCaret(const QString &text)
{
    QTextCursor cursor = textCursor();
    const int at = cursor.position();
    cursor.insertText(text);
    cursor.setPosition(at);
    setTextCursor(cursor);
}

bool PlainHostedEditor::symbolsOverride(QList<codeoutline::Symbol> *symbols) const
{
    if (m_overrideActive && symbols)
        *symbols = m_override;
    return m_overrideActive;
}

qint64 PlainHostedEditor::caretPosition() const
{
    return textCursor().position();
}

qint64 PlainHostedEditor::anchorPosition() const
{
    return textCursor().anchor();
}

qint64 PlainHostedEditor::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}

qint64 PlainHostedEditor::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

void PlainHostedEditor::setSelection(qint64 anchor, qint64 caret)
{
    const qint64 end = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(int(qBound(qint64(0), anchor, end)));
    cursor.setPosition(int(qBound(qint64(0), caret, end)), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void PlainHostedEditor::setFirstVisibleLine(qint64 line)
{
    verticalScrollBar()->setValue(int(line));
}

void PlainHostedEditor::setHorizontalOffset(qint64 offset)
{
    horizontalScrollBar()->setValue(int(offset));
}

void PlainHostedEditor::connectChanges(QObject *context,
                                       std::function<void()> cursorMoved,
                                       std::function<void()> textChanged,
                                       std::function<void()> symbolsChanged)
{
    connect(this, &QPlainTextEdit::cursorPositionChanged, context, std::move(cursorMoved));
    connect(this, &QPlainTextEdit::textChanged, context, std::move(textChanged));
    connect(this, &PlainHostedEditor::symbolsOverrideChanged, context, std::move(symbolsChanged));
}

IHostedEditor *PlainHostedEditor::createSplitView(QWidget *parent)
{
    auto *view = new PlainHostedEditor(parent);
    view->setDocument(document());
    view->m_path = m_path;
    view->m_root = m_root;
    return view;
}

void PlainHostedEditor::setZoomPercent(int percent)
{
    const ZoomRange range = zoomRange();
    const int clamped = qBound(range.minPercent, percent, range.maxPercent);
    if (clamped == m_zoom)
        return;
    m_zoom = clamped;
    if (m_basePointSize > 0) {
        QFont scaled = font();
        scaled.setPointSizeF(m_basePointSize * m_zoom / 100.0);
        setFont(scaled);
    }
    emit zoomChanged();
}

QMetaObject::Connection PlainHostedEditor::connectZoomChanged(QObject *context,
                                                              std::function<void()> callback)
{
    return connect(this, &PlainHostedEditor::zoomChanged, context, std::move(callback));
}
