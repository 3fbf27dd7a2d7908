#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

// The files that the window's new-file commands created and the user has not saved yet,
// each with the bytes it was created with. A closed tab of such a file lets it go only
// while the disk still holds exactly those bytes.
class NewFileTracker : public QObject
{
    Q_OBJECT

public:
    explicit NewFileTracker(QObject *parent = nullptr);

    static QString keyFor(const QString &path);

    void track(const QString &path, const QByteArray &bytes);
    void forget(const QString &path);
    bool contains(const QString &path) const;
    // Takes the entry out; false when the path was not fresh.
    bool take(const QString &path, QByteArray *bytes);
    // Whether the file on disk still holds exactly the bytes it was created with.
    static bool untouchedOnDisk(const QString &path, const QByteArray &bytes);

private:
    QHash<QString, QByteArray> m_files;
};
