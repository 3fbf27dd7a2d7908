#include "editors/markdown/notetab/notepdfpage.h"

#include "academic/norms/layoutprofile.h"

namespace notepdfpage {

Setup forNote(int paper, bool wideMargins, const layoutprofile::Profile *profile)
{
    Setup setup;
    if (profile) {
        setup.size = profile->paper.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0
                         ? QPageSize::Letter
                         : QPageSize::A4;
        setup.margins = Margins::None;
        return setup;
    }
    setup.size = paper == 1 ? QPageSize::Letter : QPageSize::A4;
    setup.margins = wideMargins ? Margins::Wide : Margins::Writer;
    return setup;
}

} // namespace notepdfpage
