// The link index and the connections scan on a workspace of 5,000 linked notes: building the
// index, resolving every link of a note, and the background scan of one note's incoming links
// and mentions.
#include "workspace/links/linkspanel.h"
#include "workspace/links/notelinks.h"
#include "workspace/links/vaultindex.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Notes = 5000;

const QString &workspace()
{
    static QTemporaryDir dir;
    static bool written = false;
    if (!written) {
        written = true;
        for (int i = 0; i < Notes; ++i) {
            const QString folder = dir.filePath(QStringLiteral("pasta%1").arg(i % 50));
            QDir().mkpath(folder);
            QFile f(folder + QStringLiteral("/Nota %1.md").arg(i));
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
            QByteArray text = "# Nota " + QByteArray::number(i) + "\n\n";
            for (int k = 1; k <= 8; ++k)
                text += "Ver [[Nota " + QByteArray::number((i * 7 + k * 13) % Notes)
                        + "#Seção|outra]] e o texto corrido da Nota 17.\n";
            text += "[md](../pasta3/Nota%20" + QByteArray::number((i + 3) % Notes) + ".md)\n";
            f.write(text);
        }
    }
    static const QString root = dir.path();
    return root;
}

void BM_VaultIndexBuild(benchmark::State &state)
{
    const QString root = workspace();
    for (auto _ : state) {
        const notelinks::VaultIndex index(root);
        benchmark::DoNotOptimize(index.notes().size());
    }
}
BENCHMARK(BM_VaultIndexBuild)->Unit(benchmark::kMillisecond);

void BM_ResolveNoteLinks(benchmark::State &state)
{
    const notelinks::VaultIndex index(workspace());
    const QString note = index.notes().first();
    QFile f(note);
    f.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(f.readAll());
    for (auto _ : state) {
        for (const QString &target : notelinks::extractLinks(text))
            benchmark::DoNotOptimize(index.resolve(note, target));
    }
}
BENCHMARK(BM_ResolveNoteLinks)->Unit(benchmark::kMicrosecond);

void BM_ScanConnections(benchmark::State &state)
{
    const QString root = workspace();
    const QString note = root + QStringLiteral("/pasta17/Nota 17.md");
    for (auto _ : state) {
        const LinksPanel::ScanResult result = LinksPanel::scanConnections(root, note, 10000);
        benchmark::DoNotOptimize(result.incoming.size());
    }
}
BENCHMARK(BM_ScanConnections)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
