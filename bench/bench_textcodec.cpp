// Reading a 50 MB text file through the codecs and writing it back, against the floor of a
// plain QFile read, one QStringDecoder pass, one QStringEncoder pass and a plain write.
#include "app/text/textcodec.h"
#include "support/ratioreporter.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr qsizetype FileSize = 50 * 1000 * 1000;

struct Files
{
    QTemporaryDir dir;
    QString lf;
    QString crlf;
    QString out;

    Files()
    {
        const QByteArray line
            = QStringLiteral("Ação número %1: revisão do relatório — prazo às 14h, "
                             "custo 5 € (ok)\n")
                  .toUtf8();
        QByteArray text;
        text.reserve(FileSize + 256);
        for (int i = 0; text.size() < FileSize; ++i)
            text += QString::fromUtf8(line).arg(i).toUtf8();
        lf = dir.filePath(QStringLiteral("lf.txt"));
        crlf = dir.filePath(QStringLiteral("crlf.txt"));
        out = dir.filePath(QStringLiteral("out.txt"));
        write(lf, text);
        write(crlf, text.replace("\n", "\r\n"));
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
};

Files &files()
{
    static Files instance;
    return instance;
}

const QString &input(const benchmark::State &state)
{
    return state.range(0) == 0 ? files().lf : files().crlf;
}

void BM_Floor(benchmark::State &state)
{
    const QString path = input(state);
    for (auto _ : state) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("open");
        const QByteArray bytes = in.readAll();
        QStringDecoder decoder(QStringConverter::Utf8);
        const QString text = decoder.decode(bytes);
        QStringEncoder encoder(QStringConverter::Utf8);
        const QByteArray back = encoder.encode(text);
        Files::write(files().out, back);
        benchmark::DoNotOptimize(back.constData());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void BM_Codecs(benchmark::State &state)
{
    const QString path = input(state);
    for (auto _ : state) {
        QString text;
        TextFileFormat format;
        if (textcodec::readFile(path, &text, &format) != textcodec::ReadOk)
            state.SkipWithError("read");
        QByteArray back;
        if (!textcodec::encode(text, format, &back))
            state.SkipWithError("encode");
        Files::write(files().out, back);
        benchmark::DoNotOptimize(back.constData());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Codecs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each run's time so the ratios can be printed after the table.
} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    files();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char *cases[][2] = {{"LF", "0"}, {"CRLF", "1"}};
    for (const auto &c : cases) {
        const auto floor
            = reporter.times.find(std::string("BM_Floor/") + c[1] + "/min_time:2.000/real_time");
        const auto codecs
            = reporter.times.find(std::string("BM_Codecs/") + c[1] + "/min_time:2.000/real_time");
        if (floor != reporter.times.end() && codecs != reporter.times.end())
            std::printf(
                "codec path / floor (%s file): %.2fx\n", c[0], codecs->second / floor->second);
    }
    benchmark::Shutdown();
    return 0;
}
