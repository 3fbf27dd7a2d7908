#pragma once

#include <QString>

// Three-way merge of texts line by line.
namespace linemerge {

struct Result
{
    bool completed = false;
    bool clean = false;
    QString merged;
    int conflicts = 0;
};

Result threeWay(const QString &base,
                const QString &local,
                const QString &remote,
                bool tolerateMissingFinalNewline);

} // namespace linemerge
