// Reading a 100 MB CSV with the delimited-text reader against DuckDB's read_csv of the same
// file on one thread with every column as VARCHAR. Both sides build every value: ours turns
// every cell into a string once, DuckDB stores every value in a table. The 15-thread DuckDB
// figure is printed beside it.
#include "app/text/csv.h"
#include "app/text/csvtable.h"
#include "database/duckdbruntime.h"
#include "support/benchtable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Runs = 5;

// Rows like an export of a sales system: ids, names, accented towns, amounts, dates and a
// free-text column that is sometimes quoted, with commas, doubled quotes and line breaks.
QString makeFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("dados.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    f.write("id,cliente,cidade,uf,valor,data,status,observacao\n");
    static const char *towns[] = {"São Paulo",
                                  "Belo Horizonte",
                                  "Florianópolis",
                                  "Recife",
                                  "Porto Alegre",
                                  "Goiânia",
                                  "Maceió",
                                  "Curitiba"};
    static const char *states[] = {"SP", "MG", "SC", "PE", "RS", "GO", "AL", "PR"};
    static const char *names[] = {"Ana Souza",
                                  "João Pereira",
                                  "Márcia Lima",
                                  "Carlos Dias",
                                  "Luíza Castro",
                                  "Pedro Alves",
                                  "Beatriz Rocha"};
    static const char *notes[] = {"",
                                  "entrega no período da tarde",
                                  "\"cliente pediu nota fiscal, com CNPJ\"",
                                  "\"disse \"\"urgente\"\" ao telefone\"",
                                  "\"endereço:\nRua das Flores, 12\"",
                                  "pago via PIX"};
    QByteArray chunk;
    qint64 written = 0;
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int i = 0; written < 100LL * 1024 * 1024; ++i) {
        const int t = int(next() % 8);
        chunk += QByteArray::number(i) + ',' + names[next() % 7] + ',' + towns[t] + ',' + states[t]
                 + ',' + QByteArray::number(double(next() % 1000000) / 100, 'f', 2) + ",2024-"
                 + QByteArray::number(1 + next() % 12).rightJustified(2, '0') + '-'
                 + QByteArray::number(1 + next() % 28).rightJustified(2, '0') + ','
                 + (next() % 3 ? "pago" : "pendente") + ',' + notes[next() % 6] + '\n';
        if (chunk.size() > (1 << 20)) {
            written += f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    return path;
}

struct Run
{
    double ms = 0;
    double peakMb = 0;
    qint64 rows = 0;
};

// Read, sniff, index, and every cell as a string once.
Run ours(const QString &path)
{
    Run run;
    const benchtable::PeakMemory memory;
    QElapsedTimer t;
    t.start();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return run;
    const QByteArray bytes = f.readAll();
    const CsvDialect dialect = csv::sniffDialect(QString::fromUtf8(bytes.left(65536)));
    const CsvTable table = CsvTable::fromUtf8(bytes, dialect);
    qsizetype chars = 0;
    for (qsizetype r = 0; r < table.rowCount(); ++r) {
        const qsizetype columns = table.columnCount(r);
        for (qsizetype c = 0; c < columns; ++c)
            chars += table.cell(r, c).size();
    }
    run.ms = benchtable::msSince(t);
    run.peakMb = memory.riseMb();
    run.rows = table.rowCount() - (dialect.header ? 1 : 0);
    if (chars == 0)
        run.rows = -1;
    return run;
}

Run duckDb(DuckDbRuntime &db, const QString &path, int threads)
{
    Run run;
    QString error;
    db.exec(QStringLiteral("SET threads=%1").arg(threads), &error);
    const benchtable::PeakMemory memory;
    QElapsedTimer t;
    t.start();
    const QString sql
        = QStringLiteral(
              "CREATE OR REPLACE TABLE t AS SELECT * FROM read_csv('%1', all_varchar=true)")
              .arg(QString(path).replace(QLatin1Char('\''), QStringLiteral("''")));
    if (!db.exec(sql, &error)) {
        std::printf("DuckDB: %s\n", qPrintable(error));
        return run;
    }
    run.ms = benchtable::msSince(t);
    run.peakMb = memory.riseMb();
    DuckDbRuntime::Result r;
    if (db.query(QStringLiteral("SELECT count(*) FROM t"), &r, &error) && !r.rows.isEmpty())
        run.rows = r.rows.first().first().toLongLong();
    db.exec(QStringLiteral("DROP TABLE t"), &error);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);

    DuckDbRuntime db;
    QString error;
    const bool haveDuckDb = db.open(QString(), &error);
    if (!haveDuckDb)
        std::printf("DuckDB unavailable: %s\n", qPrintable(error));

    std::vector<double> oursMs, floorMs, oursMb, floorMb;
    qint64 rows = 0, duckRows = 0;
    for (int i = 0; i < Runs; ++i) {
        const Run a = ours(path);
        oursMs.push_back(a.ms);
        oursMb.push_back(a.peakMb);
        rows = a.rows;
        if (haveDuckDb) {
            const Run b = duckDb(db, path, 1);
            floorMs.push_back(b.ms);
            floorMb.push_back(b.peakMb);
            duckRows = b.rows;
        }
    }
    std::vector<double> wideMs;
    for (int i = 0; haveDuckDb && i < 3; ++i)
        wideMs.push_back(duckDb(db, path, 15).ms);

    const auto o = benchtable::figures(oursMs);
    const auto om = benchtable::figures(oursMb);
    std::printf("file %.0f MB; csv reader rows %lld, DuckDB rows %lld\n",
                fileMb,
                (long long)rows,
                (long long)duckRows);
    std::printf(
        "csv reader: min %.0f ms, median %.0f ms, peak +%.0f MB\n", o.min, o.median, om.median);
    if (!haveDuckDb)
        return 0;
    const auto f = benchtable::figures(floorMs);
    const auto fm = benchtable::figures(floorMb);
    const auto w = benchtable::figures(wideMs);
    std::printf(
        "DuckDB 1 thread: min %.0f ms, median %.0f ms, peak +%.0f MB; 15 threads: min %.0f ms\n",
        f.min,
        f.median,
        fm.median,
        w.min);
    if (rows != duckRows)
        std::printf("ROW COUNTS DIFFER\n");
    benchtable::row("CSV 100 MB, time",
                    benchtable::ms(o.median),
                    benchtable::ms(f.median) + " (DuckDB 1 thread)",
                    o.median / f.median,
                    1.5,
                    "DuckDB 15 threads " + benchtable::ms(w.min));
    benchtable::row("CSV 100 MB, peak memory",
                    benchtable::mb(om.median),
                    benchtable::mb(fileMb) + " (file size)",
                    om.median / fileMb,
                    2.0,
                    "DuckDB 1 thread " + benchtable::mb(fm.median));
    return 0;
}
