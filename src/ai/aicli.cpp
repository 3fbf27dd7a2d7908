#include "ai/aicli.h"

namespace aicli {

QStringList splitCommandLine(const QString &commandLine)
{
    QStringList words;
    QString word;
    bool started = false;
    bool quoted = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            started = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (started)
                words.append(word);
            word.clear();
            started = false;
        } else {
            word.append(c);
            started = true;
        }
    }
    if (started)
        words.append(word);
    return words;
}

} // namespace aicli
