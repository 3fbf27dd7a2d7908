#include "ai/agents/aicli.h"

namespace aicli {

QStringList splitCommandLine(const QString &line)
{
    QStringList words;
    QString current;
    bool started = false;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == u'"') {
            quoted = !quoted;
            started = true;
        } else if (c == u' ' && !quoted) {
            if (started)
                words << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        words << current;
    return words;
}

} // namespace aicli
