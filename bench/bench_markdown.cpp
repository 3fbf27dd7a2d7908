// Rendering a 5 MB note to the preview's HTML, against the floor of the cmark command-line
// program converting the same file.
#include "editors/markdown/preview/mdpreview.h"
#include "support/ratioreporter.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr qsizetype NoteSize = 5 * 1000 * 1000;

struct Note
{
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;

    Note()
    {
        const QString section = QStringLiteral(
            "## Seção %1\n\n"
            "Parágrafo com **negrito**, *itálico*, `código`, um [link](https://exemplo.com/%1) e "
            "https://site.org/a?b=%1&c=2 no meio; #projeto/tarefa e ==realce== e ~~riscado~~ "
            "e $x^2$ e uma nota[^n%1].\n\n"
            "- [ ] tarefa aberta %1\n- [x] tarefa feita\n  - item aninhado com :smile:\n\n"
            "> [!TIP] Dica %1\n> texto da dica\n\n"
            "| coluna | valor |\n|---|--:|\n| a | %1 |\n| `b|c` | 2 |\n\n"
            "```python\ndef f(x):\n    return x < %1\n```\n\n"
            "Termo\n: definição %1\n\n"
            "[^n%1]: Nota de rodapé %1.\n\n");
        QString text = QStringLiteral("---\ntitle: Nota grande\n---\n[toc]\n\n# Título\n\n");
        for (int i = 0; text.size() < NoteSize; ++i)
            text += section.arg(i);
        bytes = text.toUtf8();
        path = dir.filePath(QStringLiteral("nota.md"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::abort();
    }
};

Note &note()
{
    static Note instance;
    return instance;
}

void BM_CmarkProgram(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess cmark;
        cmark.start(QStringLiteral("cmark"), {QStringLiteral("--unsafe"), note().path});
        if (!cmark.waitForFinished(-1) || cmark.exitCode() != 0)
            state.SkipWithError("cmark");
        const QByteArray html = cmark.readAllStandardOutput();
        benchmark::DoNotOptimize(html.constData());
    }
    state.SetBytesProcessed(state.iterations() * note().bytes.size());
}

void BM_PreviewRender(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(note().path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("open");
        const QString text = QString::fromUtf8(f.readAll());
        const QString html
            = mdpreview::render(text, mdpreview::Source::Note, QColor(242, 242, 242), {}, 800);
        benchmark::DoNotOptimize(html.constData());
    }
    state.SetBytesProcessed(state.iterations() * note().bytes.size());
}

BENCHMARK(BM_CmarkProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PreviewRender)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    qputenv("ORVELLE_PROFILE_DIR", profile.path().toLocal8Bit());
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    note();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto floor = reporter.times.find("BM_CmarkProgram/min_time:2.000/real_time");
    const auto render = reporter.times.find("BM_PreviewRender/min_time:2.000/real_time");
    if (floor != reporter.times.end() && render != reporter.times.end())
        std::printf("preview render / cmark program (5 MB note): %.2fx\n",
                    render->second / floor->second);
    benchmark::Shutdown();
    return 0;
}
