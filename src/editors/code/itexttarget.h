#pragma once

#include "editors/code/iedittarget.h"

#include <QList>
#include <QString>

// One match listed by findAll; lines and columns count from 0, columns in characters.
struct FindHit
{
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;
    QString matchText;
    QString contextLine;
};

// index: 1-based number of the match equal to the selection, 0 when none.
struct FindPosition
{
    int index = 0;
    int count = 0;
};

// The target of the find bar and the find and replace dialog.
class ITextTarget : public IEditTarget
{
public:
    // Search options always come as regex, caseSensitive, wholeWord.
    virtual bool isReadOnly() const = 0;
    virtual bool findNext(const QString &text,
                          bool regex,
                          bool caseSensitive,
                          bool wholeWord,
                          bool forward,
                          bool fromSelectionStart,
                          bool wrap)
        = 0;
    virtual void replaceCurrent(const QString &replacement) = 0;
    virtual void replaceAll(const QString &text,
                            bool regex,
                            bool caseSensitive,
                            bool wholeWord,
                            const QString &replacement)
        = 0;
    virtual FindPosition
    matchPosition(const QString &text, bool regex, bool caseSensitive, bool wholeWord, int limit)
        = 0;
    virtual QString findSeed() const = 0;
    virtual QList<FindHit>
    findAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord) = 0;
    virtual void replaceInSelection(const QString &text,
                                    bool regex,
                                    bool caseSensitive,
                                    bool wholeWord,
                                    const QString &replacement)
        = 0;
    virtual int markAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord) = 0;
    virtual void clearMarks() = 0;
    virtual int
    highlightMatches(const QString &text, bool regex, bool caseSensitive, bool wholeWord)
        = 0;
    virtual void clearHighlights() = 0;
    // Selects, scrolls into view and gives the editor the keyboard focus.
    virtual void selectRange(int startLine, int startColumn, int endLine, int endColumn) = 0;
};

#define ITextTarget_iid "ITextTarget"
Q_DECLARE_INTERFACE(ITextTarget, ITextTarget_iid)
