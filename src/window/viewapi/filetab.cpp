#include "window/viewapi/ifiletab.h"

namespace filetab {

QString pagePath(const IFileTab *tab)
{
    if (!tab)
        return QString();
    const QString file = tab->filePath();
    const QString document = tab->documentPath();
    if (!document.isEmpty() && document != file)
        return document;
    return tab->hasFile() ? file : QString();
}

} // namespace filetab
