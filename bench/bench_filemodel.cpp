// Lists a generated tree of 100,000 files into the flat file model and compares the
// time with `find DIR | wc -l` on the same tree, the floor of any folder walk.
#include "window/tree/flatfilemodel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kFiles = 100000;

const QString &tree()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        for (int f = 0; f < 100; ++f) {
            const QString folder = dir.filePath(QStringLiteral("pasta %1/sub").arg(f));
            QDir().mkpath(folder);
            for (int i = 0; i < kFiles / 100; ++i) {
                QFile file(folder + QStringLiteral("/nota %1.md").arg(i));
                file.open(QIODevice::WriteOnly);
            }
        }
    }
    static const QString path = dir.path();
    return path;
}

double findSeconds()
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral("find \"$1\" | wc -l"),
             QStringLiteral("sh"),
             tree()});
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

void BM_FindFloor(benchmark::State &state)
{
    for (auto _ : state) {
        const double s = findSeconds();
        state.SetIterationTime(s);
    }
}

// The whole tree through the model's walk and sort, without the 20000-row cap.
void BM_FlatScanAll(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        bool truncated = false;
        rows = int(
            FlatFileModel::scan(tree(), false, -1, 0, Qt::AscendingOrder, {}, &truncated).size());
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    state.counters["rows"] = rows;
}

// The model as the window uses it: background scan until scanFinished (capped).
void BM_FlatModelReload(benchmark::State &state)
{
    FlatFileModel model;
    int rows = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QEventLoop loop;
        QObject::connect(&model, &FlatFileModel::scanFinished, &loop, &QEventLoop::quit);
        model.setRootPath(tree());
        loop.exec();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        rows = model.rowCount();
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_FindFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FlatScanAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FlatModelReload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    tree();
    benchmark::RunSpecifiedBenchmarks();

    // The ratio the issue asks for: full listing against the find floor, best of three.
    double floor = 1e9;
    double scan = 1e9;
    for (int i = 0; i < 3; ++i) {
        floor = std::min(floor, findSeconds());
        QElapsedTimer t;
        t.start();
        bool truncated = false;
        FlatFileModel::scan(tree(), false, -1, 0, Qt::AscendingOrder, {}, &truncated);
        scan = std::min(scan, t.nsecsElapsed() / 1e9);
    }
    std::printf("flat model listing of %d files: %.1f ms; find | wc -l: %.1f ms; ratio %.2f\n",
                kFiles,
                scan * 1000,
                floor * 1000,
                scan / floor);
    benchmark::Shutdown();
    return 0;
}
