// Indexing the lines of a 1 GB log with the large-file editor's indexer (the mapping, one
// byte search per line and one start per line kept) against `wc -l` counting the same file.
// Both read a warm page cache: the file is read once before the runs.
#include "editors/code/largefile/lineindexer.h"
#include "editors/code/largefile/mappedfile.h"
#include "support/benchtable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Runs = 5;
constexpr qint64 FileBytes = qint64(1) << 30;

QString makeLog(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("servidor.log"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
    static const char *levels[] = {"INFO", "WARN", "DEBUG", "ERROR"};
    static const char *messages[] = {"requisição atendida em 12 ms",
                                     "conexão aceita de 10.0.0.7",
                                     "cache expirado; recarregando configuração",
                                     "tempo limite ao consultar o serviço de pagamentos",
                                     "usuário 4711 entrou"};
    QByteArray chunk;
    qint64 written = 0;
    quint32 seed = 99;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (qint64 i = 0; written < FileBytes; ++i) {
        chunk += "2026-12-18T03:" + QByteArray::number(10 + i % 50) + ":"
                 + QByteArray::number(10 + (i / 50) % 50) + "." + QByteArray::number(i % 1000)
                 + " [" + levels[next() % 4] + "] " + messages[next() % 5] + '\n';
        if (chunk.size() > (1 << 20)) {
            const qint64 n = qMin<qint64>(chunk.size(), FileBytes - written);
            written += f.write(chunk.constData(), n);
            chunk.clear();
        }
    }
    return path;
}

double ours(const QString &path, qint64 *lines)
{
    QElapsedTimer t;
    t.start();
    MappedFile mapped;
    if (!mapped.open(path))
        return -1;
    LineIndexer indexer(mapped.data(), mapped.size());
    QObject::connect(&indexer, &LineIndexer::done, [lines](const LineStarts &starts, bool) {
        *lines = qint64(starts->size());
    });
    indexer.process();
    return benchtable::msSince(t);
}

double wc(const QString &program, const QString &path, qint64 *lines)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(program, {QStringLiteral("-l"), path});
    p.waitForFinished(-1);
    const double ms = benchtable::msSince(t);
    *lines = p.readAllStandardOutput().trimmed().split(' ').value(0).toLongLong();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("wc"));
    if (program.isEmpty()) {
        std::printf("wc not found\n");
        return 0;
    }
    QTemporaryDir dir;
    if (QStorageInfo(dir.path()).bytesAvailable() < 3 * FileBytes) {
        std::printf("not enough free disk for a 1 GB file\n");
        return 0;
    }
    const QString path = makeLog(dir);
    qint64 ourLines = 0;
    qint64 wcLines = 0;
    wc(program, path, &wcLines); // warms the page cache

    std::vector<double> oursMs, floorMs;
    benchtable::alternate(
        Runs,
        [&] { return ours(path, &ourLines); },
        [&] { return wc(program, path, &wcLines); },
        &oursMs,
        &floorMs);
    QFile::remove(path);

    const auto o = benchtable::figures(oursMs);
    const auto f = benchtable::figures(floorMs);
    // Our table counts the line after the last "\n" too.
    std::printf("lines: indexer %lld, wc -l %lld\n", (long long)ourLines - 1, (long long)wcLines);
    if (ourLines - 1 != wcLines)
        std::printf("LINE COUNTS DIFFER\n");
    std::printf("indexer: min %.0f ms, median %.0f ms; wc -l: min %.0f ms, median %.0f ms\n",
                o.min,
                o.median,
                f.min,
                f.median);
    std::printf("ratio %.2f (goal 1.5)\n", o.median / f.median);
    benchtable::row("Line index 1 GB, time",
                    benchtable::ms(o.median),
                    benchtable::ms(f.median) + " (wc -l)",
                    o.median / f.median,
                    1.5);
    return 0;
}
