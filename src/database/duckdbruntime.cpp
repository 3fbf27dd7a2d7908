#include "database/duckdbruntime.h"

#include "platform/libprobe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <cstdint>
#include <dlfcn.h>

namespace {

// The few entry points of DuckDB's C API that this file calls, declared from their documented
// signatures: handles are pointers, idx_t is a 64-bit count, duckdb_state is 0 on success.
using Index = std::uint64_t;
using Handle = void *;

struct CResult // duckdb_result: three counts, three pointers
{
    Index columnCount;
    Index rowCount;
    Index rowsChanged;
    void *columns;
    char *errorMessage;
    void *internalData;
};

enum : int {
    TypeBoolean = 1,
    TypeTinyInt = 2,
    TypeSmallInt = 3,
    TypeInteger = 4,
    TypeBigInt = 5,
    TypeUTinyInt = 6,
    TypeUSmallInt = 7,
    TypeUInteger = 8,
    TypeUBigInt = 9,
    TypeFloat = 10,
    TypeDouble = 11,
    TypeTimestamp = 12,
    TypeDate = 13,
    TypeTime = 14,
    TypeInterval = 15,
    TypeHugeInt = 16,
    TypeVarchar = 17,
    TypeBlob = 18,
    TypeDecimal = 19,
    TypeUHugeInt = 32,
    TypeSqlNull = 36,
};

// The C API's row accessors give these types faithfully; for the others (nested values, enums,
// UUIDs, zoned times...) they answer nothing or worse, so such columns are refused up front.
bool readable(int type)
{
    switch (type) {
    case TypeBoolean:
    case TypeTinyInt:
    case TypeSmallInt:
    case TypeInteger:
    case TypeBigInt:
    case TypeUTinyInt:
    case TypeUSmallInt:
    case TypeUInteger:
    case TypeUBigInt:
    case TypeFloat:
    case TypeDouble:
    case TypeTimestamp:
    case TypeDate:
    case TypeTime:
    case TypeInterval:
    case TypeHugeInt:
    case TypeVarchar:
    case TypeBlob:
    case TypeDecimal:
    case TypeUHugeInt:
    case TypeSqlNull:
        return true;
    default:
        return false;
    }
}

struct Api
{
    int (*openExt)(const char *, Handle *, void *, char **) = nullptr;
    void (*closeDb)(Handle *) = nullptr;
    int (*connect)(Handle, Handle *) = nullptr;
    void (*disconnect)(Handle *) = nullptr;
    void (*interrupt)(Handle) = nullptr;
    int (*query)(Handle, const char *, CResult *) = nullptr;
    void (*destroyResult)(CResult *) = nullptr;
    Index (*columnCount)(CResult *) = nullptr;
    Index (*rowCount)(CResult *) = nullptr;
    const char *(*columnName)(CResult *, Index) = nullptr;
    int (*columnType)(CResult *, Index) = nullptr;
    const char *(*resultError)(CResult *) = nullptr;
    bool (*valueIsNull)(CResult *, Index, Index) = nullptr;
    char *(*valueVarchar)(CResult *, Index, Index) = nullptr;
    std::int64_t (*valueInt64)(CResult *, Index, Index) = nullptr;
    double (*valueDouble)(CResult *, Index, Index) = nullptr;
    bool (*valueBoolean)(CResult *, Index, Index) = nullptr;
    void (*freeMemory)(void *) = nullptr;
};

const QLatin1String kLibraryName("libduckdb.so");
const char kLibraryEnv[] = "ORVELLE_DUCKDB_LIBRARY";

QMutex g_loadMutex;
Api g_api;
bool g_loaded = false;
QString g_libraryPath;

QStringList candidatePaths()
{
    // An explicit override is the only place looked at, so a wrong one is never masked; like
    // every library path it must be absolute, never resolved against the current folder.
    const QString override = qEnvironmentVariable(kLibraryEnv);
    if (!override.isEmpty())
        return QDir::isAbsolutePath(override) ? QStringList{QDir::cleanPath(override)}
                                              : QStringList();
    return libprobe::loaderNames(QStringLiteral("duckdb.dll"));
}

template<typename F>
bool resolve(void *library, const char *name, F *slot, QString *missing)
{
    *slot = reinterpret_cast<F>(dlsym(library, name));
    if (!*slot && missing->isEmpty())
        *missing = QString::fromLatin1(name);
    return *slot != nullptr;
}

bool bind(void *library, Api *api, QString *missing)
{
    resolve(library, "duckdb_open_ext", &api->openExt, missing);
    resolve(library, "duckdb_close", &api->closeDb, missing);
    resolve(library, "duckdb_connect", &api->connect, missing);
    resolve(library, "duckdb_disconnect", &api->disconnect, missing);
    resolve(library, "duckdb_interrupt", &api->interrupt, missing);
    resolve(library, "duckdb_query", &api->query, missing);
    resolve(library, "duckdb_destroy_result", &api->destroyResult, missing);
    resolve(library, "duckdb_column_count", &api->columnCount, missing);
    resolve(library, "duckdb_row_count", &api->rowCount, missing);
    resolve(library, "duckdb_column_name", &api->columnName, missing);
    resolve(library, "duckdb_column_type", &api->columnType, missing);
    resolve(library, "duckdb_result_error", &api->resultError, missing);
    resolve(library, "duckdb_value_is_null", &api->valueIsNull, missing);
    resolve(library, "duckdb_value_varchar", &api->valueVarchar, missing);
    resolve(library, "duckdb_value_int64", &api->valueInt64, missing);
    resolve(library, "duckdb_value_double", &api->valueDouble, missing);
    resolve(library, "duckdb_value_boolean", &api->valueBoolean, missing);
    resolve(library, "duckdb_free", &api->freeMemory, missing);
    return missing->isEmpty();
}

// The loaded API, or null with the reason. A failure is not remembered, so a library that
// appears later is still found; a success is kept for the life of the process.
const Api *loadApi(QString *error)
{
    QMutexLocker lock(&g_loadMutex);
    if (g_loaded)
        return &g_api;

    QString failure;
    for (const QString &path : candidatePaths()) {
        if (!QFileInfo(path).isFile())
            continue;
        void *library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            if (failure.isEmpty()) {
                const char *reason = dlerror();
                failure = QStringLiteral("DuckDB engine unavailable (cannot load %1: %2)")
                              .arg(path, QString::fromLocal8Bit(reason ? reason : "unknown error"));
            }
            continue;
        }
        Api api;
        QString missing;
        if (!bind(library, &api, &missing)) {
            dlclose(library);
            if (failure.isEmpty())
                failure
                    = QStringLiteral("DuckDB engine unavailable (%1 lacks %2)").arg(path, missing);
            continue;
        }
        g_api = api;
        g_loaded = true;
        g_libraryPath = path;
        return &g_api;
    }
    if (error)
        *error = failure.isEmpty()
                     ? QStringLiteral("DuckDB engine unavailable (%1 not found)").arg(kLibraryName)
                     : failure;
    return nullptr;
}

const Api *loadedApi()
{
    QMutexLocker lock(&g_loadMutex);
    return g_loaded ? &g_api : nullptr;
}

QString takeString(const Api *api, char *text)
{
    if (!text)
        return QString();
    const QString value = QString::fromUtf8(text);
    api->freeMemory(text);
    return value;
}

QVariant cellValue(const Api *api, CResult *result, Index column, Index row, int type)
{
    if (api->valueIsNull(result, column, row))
        return QVariant();
    switch (type) {
    case TypeBoolean:
        return QVariant(api->valueBoolean(result, column, row));
    case TypeTinyInt:
    case TypeSmallInt:
    case TypeInteger:
    case TypeBigInt:
    case TypeUTinyInt:
    case TypeUSmallInt:
    case TypeUInteger:
        return QVariant(qlonglong(api->valueInt64(result, column, row)));
    case TypeFloat:
    case TypeDouble:
        return QVariant(api->valueDouble(result, column, row));
    default: // the other readable types in DuckDB's own text form
        return QVariant(takeString(api, api->valueVarchar(result, column, row)));
    }
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

DuckDbRuntime::~DuckDbRuntime()
{
    close();
}

bool DuckDbRuntime::isAvailable(QString *error)
{
    return loadApi(error) != nullptr;
}

QString DuckDbRuntime::libraryPath()
{
    QMutexLocker lock(&g_loadMutex);
    return g_libraryPath;
}

bool DuckDbRuntime::open(const QString &path, QString *error)
{
    close();
    QString loadError;
    const Api *api = loadApi(&loadError);
    if (!api)
        return fail(error, loadError);

    const QByteArray file = path.isEmpty() ? QByteArray(":memory:") : QFile::encodeName(path);
    if (file.contains('\0'))
        return fail(error, QStringLiteral("The database path contains a NUL character."));
    Handle database = nullptr;
    char *openError = nullptr;
    if (api->openExt(file.constData(), &database, nullptr, &openError) != 0) {
        const QString reason = takeString(api, openError);
        if (database)
            api->closeDb(&database);
        return fail(error,
                    reason.isEmpty()
                        ? QStringLiteral("Could not open the DuckDB database %1.").arg(path)
                        : reason);
    }
    takeString(api, openError);

    Handle connection = nullptr;
    if (api->connect(database, &connection) != 0) {
        api->closeDb(&database);
        return fail(error, QStringLiteral("Could not connect to the DuckDB database."));
    }
    {
        QMutexLocker lock(&m_mutex);
        m_database = database;
        m_connection = connection;
    }
    // There is no network here: an extension must never be fetched behind the user's back.
    QString setError;
    if (!exec(QStringLiteral("SET autoinstall_known_extensions=false; "
                             "SET autoload_known_extensions=false"),
              &setError)) {
        close();
        return fail(error, setError);
    }
    return true;
}

bool DuckDbRuntime::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_connection != nullptr;
}

bool DuckDbRuntime::query(const QString &sql, Result *result, QString *error)
{
    if (result)
        *result = Result();
    const Api *api = loadedApi();
    Handle connection = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        connection = m_connection;
    }
    if (!api || !connection)
        return fail(error, QStringLiteral("The DuckDB database is not open."));
    const QByteArray text = sql.toUtf8();
    // The engine reads a C string; a NUL would silently cut the statement short.
    if (text.contains('\0'))
        return fail(error, QStringLiteral("The SQL text contains a NUL character."));

    CResult raw{};
    if (api->query(connection, text.constData(), &raw) != 0) {
        const char *reason = api->resultError(&raw);
        const QString message = reason && *reason ? QString::fromUtf8(reason)
                                                  : QStringLiteral("DuckDB query failed.");
        api->destroyResult(&raw);
        return fail(error, message);
    }
    if (result) {
        const Index columns = api->columnCount(&raw);
        const Index rows = api->rowCount(&raw);
        QList<int> types;
        for (Index c = 0; c < columns; ++c) {
            const char *name = api->columnName(&raw, c);
            result->columns << QString::fromUtf8(name ? name : "");
            types << api->columnType(&raw, c);
            if (!readable(types.last())) {
                const QString column = result->columns.last();
                api->destroyResult(&raw);
                *result = Result();
                return fail(error,
                            QStringLiteral("Column \"%1\" has a DuckDB type that cannot be read "
                                           "here (type id %2); cast it to VARCHAR in the query.")
                                .arg(column, QString::number(types.last())));
            }
        }
        result->rows.reserve(qsizetype(rows));
        for (Index r = 0; r < rows; ++r) {
            QVariantList row;
            row.reserve(qsizetype(columns));
            for (Index c = 0; c < columns; ++c)
                row << cellValue(api, &raw, c, r, types.at(qsizetype(c)));
            result->rows << row;
        }
    }
    api->destroyResult(&raw);
    return true;
}

bool DuckDbRuntime::exec(const QString &sql, QString *error)
{
    return query(sql, nullptr, error);
}

void DuckDbRuntime::interrupt()
{
    const Api *api = loadedApi();
    QMutexLocker lock(&m_mutex);
    if (api && m_connection)
        api->interrupt(m_connection);
}

void DuckDbRuntime::close()
{
    const Api *api = loadedApi();
    Handle database = nullptr;
    Handle connection = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        database = m_database;
        connection = m_connection;
        m_database = nullptr;
        m_connection = nullptr;
    }
    if (!api)
        return;
    if (connection)
        api->disconnect(&connection);
    if (database)
        api->closeDb(&database);
}
