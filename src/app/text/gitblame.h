#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Reads the porcelain output of `git blame` into commits and the commit of each line.
namespace gitblame {

struct Commit
{
    QString sha;
    QString author;
    QDateTime authorTime;
    QString summary;
};

struct Blame
{
    QList<Commit> commits;
    QList<qint32> lineCommits;
    bool truncated = false;

    std::optional<Commit> commitAt(int line) const;
};

Blame parsePorcelain(const QString &text);
bool isUncommittedSha(const QString &sha);

} // namespace gitblame
