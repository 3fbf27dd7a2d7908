#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Added, modified and deleted line ranges between two texts.
namespace linechanges {

enum Kind : qint32 { Added = 0, Modified = 1, Deleted = 2 };

struct Hunk
{
    qint32 newStart = 0;
    qint32 newCount = 0;
    qint32 kind = Added;
    qint32 oldStart = 0;
    qint32 oldCount = 0;
};

struct Result
{
    QList<Hunk> hunks;
    bool computed = false;

    std::optional<Hunk> hunkAt(int line) const;
};

struct GutterMarks
{
    QList<int> added;
    QList<int> modified;
    QList<int> deletedAt;
};

// Every caller passes these limits.
constexpr int kLineLimit = 60000;
constexpr qint64 kCostLimit = 50000000;

Result compute(const QString &oldText, const QString &newText, int lineLimit, qint64 costLimit);
qint64 estimateCost(const QStringList &oldLines, const QStringList &newLines);
QString oldTextOf(const QString &oldText, const Hunk &hunk);
GutterMarks gutterMarks(const Result &result);

} // namespace linechanges
