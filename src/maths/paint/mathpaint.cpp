#include "maths/paint/mathpaint.h"

namespace mathpaint {

QImage image(const QString &tex, bool display, const Style &style)
{
    Q_UNUSED(tex)
    Q_UNUSED(display)
    Q_UNUSED(style)
    return {};
}

} // namespace mathpaint
