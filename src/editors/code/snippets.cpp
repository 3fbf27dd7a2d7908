#include "editors/code/snippets.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace snippets {

namespace {

QMutex g_mutex;
QList<SnippetEntry> g_current;
bool g_set = false;

// Bodies of the first built-in set, by prefix, where the current set changed them.
const QHash<QString, QString> &earlierBodies()
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("main"), QStringLiteral("if __name__ == \"__main__\":\n    $0")},
    };
    return table;
}

bool shareLanguage(const SnippetEntry &a, const SnippetEntry &b)
{
    if (a.languages.isEmpty() || b.languages.isEmpty())
        return true;
    for (const QString &l : a.languages) {
        if (b.languages.contains(l, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QList<SnippetEntry> defaults()
{
    auto s
        = [](const char *prefix, const char *body, const char *description, QStringList languages) {
              return SnippetEntry{QLatin1String(prefix),
                                  QString::fromUtf8(body),
                                  QString::fromUtf8(description),
                                  languages};
          };
    return {
        s("main", "if __name__ == \"__main__\":\n    main()$0", "Ponto de entrada", {"python"}),
        s("def", "def ${1:nome}(${2}):\n    ${0:pass}", "Função", {"python"}),
        s("for",
          "for (let ${1:i} = 0; ${1:i} < ${2:n}; ${1:i}++) {\n    $0\n}",
          "Laço for",
          {"javascript", "typescript"}),
        s("fn", "function ${1:nome}(${2}) {\n    $0\n}", "Função", {"javascript", "typescript"}),
        s("log", "console.log($0);", "console.log", {"javascript", "typescript"}),
        s("todo", "TODO: $0", "Lembrete", {}),
    };
}

void setCurrent(const QList<SnippetEntry> &list)
{
    const QList<SnippetEntry> value = list.isEmpty() ? defaults() : list;
    QMutexLocker lock(&g_mutex);
    g_current = value;
    g_set = true;
}

QList<SnippetEntry> current()
{
    QMutexLocker lock(&g_mutex);
    return g_set ? g_current : defaults();
}

QList<SnippetEntry> upgrade(const QList<SnippetEntry> &list, int seed)
{
    if (seed >= 2)
        return list;
    QList<SnippetEntry> out = list;
    for (const SnippetEntry &builtIn : defaults()) {
        bool twin = false;
        for (SnippetEntry &stored : out) {
            if (stored.prefix != builtIn.prefix || !shareLanguage(stored, builtIn))
                continue;
            twin = true;
            const auto earlier = earlierBodies().constFind(builtIn.prefix);
            if (stored.languages.isEmpty() && earlier != earlierBodies().constEnd()
                && stored.body == earlier.value()) {
                stored.body = builtIn.body;
                stored.languages = builtIn.languages;
            }
        }
        if (!twin)
            out.append(builtIn);
    }
    return out;
}

} // namespace snippets
