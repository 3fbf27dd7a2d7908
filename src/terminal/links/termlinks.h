#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Places named in terminal text: web addresses and file names with their line and column.
namespace termlinks {

struct Link
{
    int kind = 0; // 0 none, 1 URL, 2 file
    int start = 0;
    int end = 0; // one past the last column
    QString text;
    QString path;
    int line = 0;
    int column = 0;
};

struct Match
{
    int line = 0;
    int start = 0;
    int end = 0;
};

using ExistsPredicate = std::function<bool(const QString &)>;

// The link at `position` of one terminal line (one UTF-16 unit per cell), or an empty one.
Link linkAt(const QString &text, int position, const ExistsPredicate &exists);
Link urlAt(const QString &text, int position);
Link tracebackAt(const QString &text, int position, const ExistsPredicate &exists);

// Cuts a ":number" suffix off `text` and returns the number, or -1 leaving `text` alone.
int takeTrailingNumber(QString &text);

// Every occurrence of `query` in the lines, left to right and never overlapping.
QList<Match> findMatches(const QStringList &lines, const QString &query, Qt::CaseSensitivity cs);

} // namespace termlinks
