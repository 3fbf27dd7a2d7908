#include "platform/pathcase.h"

namespace pathcase {

Qt::CaseSensitivity sensitivity()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, sensitivity()) == 0;
}

} // namespace pathcase
