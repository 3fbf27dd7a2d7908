// Interpreting a flood of coloured program output into the terminal's screen model: 32 MB
// of compiler-like lines with SGR colours and a few wide characters, fed in the 64 KiB
// slices that the pseudo console hands to the window. Goal: at least 20 MB per second, so that
// a program flooding its terminal keeps the window responsive.
#include "terminal/widget/terminalwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    qputenv("ORVELLE_PROFILE_DIR", profile.path().toLocal8Bit());
    QApplication app(argc, argv);

    QByteArray block;
    for (int i = 0; i < 200; ++i) {
        block += "\x1b[1;31merror\x1b[0m: src/module_" + QByteArray::number(i)
                 + ".cpp:" + QByteArray::number(i * 7)
                 + ":3: \x1b[38;5;208mexpected ';'"
                   "\x1b[0m before '}' token — 漢字 ação\r\n";
    }
    QByteArray flood;
    while (flood.size() < 32 * 1024 * 1024)
        flood += block;

    TerminalWidget terminal;
    QElapsedTimer t;
    t.start();
    constexpr qsizetype slice = 65536;
    for (qsizetype at = 0; at < flood.size(); at += slice)
        terminal.feed(flood.mid(at, slice));
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("Terminal parser: %.1f MB in %.0f ms, %.1f MB/s; %zu lines kept\n",
                flood.size() / 1e6,
                ms,
                flood.size() / 1e3 / ms,
                terminal.lines.size());
    return 0;
}
