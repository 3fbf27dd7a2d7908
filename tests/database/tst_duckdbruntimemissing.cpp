#include "database/duckdbruntime.h"

#include <QtTest>

#include <QTemporaryDir>

#include <dlfcn.h>

// Runs in its own process: a loaded engine stays loaded, so these cases must come first.
class TestDuckDbRuntimeMissing : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static void useLibrary(const QString &path)
    {
        qputenv("ORVELLE_DUCKDB_LIBRARY", QFile::encodeName(path));
    }

    static QString expectUnavailable()
    {
        QString error;
        if (DuckDbRuntime::isAvailable(&error))
            return QString();
        DuckDbRuntime db;
        QString openError;
        if (db.open(QString(), &openError) || openError != error || db.isOpen())
            return QString();
        QString queryError;
        if (db.query(QStringLiteral("SELECT 1"), nullptr, &queryError))
            return QString();
        db.interrupt(); // harmless without an engine
        db.close();
        return error;
    }

private slots:
    void missingFile()
    {
        useLibrary(m_dir.filePath(QStringLiteral("nowhere/libduckdb.so")));
        QCOMPARE(expectUnavailable(),
                 QStringLiteral("DuckDB engine unavailable (libduckdb.so not found)"));
        QVERIFY(DuckDbRuntime::libraryPath().isEmpty());
    }

    void fileThatIsNoLibrary()
    {
        const QString path = m_dir.filePath(QStringLiteral("libduckdb.so"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a shared object");
        file.close();
        useLibrary(path);
        const QString error = expectUnavailable();
        QVERIFY2(error.startsWith(QStringLiteral("DuckDB engine unavailable (cannot load ") + path),
                 qPrintable(error));
    }

    void libraryWithoutTheEngine()
    {
        // The program's own core library is a real shared object without DuckDB's entry points.
        Dl_info info{};
        QVERIFY(dladdr(reinterpret_cast<void *>(&DuckDbRuntime::isAvailable), &info) != 0);
        const QString path = QFile::decodeName(info.dli_fname);
        useLibrary(path);
        QCOMPARE(expectUnavailable(),
                 QStringLiteral("DuckDB engine unavailable (%1 lacks duckdb_open_ext)").arg(path));
    }

    void laterInstallIsFound()
    {
        qunsetenv("ORVELLE_DUCKDB_LIBRARY");
        QString error;
        QVERIFY2(DuckDbRuntime::isAvailable(&error), qPrintable(error));
        DuckDbRuntime db;
        QVERIFY(db.open(QString()));
        QVERIFY(db.exec(QStringLiteral("SELECT 1")));
    }
};

QTEST_GUILESS_MAIN(TestDuckDbRuntimeMissing)
#include "tst_duckdbruntimemissing.moc"
