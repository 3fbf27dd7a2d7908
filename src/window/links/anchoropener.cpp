#include "window/links/anchoropener.h"

#include "window/mainwindow.h"
#include "workspace/derivedtext.h"

namespace anchoropener {

bool isAnchor(const QString &fragment)
{
    return !derivedtext::anchorValue(fragment, QStringLiteral("page")).isEmpty()
           || !derivedtext::anchorValue(fragment, QStringLiteral("line")).isEmpty();
}

void open(MainWindow *window, const QString &file, const QString &anchor)
{
    if (!window)
        return;
    window->openInTab(file, false);
    window->currentPageLoaded();
    // No paged view takes a page yet; a page anchor opens the file at its start.
    if (!derivedtext::anchorValue(anchor, QStringLiteral("page")).isEmpty())
        return;
    const int line = derivedtext::anchorValue(anchor, QStringLiteral("line")).toInt();
    if (line > 0)
        window->moveCaretTo(line, 1);
}

} // namespace anchoropener
