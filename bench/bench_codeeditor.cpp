// Opening a 20 MB C++ file in the code editor and colouring it to its end, against bare
// Scintilla with the editor's own lexer setup (the C++ lexer, its keywords and folding): read
// the bytes, SCI_SETTEXT, SCI_DOCUMENTEND and colouring up to the end. Each run is a process
// of its own, so the peak memory of one does not hide in the next; the runs alternate.
#include "editors/code/codeeditor.h"
#include "editors/code/codelex.h"
#include "support/benchtable.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

constexpr qsizetype FileSize = 20 * 1000 * 1000;
constexpr int Runs = 5;

void makeSource(const QString &path)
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
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        std::abort();
}

long sendTo(QsciScintillaBase &e, unsigned int m, long w = 0, long l = 0)
{
    return long(e.SendScintilla(m, static_cast<unsigned long>(w), l));
}

// One run in this process: prints "ms peakMb".
int child(bool ours, const QString &path)
{
    QElapsedTimer t;
    t.start();
    long styled = 0;
    if (ours) {
        CodeEditor editor;
        if (!editor.loadFile(path) || editor.languageName() != QLatin1String("C++"))
            return 1;
        sendTo(editor, QsciScintillaBase::SCI_DOCUMENTEND);
        sendTo(editor, QsciScintillaBase::SCI_COLOURISE, 0, -1);
        styled = sendTo(editor, QsciScintillaBase::SCI_GETENDSTYLED);
        std::printf("%.1f %.1f\n", benchtable::msSince(t), benchtable::PeakMemory::peakMb());
    } else {
        QsciScintillaBase editor;
        sendTo(editor, QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
        if (!codelex::setupLexer(&editor, QStringLiteral("C++")))
            return 1;
        {
            // The bytes go once the editor holds them, as the editor's own load does.
            QFile in(path);
            if (!in.open(QIODevice::ReadOnly))
                return 1;
            const QByteArray bytes = in.readAll();
            editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, bytes.constData());
        }
        sendTo(editor, QsciScintillaBase::SCI_DOCUMENTEND);
        sendTo(editor, QsciScintillaBase::SCI_COLOURISE, 0, -1);
        styled = sendTo(editor, QsciScintillaBase::SCI_GETENDSTYLED);
        std::printf("%.1f %.1f\n", benchtable::msSince(t), benchtable::PeakMemory::peakMb());
    }
    return styled > 0 ? 0 : 1;
}

bool runChild(const QString &self, const char *side, const QString &path, double *ms, double *mb)
{
    QProcess p;
    p.start(self, {QStringLiteral("--child"), QLatin1String(side), path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return false;
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    *ms = parts.value(0).toDouble();
    *mb = parts.value(1).toDouble();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        QTemporaryDir profile;
        qputenv("ORVELLE_PROFILE_DIR", profile.path().toLocal8Bit());
        QApplication app(argc, argv);
        return child(std::strcmp(argv[2], "ours") == 0, QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.cpp"));
    makeSource(path);
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> oursMs, oursMb, floorMs, floorMb;
    for (int i = 0; i < Runs; ++i) {
        double ms = 0, mb = 0;
        if (runChild(self, "ours", path, &ms, &mb)) {
            oursMs.push_back(ms);
            oursMb.push_back(mb);
        }
        if (runChild(self, "floor", path, &ms, &mb)) {
            floorMs.push_back(ms);
            floorMb.push_back(mb);
        }
    }
    if (oursMs.empty() || floorMs.empty()) {
        std::printf("a run failed\n");
        return 1;
    }
    const auto ot = benchtable::figures(oursMs);
    const auto om = benchtable::figures(oursMb);
    const auto ft = benchtable::figures(floorMs);
    const auto fm = benchtable::figures(floorMb);
    std::printf(
        "code editor: median %.0f ms, peak %.0f MB; bare Scintilla: median %.0f ms, peak %.0f MB\n",
        ot.median,
        om.median,
        ft.median,
        fm.median);
    benchtable::row("Code editor, 20 MB C++, peak memory",
                    benchtable::mb(om.median),
                    benchtable::mb(fm.median) + " (bare QScintilla, same lexer)",
                    om.median / fm.median,
                    1.2,
                    "time " + benchtable::ms(ot.median) + " vs " + benchtable::ms(ft.median));
    return 0;
}
