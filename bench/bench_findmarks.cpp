// Marking every match of a word in a 20 MB text file (the find dialog's "Marcar tudo": the
// indicator on each match and a bookmark on each line), against `grep -c` of the same word on
// the same file. Two words: one on every other line (100 000 marks, where Scintilla's cost per
// mark dominates) and one on one line in two hundred (the search itself dominates).
#include "editors/code/codeeditor.h"
#include "support/ratioreporter.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr qsizetype FileSize = 20 * 1000 * 1000;
const QString Frequent = QStringLiteral("pedido");
const QString Rare = QStringLiteral("estornado");

struct Source
{
    QTemporaryDir dir;
    QString path;

    Source()
    {
        const QByteArray block = "2024-03-%1 12:00:%2 INFO pedido %3 aceito pelo servidor; "
                                 "fila de espera com %4 itens, ação concluída\n"
                                 "2024-03-%1 12:00:%2 DEBUG conexão reutilizada sem novidades "
                                 "para o cliente número %3\n";
        const QString pattern = QString::fromUtf8(block);
        QByteArray text;
        text.reserve(FileSize + 1024);
        for (int i = 0; text.size() < FileSize; ++i) {
            text += pattern.arg(i % 28 + 1).arg(i % 60).arg(i).arg(i % 97).toUtf8();
            if (i % 100 == 0)
                text += "2024-03-01 12:00:00 WARN pagamento estornado pelo banco\n";
        }
        path = dir.filePath(QStringLiteral("big.log"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            std::abort();
    }
};

Source &source()
{
    static Source instance;
    return instance;
}

void grepCount(benchmark::State &state, const QString &word)
{
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (grep.isEmpty()) {
        state.SkipWithError("grep not found");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        p.start(grep, {QStringLiteral("-c"), word, source().path});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            state.SkipWithError("grep failed");
        benchmark::DoNotOptimize(p.readAllStandardOutput());
    }
}

void markAll(benchmark::State &state, const QString &word)
{
    CodeEditor editor;
    if (!editor.loadFile(source().path)) {
        state.SkipWithError("load");
        return;
    }
    int count = 0;
    for (auto _ : state) {
        count = editor.markAll(word, false, false, false);
        state.PauseTiming();
        editor.clearMarks();
        state.ResumeTiming();
    }
    state.counters["matches"] = count;
}

void BM_GrepFrequent(benchmark::State &state)
{
    grepCount(state, Frequent);
}
void BM_MarkFrequent(benchmark::State &state)
{
    markAll(state, Frequent);
}
void BM_GrepRare(benchmark::State &state)
{
    grepCount(state, Rare);
}
void BM_MarkRare(benchmark::State &state)
{
    markAll(state, Rare);
}

BENCHMARK(BM_GrepFrequent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MarkFrequent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_GrepRare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MarkRare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    source();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *label, const char *grep, const char *mark) {
        const auto g = reporter.times.find(std::string(grep) + "/iterations:5/real_time");
        const auto m = reporter.times.find(std::string(mark) + "/iterations:5/real_time");
        if (g != reporter.times.end() && m != reporter.times.end())
            std::printf("mark all / grep -c (20 MB, %s): %.2fx (goal: within 2x)\n",
                        label,
                        m->second / g->second);
    };
    ratio("word on every other line", "BM_GrepFrequent", "BM_MarkFrequent");
    ratio("word on one line in 200", "BM_GrepRare", "BM_MarkRare");
    benchmark::Shutdown();
    return 0;
}
