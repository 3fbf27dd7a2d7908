#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

// A quick outline of a source text without a language server: a short list of regular
// expressions per file extension, tried line by line. Callable from any thread.
namespace codeoutline {

struct Symbol
{
    QString name;     // trimmed, never empty
    int line = 0;     // 0-based line of the declaration
    int endLine = -1; // 0-based last line, -1 when the source gives no end
    int depth = 0;    // nesting depth, 0 for top level
    bool operator==(const Symbol &) const = default;
};

// The symbols of the text, at most one per line, in line order. The extension is given
// without the dot, in any letter case; an unknown one gives an empty list.
QList<Symbol> extract(const QString &text, const QString &extension);
// True exactly for the extensions that have outline patterns.
bool supports(const QString &extension);
// The extension's compiled patterns from this thread's cache.
QList<QRegularExpression> patternsFor(const QString &extension);
// A fresh pattern list for a lower-cased extension.
QList<QRegularExpression> buildPatterns(const QString &lowerExtension);
// Words that a pattern may capture but that never name a symbol.
const QSet<QString> &controlKeywords();

// The name of the innermost symbol that holds the 0-based line, or an empty text.
QString symbolAt(const QList<Symbol> &symbols, int line);
// The folder and file segments of a path, relative to the root when it lies inside it.
QStringList pathSegments(const QString &root, const QString &path);

} // namespace codeoutline
