#pragma once

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

// Windows code pages on top of Qt's converters. The "ANSI" code page is windows-1252 here:
// Qt's System encoding is UTF-8 on Linux and would turn legacy bytes into U+FFFD.
namespace codepage {

int ansiCodePage();

// The converter name of a Windows code page number, empty when the converters lack it.
QByteArray converterName(int codePage);

QStringDecoder ansiDecoder(QStringConverter::Flags flags = QStringConverter::Flag::Default);
QStringEncoder ansiEncoder(QStringConverter::Flags flags = QStringConverter::Flag::Default);

} // namespace codepage
