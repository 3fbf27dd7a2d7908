// Sniffing and parsing a 100 MB CSV with the delimited-text reader, against DuckDB's own
// read_csv of the same file as the reference.
#include "app/text/csv.h"
#include "database/duckdbruntime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString makeFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("dados.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("id,nome,cidade,valor,obs\n");
    QByteArray chunk;
    qint64 written = 0;
    for (int i = 0; written < 100LL * 1024 * 1024; ++i) {
        chunk += QByteArray::number(i) + ",\"Fulano " + QByteArray::number(i % 977)
                 + "\",São Paulo," + QByteArray::number(i * 0.25, 'f', 2)
                 + ",\"linha com, vírgula e \"\"aspas\"\"\"\n";
        if (chunk.size() > (1 << 20)) {
            written += f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk);
    return path;
}

double parseWithCsv(const QString &path, qsizetype *rows)
{
    QElapsedTimer t;
    t.start();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    const CsvDialect d = csv::sniffDialect(text.left(65536));
    const QList<QStringList> table = csv::parse(text, d);
    *rows = table.size();
    return t.elapsed();
}

double parseWithDuckDb(const QString &path, qint64 *rows)
{
    DuckDbRuntime db;
    QString error;
    if (!db.open(QString(), &error))
        return -1;
    QElapsedTimer t;
    t.start();
    DuckDbRuntime::Result r;
    const QString sql = QStringLiteral("SELECT count(*) FROM (SELECT * FROM read_csv('%1'))")
                            .arg(QString(path).replace(QLatin1Char('\''), QStringLiteral("''")));
    if (!db.query(sql, &r, &error))
        return -1;
    *rows = r.rows.isEmpty() ? 0 : r.rows.first().first().toLongLong();
    return t.elapsed();
}

void BM_CsvAgainstDuckDb(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    double ours = 0;
    double floor = 0;
    for (auto _ : state) {
        qsizetype rows = 0;
        qint64 duckRows = 0;
        ours = parseWithCsv(path, &rows);
        floor = parseWithDuckDb(path, &duckRows);
        benchmark::DoNotOptimize(rows);
        state.counters["rows"] = double(rows);
        state.counters["duckdb_rows"] = double(duckRows);
    }
    state.counters["csv_ms"] = ours;
    state.counters["duckdb_ms"] = floor;
    if (floor > 0) {
        state.counters["ratio"] = ours / floor;
        std::printf("csv reader %.0f ms, DuckDB read_csv %.0f ms, ratio %.2fx\n",
                    ours,
                    floor,
                    ours / floor);
    } else {
        std::printf("DuckDB unavailable: csv reader %.0f ms\n", ours);
    }
}

} // namespace

BENCHMARK(BM_CsvAgainstDuckDb)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
