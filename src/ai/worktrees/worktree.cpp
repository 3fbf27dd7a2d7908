#include "ai/worktrees/worktree.h"

#include <QDir>
#include <QStringList>

namespace worktree {

QList<Entry> parseList(const QString &porcelain)
{
    QList<Entry> out;
    Entry current;
    bool started = false;
    auto finish = [&] {
        if (started && !current.path.isEmpty())
            out << current;
        current = Entry();
        started = false;
    };
    QString text = porcelain;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            finish();
            continue;
        }
        const qsizetype space = line.indexOf(u' ');
        const QString key = space < 0 ? line : line.left(space);
        const QString value = space < 0 ? QString() : line.mid(space + 1);
        if (key == QLatin1String("worktree")) {
            finish();
            started = true;
            current.path = QDir::fromNativeSeparators(value);
        } else if (key == QLatin1String("HEAD")) {
            current.head = value;
        } else if (key == QLatin1String("branch")) {
            current.branch = value.startsWith(QLatin1String("refs/heads/")) ? value.mid(11) : value;
        } else if (key == QLatin1String("bare")) {
            current.bare = true;
        } else if (key == QLatin1String("detached")) {
            current.detached = true;
        } else if (key == QLatin1String("locked")) {
            current.locked = true;
        }
    }
    finish();
    return out;
}

} // namespace worktree
