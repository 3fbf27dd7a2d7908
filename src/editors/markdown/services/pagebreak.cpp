#include "editors/markdown/services/pagebreak.h"

namespace pagebreak {

QString html()
{
    return QStringLiteral(R"(<div style="page-break-after: always"></div>)");
}

} // namespace pagebreak
