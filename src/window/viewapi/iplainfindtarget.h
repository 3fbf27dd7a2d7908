#pragma once

#include <QString>

// A page the window's find bar searches with plain text only: no regular expressions, whole
// words, match counts, highlights or replacing. Callers find it on a page with dynamic_cast.
class IPlainFindTarget
{
public:
    enum class FindResult { Found, NotFound, NotReady };

    virtual ~IPlainFindTarget() = default;

    // Selects the next (or previous) match after (or before) the selection and scrolls to it,
    // wrapping around the document. NotReady when the page cannot search yet.
    virtual FindResult findPlain(const QString &text, bool caseSensitive, bool forward) = 0;
    // The selected text when it is short enough to seed the find field, else empty.
    virtual QString plainFindSeed() const = 0;
};
