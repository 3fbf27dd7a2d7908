#include "codeintel/commandtemplate.h"

#include "ai/aicli.h"

namespace scriptrun {

namespace {

const char *const kPlaceholders[]
    = {"{arquivo}", "{file}", "{pasta}", "{folder}", "{nome}", "{name}"};

} // namespace

bool hasPlaceholder(const QString &word)
{
    for (const char *p : kPlaceholders) {
        if (word.contains(QLatin1String(p)))
            return true;
    }
    return false;
}

QString fillPlaceholders(const QString &text,
                         const QString &filePath,
                         const QString &folder,
                         const QString &fileName)
{
    const QString values[] = {filePath, filePath, folder, folder, fileName, fileName};
    QString out = text;
    for (int i = 0; i < 6; ++i)
        out.replace(QLatin1String(kPlaceholders[i]), values[i]);
    return out;
}

QStringList templateArguments(const QString &command,
                              const QString &filePath,
                              const QString &folder,
                              const QString &fileName)
{
    QStringList words = aicli::splitCommandLine(command);
    for (QString &w : words)
        w = fillPlaceholders(w, filePath, folder, fileName);
    return words;
}

} // namespace scriptrun
