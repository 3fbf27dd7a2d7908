#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// A file written beside its target and moved over it on commit, so readers see either the old
// or the whole new content. The write lands in the file a symlink points to; the target's mode
// bits (and owner, where allowed) are kept. Destroying an uncommitted save file removes it.
class SaveFile
{
public:
    explicit SaveFile(const QString &target);
    ~SaveFile();
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    bool open(QString *error);
    bool write(const char *data, qint64 size, QString *error);
    bool commit(QString *error);
    void cancel();

private:
    QString m_path;
    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
    bool m_hadTarget = false;
    mode_t m_mode = 0;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};
