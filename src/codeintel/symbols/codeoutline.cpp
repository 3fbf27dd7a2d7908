#include "codeintel/symbols/codeoutline.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace codeoutline {

namespace {

// Minified and generated lines are never matched: they would make the backtracking
// patterns slow and hold no useful outline anyway.
constexpr qsizetype kMaxLineLength = 1000;

enum Group { None, Python, Script, Go, Rust, Jvm, CFamily, Sql, Markdown };

Group groupOf(const QString &lower)
{
    static const QHash<QString, Group> groups = [] {
        QHash<QString, Group> g;
        for (const char *e : {"py", "pyw", "pyi"})
            g.insert(QLatin1String(e), Python);
        for (const char *e : {"js", "mjs", "cjs", "jsx", "ts", "tsx"})
            g.insert(QLatin1String(e), Script);
        g.insert(QStringLiteral("go"), Go);
        g.insert(QStringLiteral("rs"), Rust);
        for (const char *e : {"java", "cs", "kt", "swift"})
            g.insert(QLatin1String(e), Jvm);
        for (const char *e : {"c", "cc", "cpp", "cxx", "c++", "h", "hh", "hpp", "hxx"})
            g.insert(QLatin1String(e), CFamily);
        for (const char *e : {"sql", "dsx"})
            g.insert(QLatin1String(e), Sql);
        for (const char *e : {"md", "markdown"})
            g.insert(QLatin1String(e), Markdown);
        return g;
    }();
    return groups.value(lower, None);
}

QStringList sourcesOf(Group group)
{
    switch (group) {
    case Python:
        return {QStringLiteral(R"(^\s*(?:async\s+)?def\s+(\w+))"),
                QStringLiteral(R"(^\s*class\s+(\w+))")};
    case Script:
        return {
            QStringLiteral(
                R"(^\s*(?:export\s+)?(?:default\s+)?(?:async\s+)?function\s*\*?\s*(\w+))"),
            QStringLiteral(R"(^\s*(?:export\s+)?(?:abstract\s+)?class\s+(\w+))"),
            QStringLiteral(R"(^\s*(?:export\s+)?(?:const|let|var)\s+(\w+)\s*=\s*(?:async\s*)?)"
                           R"((?:function\b|\([^)]*\)\s*=>|[\w$]+\s*=>))"),
            QStringLiteral(
                R"(^\s*(?:public|private|protected|static|async|get|set|\s)*([A-Za-z_$]\w*)\s*\([^;{)]*\)\s*\{)"),
        };
    case Go:
        return {QStringLiteral(R"(^\s*func\s+(?:\([^)]*\)\s*)?(\w+))"),
                QStringLiteral(R"(^\s*type\s+(\w+)\s+(?:struct|interface)\b)")};
    case Rust:
        return {QStringLiteral(R"(^\s*(?:pub\s+)?(?:async\s+)?(?:unsafe\s+)?fn\s+(\w+))"),
                QStringLiteral(R"(^\s*(?:pub\s+)?(?:struct|enum|trait|impl)\s+(\w+))")};
    case Jvm:
        return {
            QStringLiteral(
                R"(^\s*(?:@\w+\s*)*(?:public|private|protected|internal|static|final|abstract|)"
                R"(virtual|override|open|suspend|fun|func|\s)+[\w<>\[\],\.\?]*\s*([A-Za-z_]\w*)\s*)"
                R"(\([^;{]*\)\s*(?:->[\w<>\[\],\.\s]+)?(?:throws [\w,\s\.]+)?\{?\s*$)"),
            QStringLiteral(
                R"(^\s*(?:public|private|protected|internal|static|final|abstract|sealed|open|)"
                R"(data|\s)*(?:class|interface|enum|struct|object)\s+(\w+))"),
        };
    case CFamily:
        return {QStringLiteral(R"(^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(\w+))"),
                QStringLiteral(R"(^[A-Za-z_].*?\b([A-Za-z_]\w*)\s*\([^;{}]*\)\s*(?:const\s*)?)"
                               R"((?:noexcept\s*)?(?:override\s*)?\{?\s*$)")};
    case Sql:
        return {QStringLiteral(R"(\b(?:function|procedure)\s+(\w+))")};
    case Markdown:
        return {QStringLiteral(R"(^#{1,6}\s+(.*\S))")};
    case None:
        break;
    }
    return {};
}

} // namespace

QList<QRegularExpression> buildPatterns(const QString &lowerExtension)
{
    const Group group = groupOf(lowerExtension);
    // Unicode word classes everywhere but in SQL, whose one pattern ignores letter case.
    const QRegularExpression::PatternOptions options
        = group == Sql ? QRegularExpression::CaseInsensitiveOption
                       : QRegularExpression::UseUnicodePropertiesOption;
    QList<QRegularExpression> patterns;
    for (const QString &source : sourcesOf(group)) {
        QRegularExpression re(source, options);
        re.optimize();
        patterns.append(re);
    }
    return patterns;
}

QList<QRegularExpression> patternsFor(const QString &extension)
{
    // One cache per thread: compiled expressions are never shared between threads.
    thread_local QHash<QString, QList<QRegularExpression>> cache;
    const QString key = extension.toLower();
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, buildPatterns(key));
    return it.value();
}

bool supports(const QString &extension)
{
    return !patternsFor(extension).isEmpty();
}

const QSet<QString> &controlKeywords()
{
    static const QSet<QString> words = {QStringLiteral("if"),
                                        QStringLiteral("for"),
                                        QStringLiteral("while"),
                                        QStringLiteral("switch"),
                                        QStringLiteral("return"),
                                        QStringLiteral("else"),
                                        QStringLiteral("catch"),
                                        QStringLiteral("do"),
                                        QStringLiteral("sizeof"),
                                        QStringLiteral("new"),
                                        QStringLiteral("delete"),
                                        QStringLiteral("case"),
                                        QStringLiteral("throw"),
                                        QStringLiteral("typedef"),
                                        QStringLiteral("constexpr"),
                                        QStringLiteral("static_assert")};
    return words;
}

QList<Symbol> extract(const QString &text, const QString &extension)
{
    QList<Symbol> symbols;
    const QList<QRegularExpression> patterns = patternsFor(extension);
    if (patterns.isEmpty() || text.isEmpty())
        return symbols;
    const QSet<QString> &keywords = controlKeywords();
    const QStringView all(text);
    qsizetype start = 0;
    for (int line = 0; start <= all.size(); ++line) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        const QStringView part = all.mid(start, end - start);
        start = end + 1;
        if (part.size() > kMaxLineLength)
            continue;
        for (const QRegularExpression &re : patterns) {
            const QRegularExpressionMatch m = re.match(part);
            if (!m.hasMatch())
                continue;
            // The first pattern that matches decides the line, even when it names nothing.
            const QString name = m.captured(1).trimmed();
            if (!name.isEmpty() && !keywords.contains(name))
                symbols.append({name, line, -1, 0});
            break;
        }
    }
    return symbols;
}

QString symbolAt(const QList<Symbol> &symbols, int line)
{
    int bestStart = -1;
    int bestDepth = -1;
    QString name;
    for (const Symbol &s : symbols) {
        if (s.line > line || (s.endLine >= 0 && line > s.endLine))
            continue;
        if (s.line > bestStart || (s.line == bestStart && s.depth > bestDepth)) {
            bestStart = s.line;
            bestDepth = s.depth;
            name = s.name;
        }
    }
    return name;
}

QStringList pathSegments(const QString &root, const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString absolute
        = QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QString shown = absolute;
    if (!root.isEmpty()) {
        const QString base
            = QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(root).absoluteFilePath()));
        if (absolute.compare(base, Qt::CaseInsensitive) == 0)
            shown.clear();
        else if (absolute.startsWith(base + u'/', Qt::CaseInsensitive))
            shown = absolute.mid(base.size() + 1);
    }
    return shown.split(u'/', Qt::SkipEmptyParts);
}

} // namespace codeoutline
