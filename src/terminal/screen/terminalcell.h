#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <vector>

// One cell of a terminal screen: a code point with resolved colours and attributes.
struct TerminalCell
{
    enum Attr : quint8 {
        Bold = 0x01,
        Underline = 0x02,
        Inverse = 0x04,
        DefaultFg = 0x08,
        DefaultBg = 0x10,
        Wide = 0x20,     // left half of a two-column character
        WideTail = 0x40, // its right half; reads as a space
    };
    static constexpr quint32 defaultFg = 0xffcccccc;
    static constexpr quint32 defaultBg = 0xff1e1e1e;

    char32_t ch = 32;
    quint32 fg = defaultFg;
    quint32 bg = defaultBg;
    quint8 attrs = DefaultFg | DefaultBg;
};

using TerminalLine = std::vector<TerminalCell>;

// One shell command as the shell's integration marks reported it.
struct CommandMark
{
    qint64 line = 0; // absolute line where its prompt began
    QDateTime started;
    QDateTime ended;
    int exitCode = -1;
    bool done = false;
    bool hasExitCode = false;
};
