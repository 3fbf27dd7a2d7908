#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringDecoder>

// How a text file is stored, so that saving writes it back in the same form.
struct TextFileFormat
{
    int encoding = QStringConverter::Utf8; // a QStringConverter::Encoding; System means ANSI
    bool bom = false;                      // a byte-order mark was read and is written again
    int lineEnding = 1;                    // textcodec::LineEnding
};

// Bytes of text files to text and back. Decoded text always has LF line breaks only; the
// stored line ending is applied again on encoding. Everything may be called from any thread.
namespace textcodec {

enum LineEnding { CrLf = 0, Lf = 1, Cr = 2 };

enum ReadStatus { ReadOk = 0, ReadMissing = 1, ReadFailed = 2, ReadBinary = 3 };

// Reads and decodes a whole file; `text` and `format` are written only on ReadOk. `error`, when
// given, receives a message for the other statuses.
ReadStatus
readFile(const QString &path, QString *text, TextFileFormat *format, QString *error = nullptr);

// False when the bytes are refused as binary (a NUL byte and no byte-order mark).
bool decode(const QByteArray &bytes, QString *text, TextFileFormat *format);

// Like `decode`, but the text keeps the bytes' own line breaks (CR LF, CR and LF mixed as they
// stand) and the format says LF, so that the text encodes back as it was read: for changes made
// in place, line by line. False for binary bytes.
bool decodeVerbatim(const QByteArray &bytes, QString *text, TextFileFormat *format);

// False when the text cannot be stored in `format` without loss; `bytes` is written only on
// success.
bool encode(const QString &text, const TextFileFormat &format, QByteArray *bytes);

QStringConverter::Encoding detectEncoding(const QByteArray &bytes);
bool hasBom(const QByteArray &bytes);
int detectLineEnding(const QString &text);
QString convertLineEndings(const QString &text, int lineEnding);

// Unicode encodings only: a byte-order mark or a UTF-16 guess, else UTF-8.
QString decodeUnicode(const QByteArray &bytes);
// A Windows code page for a character-set name, 0 when unknown.
int codePageForName(const QString &name);
// Decodes with a Windows code page; 0 or less, or a page the converters lack, means ANSI.
QString decodeCodePage(const QByteArray &bytes, int codePage);

QString readUtf8File(const QString &path);
QString readHead(const QString &path, int maxLines, qint64 maxBytes, bool *truncated = nullptr);

// A decoder for a format's encoding; System gives the ANSI code page's decoder.
QStringDecoder makeDecoder(int encoding,
                           QStringConverter::Flags flags = QStringConverter::Flag::Default);

QString encodingName(int encoding);
QString lineEndingName(int lineEnding);
int ansiCodePage();
QString ansiCodePageName(int codePage);

} // namespace textcodec
