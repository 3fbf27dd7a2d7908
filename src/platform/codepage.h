#pragma once

#include <QByteArray>
#include <QString>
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

namespace textcodec {

// Bytes stored in a Windows code page to text, as the platform's conversion of that page gives
// it: 0 is the ANSI code page; bytes the page leaves undefined become substitute characters and
// do not count as a failure; a page the converters lack, empty bytes, or more bytes than a
// signed 32-bit count can carry give an empty text. Reentrant.
QString fromCodePage(const QByteArray &bytes, quint32 codePage);

} // namespace textcodec
