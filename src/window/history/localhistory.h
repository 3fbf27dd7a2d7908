#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Earlier versions of the text files the user edits, in one SQLite file of the profile.
// A store object and its connection belong to the thread that built it; the process-wide
// instance serves the GUI thread, and a worker builds a short-lived store of its own.
// Nothing here reports to the user: a closed store answers false, empty texts and lists.
class LocalHistory
{
public:
    struct Version
    {
        qint64 id = 0;
        qint64 ts = 0; // ms since the epoch
        int size = 0;  // bytes of UTF-8
    };

    static constexpr qint64 MaxTextBytes = 1048576;
    static constexpr int MaxPerFile = 50;
    static constexpr qint64 MaxAgeMs = 7776000000LL; // 90 days

    // An empty path means "localhistory.db" in the profile folder.
    explicit LocalHistory(const QString &databasePath = QString());
    ~LocalHistory();

    LocalHistory(const LocalHistory &) = delete;
    LocalHistory &operator=(const LocalHistory &) = delete;

    static LocalHistory &instance();
    // Closes the process-wide store if it was ever opened (at quit).
    static void closeInstance();

    bool isOpen() const { return m_open; }

    // True only when a new row was stored. Encrypted notes are never stored: their clear
    // text would otherwise sit unprotected in the profile.
    bool record(const QString &path, const QString &text);
    Version latestSnapshot(const QString &path) const;
    QList<Version> versions(const QString &path) const;
    // `ok`, when given, tells a readable snapshot (possibly empty) from a missing or damaged one.
    QString snapshotText(qint64 id, bool *ok = nullptr) const;
    QStringList pathsSavedBetween(qint64 from, qint64 to) const;

    static QString keyFor(const QString &path);
    // The file's text as the history stores it: at most 1 MiB, line breaks made LF. A negative
    // encoding means detection.
    static QString readFileText(const QString &path, bool *read, int encoding = -1);
    // Whether a path may reach the history at all.
    static bool acceptsPath(const QString &path);

    void close();
    QSqlDatabase database() const;

private:
    void migrate();

    QString m_connectionName;
    bool m_open = false;
};
