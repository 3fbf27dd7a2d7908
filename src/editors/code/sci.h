#pragma once

#include <QByteArray>
#include <QString>

class QColor;
class QsciScintillaBase;

// Thin helpers over Scintilla's message interface, usable on any Scintilla widget.
namespace sci {

long send(const QsciScintillaBase *editor, unsigned int message, long wParam = 0, long lParam = 0);
long sendText(const QsciScintillaBase *editor, unsigned int message, long wParam, const char *text);

long currentPos(const QsciScintillaBase *editor);
long length(const QsciScintillaBase *editor);

// Bytes of [start, end), read by length so NUL bytes survive.
QByteArray textRange(const QsciScintillaBase *editor, long start, long end);

// Replaces the target [start, end) by the bytes, by length; returns the new target end.
long replaceRange(const QsciScintillaBase *editor, long start, long end, const QByteArray &bytes);

QString indentUnit(const QsciScintillaBase *editor);
int indentWidth(const QsciScintillaBase *editor);
bool usesTabs(const QsciScintillaBase *editor);

// A colour in Scintilla's 0xBBGGRR form.
long rgb(const QColor &colour);

} // namespace sci
