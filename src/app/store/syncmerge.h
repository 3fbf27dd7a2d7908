#pragma once

#include <QByteArray>
#include <QString>

// The sync-ignore file's lines and the three-way merge of a synced file.
namespace workspacefiles {

enum MergeKind { MergeRecords = 0, MergeText = 1, MergeNone = 2 };

struct MergeOutcome
{
    bool ok = false;
    QByteArray merged;
};

QString ignoreLineFor(const QString &relativePath, bool isFolder);
QByteArray addIgnoreLine(const QByteArray &bytes,
                         const QString &relativePath,
                         bool isFolder,
                         bool *added = nullptr);
QByteArray removeIgnoreLine(const QByteArray &bytes,
                            const QString &relativePath,
                            bool isFolder,
                            bool *removed = nullptr);
QByteArray unionLines(const QByteArray &first, const QByteArray &second);
MergeKind mergeKind(const QString &path);
MergeOutcome mergeForSync(const QString &relativePath,
                          const QByteArray &base,
                          const QByteArray &ours,
                          const QByteArray &theirs,
                          bool tolerateMissingFinalNewline);

} // namespace workspacefiles
