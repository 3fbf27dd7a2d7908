#pragma once

#include "editors/code/itexttarget.h"

#include <QList>
#include <QString>
#include <QTextCursor>

#include <functional>

class QTextDocument;

// Find and replace over a QTextDocument, shared by the editors that work on one. GUI thread.
namespace docfind {

// True for a match that must not be replaced.
using SkipTest = std::function<bool(const QTextCursor &)>;

QTextCursor findNext(QTextDocument *document,
                     const QTextCursor &cursor,
                     const QString &text,
                     bool regex,
                     bool caseSensitive,
                     bool wholeWords,
                     bool forward,
                     bool fromSelectionStart,
                     bool wrap);
QList<QTextCursor> findAll(QTextDocument *document,
                           const QString &text,
                           bool regex,
                           bool caseSensitive,
                           bool wholeWords,
                           int limit = 0);
QList<FindHit> findHits(
    QTextDocument *document, const QString &text, bool regex, bool caseSensitive, bool wholeWords);
FindPosition matchPosition(QTextDocument *document,
                           const QTextCursor &cursor,
                           const QString &text,
                           bool regex,
                           bool caseSensitive,
                           bool wholeWords,
                           int limit);
int replaceAll(QTextDocument *document,
               const QString &text,
               bool regex,
               bool caseSensitive,
               bool wholeWords,
               const QString &replacement,
               const SkipTest &skip = {});
int replaceInSelection(QTextDocument *document,
                       const QTextCursor &cursor,
                       const QString &text,
                       bool regex,
                       bool caseSensitive,
                       bool wholeWords,
                       const QString &replacement,
                       const SkipTest &skip = {});
QTextCursor
rangeCursor(QTextDocument *document, int startLine, int startColumn, int endLine, int endColumn);
QString selectedText(const QTextCursor &cursor);
// The cursor's selection as block numbers and columns; a start line of -1 without one.
void selectionRange(
    const QTextCursor &cursor, int *startLine, int *startColumn, int *endLine, int *endColumn);

} // namespace docfind
