#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

// One DuckDB database and one connection on it. The engine library is loaded when first
// needed; without it every operation fails with a text that says the engine is unavailable.
// open, query and close belong to one thread at a time; interrupt may come from any thread.
class DuckDbRuntime
{
public:
    struct Result
    {
        QStringList columns;
        QList<QVariantList> rows; // NULL is an invalid QVariant
    };

    DuckDbRuntime() = default;
    ~DuckDbRuntime();
    DuckDbRuntime(const DuckDbRuntime &) = delete;
    DuckDbRuntime &operator=(const DuckDbRuntime &) = delete;

    // Loads the engine library on the first call; later calls answer from memory once loaded.
    static bool isAvailable(QString *error = nullptr);
    static QString libraryPath();

    // An empty path or ":memory:" opens an in-memory database.
    bool open(const QString &path, QString *error = nullptr);
    bool isOpen() const;
    bool query(const QString &sql, Result *result, QString *error = nullptr);
    bool exec(const QString &sql, QString *error = nullptr);
    void interrupt();
    void close();

private:
    mutable QMutex m_mutex; // guards the handles against interrupt() from another thread
    void *m_database = nullptr;
    void *m_connection = nullptr;
};
