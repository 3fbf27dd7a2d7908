#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One matching line of a ripgrep search.
struct SearchMatch
{
    QString file;   // as ripgrep reports it
    int line = 0;   // 1-based; 0 when the event has none
    int column = 0; // 1 + byte offset of the first sub-match; 0 when none
    QString text;   // the whole line
};
Q_DECLARE_METATYPE(SearchMatch)

// The shared helpers of every ripgrep run: its arguments and the reading of its JSON events.
namespace ripgrep {

struct Options
{
    QString pattern;
    QStringList paths;
    bool fixedStrings = false;
    bool wordRegexp = false;
    bool caseSensitive = false;
    QStringList globs;
    qint64 maxFileSizeK = 0; // 0 or less: no limit
    int maxCount = 0;        // matching lines per file; 0 or less: no limit
};

// The pattern always follows "--", so one that starts with "-" is never read as an option.
QStringList buildArgs(const Options &options);

// True for a "match" event; `match` then gets its fields, the line text unchanged.
bool parseEvent(const QByteArray &line, SearchMatch *match = nullptr);

} // namespace ripgrep
