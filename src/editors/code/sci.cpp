#include "editors/code/sci.h"

#include <Qsci/qsciscintillabase.h>

#include <QColor>

namespace sci {

long send(const QsciScintillaBase *editor, unsigned int message, long wParam, long lParam)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

long sendText(const QsciScintillaBase *editor, unsigned int message, long wParam, const char *text)
{
    return editor->SendScintilla(message, static_cast<uintptr_t>(wParam), text);
}

long currentPos(const QsciScintillaBase *editor)
{
    return send(editor, QsciScintillaBase::SCI_GETCURRENTPOS);
}

long length(const QsciScintillaBase *editor)
{
    return send(editor, QsciScintillaBase::SCI_GETLENGTH);
}

QByteArray textRange(const QsciScintillaBase *editor, long start, long end)
{
    const long size = length(editor);
    start = qBound(0L, start, size);
    end = qBound(start, end, size);
    if (end <= start)
        return {};
    QByteArray bytes(end - start + 1, Qt::Uninitialized);
    editor->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    return bytes;
}

long replaceRange(const QsciScintillaBase *editor, long start, long end, const QByteArray &bytes)
{
    send(editor, QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
    sendText(editor, QsciScintillaBase::SCI_REPLACETARGET, bytes.size(), bytes.constData());
    return send(editor, QsciScintillaBase::SCI_GETTARGETEND);
}

QString indentUnit(const QsciScintillaBase *editor)
{
    if (usesTabs(editor))
        return QStringLiteral("\t");
    long width = send(editor, QsciScintillaBase::SCI_GETINDENT);
    if (width <= 0)
        width = send(editor, QsciScintillaBase::SCI_GETTABWIDTH);
    return QString(qMax(1L, width), u' ');
}

int indentWidth(const QsciScintillaBase *editor)
{
    const long indent = send(editor, QsciScintillaBase::SCI_GETINDENT);
    if (indent >= 1 && !usesTabs(editor))
        return int(indent);
    return int(send(editor, QsciScintillaBase::SCI_GETTABWIDTH));
}

bool usesTabs(const QsciScintillaBase *editor)
{
    return send(editor, QsciScintillaBase::SCI_GETUSETABS) != 0;
}

long rgb(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

} // namespace sci
