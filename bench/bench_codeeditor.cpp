// Opening a 20 MB C++ file in the code editor with highlighting and going to its end, against
// the floor of bare Scintilla: read the bytes, the "cpp" lexer, SCI_SETTEXT, SCI_DOCUMENTEND and
// colouring up to the end.
#include "editors/code/codeeditor.h"
#include "support/ratioreporter.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr qsizetype FileSize = 20 * 1000 * 1000;

struct Source
{
    QTemporaryDir dir;
    QString path;

    Source()
    {
        const QByteArray block = "// Ação número %1: contagem de itens válidos\n"
                                 "static int count%1(const std::vector<int> &items)\n"
                                 "{\n"
                                 "    int n = 0; /* soma */\n"
                                 "    for (int i : items)\n"
                                 "        if (i > 0x1F && i != 42)\n"
                                 "            n += i * 3.5;\n"
                                 "    return printf(\"%d itens\\n\", n);\n"
                                 "}\n"
                                 "#define LIMIT_%1 100\n\n";
        const QString pattern = QString::fromUtf8(block);
        QByteArray text;
        text.reserve(FileSize + 1024);
        for (int i = 0; text.size() < FileSize; ++i)
            text += pattern.arg(i).toUtf8();
        path = dir.filePath(QStringLiteral("big.cpp"));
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

long sendTo(QsciScintillaBase &e, unsigned int m, long w = 0, long l = 0)
{
    return long(e.SendScintilla(m, static_cast<unsigned long>(w), l));
}

void BM_ScintillaFloor(benchmark::State &state)
{
    for (auto _ : state) {
        QsciScintillaBase editor;
        QFile in(source().path);
        if (!in.open(QIODevice::ReadOnly))
            state.SkipWithError("open");
        const QByteArray bytes = in.readAll();
        sendTo(editor, QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
        editor.SendScintilla(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0UL, "cpp");
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, bytes.constData());
        sendTo(editor, QsciScintillaBase::SCI_DOCUMENTEND);
        sendTo(editor, QsciScintillaBase::SCI_COLOURISE, 0, -1);
        benchmark::DoNotOptimize(sendTo(editor, QsciScintillaBase::SCI_GETENDSTYLED));
    }
}

void BM_CodeEditor(benchmark::State &state)
{
    for (auto _ : state) {
        CodeEditor editor;
        if (!editor.loadFile(source().path))
            state.SkipWithError("load");
        sendTo(editor, QsciScintillaBase::SCI_DOCUMENTEND);
        sendTo(editor, QsciScintillaBase::SCI_COLOURISE, 0, -1);
        benchmark::DoNotOptimize(sendTo(editor, QsciScintillaBase::SCI_GETENDSTYLED));
        if (editor.languageName() != QLatin1String("C++"))
            state.SkipWithError("not highlighted as C++");
    }
}

BENCHMARK(BM_ScintillaFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CodeEditor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
    const auto floor = reporter.times.find("BM_ScintillaFloor/iterations:5/real_time");
    const auto editor = reporter.times.find("BM_CodeEditor/iterations:5/real_time");
    if (floor != reporter.times.end() && editor != reporter.times.end())
        std::printf("code editor / Scintilla floor (20 MB C++): %.2fx\n",
                    editor->second / floor->second);
    benchmark::Shutdown();
    return 0;
}
