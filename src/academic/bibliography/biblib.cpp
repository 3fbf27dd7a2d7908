#include "academic/bibliography/biblib.h"

#include "workspace/search/vaultwalk.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace biblib {

QStringList citationKeys(const QString &workspaceRoot)
{
    if (workspaceRoot.isEmpty())
        return {};
    static const QRegularExpression entry(
        QStringLiteral("@([A-Za-z]+)\\s*[{(]\\s*([^,\\s{}()]+)\\s*,"));
    QSet<QString> keys;
    vaultwalk::Options options;
    options.nameFilters = {QStringLiteral("*.bib")};
    options.skipDotDirs = true;
    vaultwalk::walk(workspaceRoot, options, [&](const QFileInfo &info) {
        QFile file(info.filePath());
        // Bibliographies are small; a huge file is not one.
        if (info.size() > 32 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
            return true;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = entry.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString type = m.captured(1).toLower();
            if (type != QLatin1String("comment") && type != QLatin1String("string")
                && type != QLatin1String("preamble"))
                keys.insert(m.captured(2));
        }
        return true;
    });
    QStringList sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace biblib
