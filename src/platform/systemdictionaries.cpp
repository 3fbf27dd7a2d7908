#include "platform/systemdictionaries.h"

#include <QDir>

namespace systemdictionaries {

QStringList folders()
{
    QStringList out;
#ifndef Q_OS_WIN
    // Debian's hunspell-* packages install here.
    for (const char *dir : {"/usr/share/hunspell", "/usr/share/myspell/dicts"}) {
        const QString path = QString::fromLatin1(dir);
        if (QDir(path).exists())
            out.append(path);
    }
#endif
    return out;
}

} // namespace systemdictionaries
