#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace notelinks {

// The link index of one workspace root: every file under it, its Markdown notes, and
// lower-case name tables to them. Built once by the constructor and never changed, so any
// number of threads may read one index.
class VaultIndex
{
public:
    VaultIndex() = default;
    // Walks the whole folder; blocking.
    explicit VaultIndex(const QString &root);

    // The absolute path of the file a link target written in `fromNote` names: beside the
    // note, then from the root, then the nearest file of that name, then an alias. `target`
    // carries no "#heading" or "|alias" part. Empty when nothing matches.
    QString resolve(const QString &fromNote, const QString &target) const;
    // The entry of `files` equal to `path` without regard to case, else `path`.
    QString canonicalPath(const QString &path) const;
    // The position among `candidates` (positions in `files`) of the file nearest `folder`.
    int pickClosest(const QList<int> &candidates, const QString &folder) const;

    const QString &root() const { return m_root; }
    const QStringList &files() const { return m_files; }
    const QStringList &notes() const { return m_notes; }

private:
    QString probe(const QString &folder, const QString &target) const;
    QString closestOf(const QList<int> &candidates, const QString &folder) const;

    QString m_root;
    QStringList m_files;
    QStringList m_notes;
    QHash<QString, QList<int>> m_byBaseName;
    QHash<QString, QList<int>> m_byFileName;
    QHash<QString, QList<int>> m_byAlias;
};

} // namespace notelinks
