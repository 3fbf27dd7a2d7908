#include "app/files/fileio.h"
#include "app/text/streamdecoder.h"
#include "app/text/textcodec.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// File bytes made with Qt's own converters (windows-1252 for ANSI), independent of textcodec.
QByteArray storedAs(const QString &text, int encoding)
{
    if (encoding == QStringConverter::System)
        return QStringEncoder("windows-1252").encode(text);
    return QStringEncoder(QStringConverter::Encoding(encoding)).encode(text);
}

QByteArray markOf(int encoding)
{
    switch (encoding) {
    case QStringConverter::Utf8:
        return QByteArray("\xEF\xBB\xBF");
    case QStringConverter::Utf16LE:
        return QByteArray("\xFF\xFE");
    case QStringConverter::Utf16BE:
        return QByteArray("\xFE\xFF");
    case QStringConverter::Utf32LE:
        return QByteArray("\xFF\xFE\0\0", 4);
    case QStringConverter::Utf32BE:
        return QByteArray("\0\0\xFE\xFF", 4);
    default:
        return {};
    }
}

QString withEnding(QString text, int lineEnding)
{
    if (lineEnding == textcodec::CrLf)
        return text.replace(u'\n', QStringLiteral("\r\n"));
    if (lineEnding == textcodec::Cr)
        return text.replace(u'\n', u'\r');
    return text;
}

} // namespace

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    // What is read and written back unchanged comes back byte for byte.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<int>("lineEnding");
        QTest::addColumn<QString>("text");

        const QString sample = QStringLiteral("Ação é «ótima»\nsegunda linha — 5 €\n\núltima");
        const QString unicodeOnly = QStringLiteral(" 中文 𝄞");
        struct Kind
        {
            const char *name;
            int encoding;
            bool bom;
        };
        const Kind kinds[] = {
            {"UTF-8", QStringConverter::Utf8, false},
            {"UTF-8 BOM", QStringConverter::Utf8, true},
            {"UTF-16LE BOM", QStringConverter::Utf16LE, true},
            {"UTF-16BE BOM", QStringConverter::Utf16BE, true},
            {"UTF-32LE BOM", QStringConverter::Utf32LE, true},
            {"UTF-32BE BOM", QStringConverter::Utf32BE, true},
            {"ANSI", QStringConverter::System, false},
        };
        const char *endingNames[] = {"CRLF", "LF", "CR"};
        for (const Kind &kind : kinds) {
            for (int ending : {textcodec::CrLf, textcodec::Lf, textcodec::Cr}) {
                for (bool trailingBreak : {false, true}) {
                    QString text = sample;
                    if (kind.encoding != QStringConverter::System)
                        text += unicodeOnly;
                    if (trailingBreak)
                        text += u'\n';
                    const QByteArray bytes = (kind.bom ? markOf(kind.encoding) : QByteArray())
                                             + storedAs(withEnding(text, ending), kind.encoding);
                    QTest::addRow("%s %s%s",
                                  kind.name,
                                  endingNames[ending],
                                  trailingBreak ? " trailing break" : "")
                        << bytes << kind.encoding << kind.bom << ending << text;
                }
            }
        }
        QTest::newRow("empty file") << QByteArray("") << int(QStringConverter::Utf8) << false
                                    << int(textcodec::Lf) << QString();
        QTest::newRow("UTF-8 mark alone")
            << QByteArray("\xEF\xBB\xBF") << int(QStringConverter::Utf8) << true
            << int(textcodec::Lf) << QString();
        QTest::newRow("UTF-16LE mark alone")
            << QByteArray("\xFF\xFE") << int(QStringConverter::Utf16LE) << true
            << int(textcodec::Lf) << QString();
        // The mark goes before the first line even when that line is empty.
        QTest::newRow("UTF-8 mark, CRLF, blank first line")
            << QByteArray("\xEF\xBB\xBF\r\n\r\nfim") << int(QStringConverter::Utf8) << true
            << int(textcodec::CrLf) << QStringLiteral("\n\nfim");
        QTest::newRow("no line break")
            << QByteArray("uma linha só") << int(QStringConverter::Utf8) << false
            << int(textcodec::Lf) << QStringLiteral("uma linha só");
        // Every windows-1252 byte except NUL and the line breaks, including its five
        // undefined ones.
        QByteArray everyByte;
        for (int b = 1; b < 256; ++b) {
            if (b != '\n' && b != '\r')
                everyByte.append(char(b));
        }
        everyByte += "\r\n";
        QTest::newRow("ANSI every byte")
            << everyByte << int(QStringConverter::System) << false << int(textcodec::CrLf)
            << QStringDecoder("windows-1252").decode(everyByte.chopped(2)) + u'\n';
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        QFETCH(int, lineEnding);
        QFETCH(QString, text);

        QString decoded;
        TextFileFormat format;
        QVERIFY(textcodec::decode(bytes, &decoded, &format));
        QCOMPARE(format.encoding, encoding);
        QCOMPARE(format.bom, bom);
        QCOMPARE(format.lineEnding, lineEnding);
        QCOMPARE(decoded, text);
        QVERIFY(!decoded.contains(u'\r'));

        QByteArray encoded;
        QVERIFY(textcodec::encode(decoded, format, &encoded));
        QCOMPARE(encoded, bytes);

        // The same through real files: read, save back atomically, compare the bytes.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("arquivo.txt"));
        writeRaw(path, bytes);
        QString read;
        TextFileFormat readFormat;
        QCOMPARE(textcodec::readFile(path, &read, &readFormat), textcodec::ReadOk);
        QByteArray again;
        QVERIFY(textcodec::encode(read, readFormat, &again));
        QString error;
        QVERIFY2(fileio::saveAtomically(path, again, &error), qPrintable(error));
        QCOMPARE(contentOf(path), bytes);
    }

    // Mixed line breaks: the first CR decides, and saving writes that ending everywhere.
    void mixedLineEndings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lineEnding");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("CRLF first")
            << QByteArray("a\r\nb\nc\rd") << int(textcodec::CrLf) << QByteArray("a\r\nb\r\nc\r\nd");
        QTest::newRow("LF before the first CRLF")
            << QByteArray("a\nb\r\nc") << int(textcodec::CrLf) << QByteArray("a\r\nb\r\nc");
        QTest::newRow("lone CR first")
            << QByteArray("a\rb\r\nc\n") << int(textcodec::Cr) << QByteArray("a\rb\rc\r");
        QTest::newRow("CR last") << QByteArray("a\nb\r") << int(textcodec::Cr)
                                 << QByteArray("a\rb\r");
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << int(textcodec::Cr)
                                  << QByteArray("a\r\rb");
    }
    void mixedLineEndings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lineEnding);
        QFETCH(QByteArray, written);
        QString text;
        TextFileFormat format;
        QVERIFY(textcodec::decode(bytes, &text, &format));
        QCOMPARE(format.lineEnding, lineEnding);
        QVERIFY(!text.contains(u'\r'));
        QByteArray out;
        QVERIFY(textcodec::encode(text, format, &out));
        QCOMPARE(out, written);
    }

    // Long texts take the block-wise path: breaks at every offset around a block's edge, runs
    // of CRs, a CR last.
    void breaksAcrossBlocks()
    {
        for (int offset = 0; offset < 40; ++offset) {
            for (const char *breakMark : {"\r\n", "\r", "\r\r\n", "\n\r"}) {
                QByteArray bytes;
                for (int line = 0; line < 6; ++line)
                    bytes += QByteArray(offset + line, 'a') + "çé" + breakMark;
                bytes += "fim\r";
                QString expected = QString::fromUtf8(bytes);
                expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                expected.replace(u'\r', u'\n');
                QString text;
                TextFileFormat format;
                QVERIFY(textcodec::decode(bytes, &text, &format));
                QCOMPARE(text, expected);
                QCOMPARE(format.encoding, int(QStringConverter::Utf8));
                const int ending = bytes.indexOf('\r') + 1 < bytes.size()
                                           && bytes[bytes.indexOf('\r') + 1] == '\n'
                                       ? textcodec::CrLf
                                       : textcodec::Cr;
                QCOMPARE(format.lineEnding, ending);
            }
        }
    }

    void binaryIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("imagem.png"));
        writeRaw(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        QString text = QStringLiteral("intocado");
        TextFileFormat format;
        format.encoding = QStringConverter::Latin1;
        QString error;
        QCOMPARE(textcodec::readFile(path, &text, &format, &error), textcodec::ReadBinary);
        QVERIFY(!error.isEmpty());
        QCOMPARE(text, QStringLiteral("intocado"));
        QCOMPARE(format.encoding, int(QStringConverter::Latin1));
        QVERIFY(!textcodec::decode(QByteArray("abc\0def", 7), &text, &format));

        // Half the bytes of UTF-16 text are NUL; the mark keeps it from being refused.
        const QByteArray utf16 = QByteArray("\xFF\xFE") + storedAs(u"texto"_qs, 2);
        QVERIFY(textcodec::decode(utf16, &text, &format));
        QCOMPARE(text, QStringLiteral("texto"));
        QCOMPARE(format.encoding, int(QStringConverter::Utf16LE));
    }

    void readFileStatuses()
    {
        QTemporaryDir dir;
        QString text;
        TextFileFormat format;
        QString error;
        QCOMPARE(
            textcodec::readFile(dir.filePath(QStringLiteral("nada.txt")), &text, &format, &error),
            textcodec::ReadMissing);
        QVERIFY(!error.isEmpty());
        error.clear();
        QCOMPARE(textcodec::readFile(dir.path(), &text, &format, &error), textcodec::ReadFailed);
        QVERIFY(!error.isEmpty());
    }

    void detectEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-32LE mark wins over UTF-16LE")
            << QByteArray("\xFF\xFE\0\0", 4) << int(QStringConverter::Utf32LE);
        QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFE"
                                                     "a\0",
                                                     4)
                                       << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF") << int(QStringConverter::Utf16BE);
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFx") << int(QStringConverter::Utf8);
        QTest::newRow("UTF-16LE guess")
            << QByteArray("a\0b\0c\0d\0", 8) << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16BE guess")
            << QByteArray("\0a\0b\0c\0d", 8) << int(QStringConverter::Utf16BE);
        QTest::newRow("too short to guess") << QByteArray("a\0", 2) << int(QStringConverter::Utf8);
        QTest::newRow("ASCII") << QByteArray("abc") << int(QStringConverter::Utf8);
        QTest::newRow("UTF-8 cut at the end")
            << QByteArray("a\xC3\xA7\xC3") << int(QStringConverter::Utf8);
        QTest::newRow("Latin-1 bytes") << QByteArray("a\xE7\xE3o") << int(QStringConverter::System);
        QTest::newRow("invalid inside")
            << QByteArray("a\xC3x\xA7") << int(QStringConverter::System);
    }
    void detectEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QCOMPARE(int(textcodec::detectEncoding(bytes)), encoding);
        QCOMPARE(textcodec::hasBom(bytes),
                 bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
                     || bytes.startsWith("\xEF\xBB\xBF"));
    }

    void legacyBytesDecodeAsAnsi()
    {
        QString text;
        TextFileFormat format;
        QVERIFY(textcodec::decode(QByteArray("a\xE7\xE3o \x80"), &text, &format));
        QCOMPARE(text, QStringLiteral("ação €"));
        QCOMPARE(format.encoding, int(QStringConverter::System));
        QCOMPARE(textcodec::encodingName(format.encoding), QStringLiteral("ANSI"));
    }

    // A sequence cut off by the end of the file is shown, not silently dropped on save.
    void cutUtf8TailIsKept()
    {
        QString text;
        TextFileFormat format;
        QVERIFY(textcodec::decode(QByteArray("fim\xC3"), &text, &format));
        QCOMPARE(format.encoding, int(QStringConverter::Utf8));
        QCOMPARE(text, QStringLiteral("fim") + QChar(QChar::ReplacementCharacter));
    }

    void encodeRefusesLoss_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QByteArray>("expected"); // null when encoding must fail
        const QString lone = QString(QChar(0xD800)) + u'x';
        QTest::newRow("euro in Latin-1") << u"5 €"_qs << 7 << false << QByteArray();
        QTest::newRow("euro in UTF-8") << u"€"_qs << 0 << false << QByteArray("\xE2\x82\xAC");
        QTest::newRow("euro in ANSI") << u"€"_qs << 8 << false << QByteArray("\x80");
        QTest::newRow("CJK in ANSI") << u"中"_qs << 8 << false << QByteArray();
        QTest::newRow("leading U+FEFF without mark") << u"\uFEFFa"_qs << 0 << false << QByteArray();
        QTest::newRow("leading U+FEFF with mark") << u"\uFEFFa"_qs << 0 << true
                                                  << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                                                                "a");
        QTest::newRow("unpaired surrogate in UTF-8") << lone << 0 << false << QByteArray();
        QTest::newRow("unpaired surrogate in UTF-32") << lone << 5 << true << QByteArray();
        QTest::newRow("unpaired surrogate at the end")
            << u"ab"_qs + QChar(0xDC00) << 0 << false << QByteArray();
        QTest::newRow("Latin-1 never gets a mark") << u"é"_qs << 7 << true << QByteArray("\xE9");
    }
    void encodeRefusesLoss()
    {
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        QFETCH(QByteArray, expected);
        TextFileFormat format;
        format.encoding = encoding;
        format.bom = bom;
        QByteArray out("intocado");
        QCOMPARE(textcodec::encode(text, format, &out), !expected.isNull());
        QCOMPARE(out, expected.isNull() ? QByteArray("intocado") : expected);
    }

    // CR LF text is encoded line by line; a loss on any line still fails the whole save.
    void encodeCrLfRefusesLoss()
    {
        TextFileFormat format;
        format.lineEnding = textcodec::CrLf;
        QByteArray out("intocado");
        QVERIFY(!textcodec::encode(u"a\nb"_qs + QChar(0xDC00) + u"\nc"_qs, format, &out));
        QCOMPARE(out, QByteArray("intocado"));
        QVERIFY(textcodec::encode(u"𝄞\n\nçã\n"_qs, format, &out));
        QCOMPARE(out, QByteArray("\xF0\x9D\x84\x9E\r\n\r\n\xC3\xA7\xC3\xA3\r\n"));
    }

    void lineEndings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("detected");
        QTest::addColumn<QString>("crlf");
        QTest::addColumn<QString>("lf");
        QTest::addColumn<QString>("cr");
        QTest::newRow("no break") << "abc" << 0 << "abc"
                                  << "abc"
                                  << "abc";
        QTest::newRow("LF") << "a\nb" << 1 << "a\r\nb"
                            << "a\nb"
                            << "a\rb";
        QTest::newRow("CRLF") << "a\r\nb\n"
                              << 0 << "a\r\nb\r\n"
                              << "a\nb\n"
                              << "a\rb\r";
        QTest::newRow("CR") << "a\rb\r\n"
                            << 2 << "a\r\nb\r\n"
                            << "a\nb\n"
                            << "a\rb\r";
    }
    void lineEndings()
    {
        QFETCH(QString, text);
        QFETCH(int, detected);
        QFETCH(QString, crlf);
        QFETCH(QString, lf);
        QFETCH(QString, cr);
        QCOMPARE(textcodec::detectLineEnding(text), detected);
        QCOMPARE(textcodec::convertLineEndings(text, textcodec::CrLf), crlf);
        QCOMPARE(textcodec::convertLineEndings(text, textcodec::Lf), lf);
        QCOMPARE(textcodec::convertLineEndings(text, textcodec::Cr), cr);
        QCOMPARE(textcodec::convertLineEndings(text, 42), crlf);
    }

    void codePageForName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("codePage");
        QTest::newRow("ISO-8859-15") << "ISO-8859-15" << 28605;
        QTest::newRow("quoted windows-1252") << " \"windows-1252\" " << 1252;
        QTest::newRow("iso-8859-17") << "iso-8859-17" << 0;
        QTest::newRow("cp850") << "cp850" << 850;
        QTest::newRow("cp0") << "cp0" << 0;
        QTest::newRow("Shift_JIS") << "Shift_JIS" << 932;
        QTest::newRow("utf-16be") << "UTF-16BE" << 1201;
        QTest::newRow("latin-1") << "Latin-1" << 28591;
        QTest::newRow("empty") << "  " << 0;
        QTest::newRow("unknown") << "klingon" << 0;
        QTest::newRow("windows-x") << "windows-12a" << 0;
    }
    void codePageForName()
    {
        QFETCH(QString, name);
        QFETCH(int, codePage);
        QCOMPARE(textcodec::codePageForName(name), codePage);
    }

    void decodeCodePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("text");
        QTest::newRow("ISO-8859-15 euro") << QByteArray("\xA4") << 28605 << u"€"_qs;
        QTest::newRow("ANSI by 0") << QByteArray("\x80\xE7") << 0 << u"€ç"_qs;
        QTest::newRow("ANSI by -1") << QByteArray("\x80") << -1 << u"€"_qs;
        QTest::newRow("ISO-8859-16 falls back to ANSI") << QByteArray("\x80") << 28606 << u"€"_qs;
        QTest::newRow("unknown page falls back to ANSI") << QByteArray("\x80") << 12345 << u"€"_qs;
        QTest::newRow("Shift_JIS") << QByteArray("\x82\xA0") << 932 << u"あ"_qs;
        QTest::newRow("KOI8-R") << QByteArray("\xC1") << 20866 << u"а"_qs;
        QTest::newRow("cp850") << QByteArray("\x87") << 850 << u"ç"_qs;
        QTest::newRow("windows-1251") << QByteArray("\xE0") << 1251 << u"а"_qs;
        QTest::newRow("empty") << QByteArray() << 932 << QString();
    }
    void decodeCodePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codePage);
        QFETCH(QString, text);
        QCOMPARE(textcodec::decodeCodePage(bytes, codePage), text);
    }

    void decodeUnicode()
    {
        QCOMPARE(textcodec::decodeUnicode(QByteArray("a\0b\0c\0d\0", 8)), u"abcd"_qs);
        QCOMPARE(textcodec::decodeUnicode(QByteArray("\xEF\xBB\xBF"
                                                     "ação")),
                 u"ação"_qs);
        // No ANSI fallback for documents.
        QCOMPARE(textcodec::decodeUnicode(QByteArray("a\xE7")),
                 QStringLiteral("a") + QChar(QChar::ReplacementCharacter));
    }

    void streamDecoder_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArrayList{"abc", "def"} << u"abcdef"_qs;
        QTest::newRow("UTF-8 split across chunks")
            << QByteArrayList{"ok ", "a\xC3", "\xA7\xC3\xA3o"} << u"ok ação"_qs;
        QTest::newRow("ANSI") << QByteArrayList{"x", "\xE7\xE3", "\x80"} << u"xçã€"_qs;
    }
    void streamDecoder()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QString, text);
        textcodec::StreamDecoder decoder;
        QString out;
        for (const QByteArray &chunk : chunks)
            out += decoder.decode(chunk);
        QCOMPARE(out, text);
    }

    void readHead_data()
    {
        QTest::addColumn<int>("fileLines");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("3 of 10") << 10 << 3 << qint64(1 << 20) << 3 << true;
        QTest::newRow("3 of 3") << 3 << 3 << qint64(1 << 20) << 3 << false;
        QTest::newRow("byte limit") << 10 << 100 << qint64(10) << 2 << true;
    }
    void readHead()
    {
        QFETCH(int, fileLines);
        QFETCH(int, maxLines);
        QFETCH(qint64, maxBytes);
        QFETCH(int, lines);
        QFETCH(bool, truncated);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("linhas.txt"));
        QByteArray bytes;
        for (int i = 0; i < fileLines; ++i)
            bytes += "linha " + QByteArray::number(i) + '\n'; // 8 bytes each
        writeRaw(path, bytes);
        bool wasTruncated = !truncated;
        const QString head = textcodec::readHead(path, maxLines, maxBytes, &wasTruncated);
        QCOMPARE(head.count(u'\n'), lines);
        QVERIFY(head.startsWith(u"linha 0\n"));
        QCOMPARE(wasTruncated, truncated);

        wasTruncated = true;
        QVERIFY(textcodec::readHead(dir.filePath(QStringLiteral("nada")), 3, 100, &wasTruncated)
                    .isEmpty());
        QVERIFY(!wasTruncated);
    }

    void readUtf8File()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("u.txt"));
        writeRaw(path,
                 "\xEF\xBB\xBF"
                 "ação\r\n");
        QCOMPARE(textcodec::readUtf8File(path), u"ação\r\n"_qs);
        QVERIFY(textcodec::readUtf8File(dir.filePath(QStringLiteral("nada"))).isEmpty());
    }

    void displayNames()
    {
        QCOMPARE(textcodec::encodingName(QStringConverter::Utf16BE), u"UTF-16"_qs);
        QCOMPARE(textcodec::encodingName(QStringConverter::Latin1), u"ISO-8859-1"_qs);
        QCOMPARE(textcodec::encodingName(QStringConverter::System), u"ANSI"_qs);
        QCOMPARE(textcodec::encodingName(QStringConverter::Utf32LE), u"UTF-32"_qs);
        QCOMPARE(textcodec::lineEndingName(0), u"Windows (CR LF)"_qs);
        QCOMPARE(textcodec::lineEndingName(1), u"Unix (LF)"_qs);
        QCOMPARE(textcodec::lineEndingName(2), u"Macintosh (CR)"_qs);
        QCOMPARE(textcodec::lineEndingName(9), u"Windows (CR LF)"_qs);
        QCOMPARE(textcodec::ansiCodePage(), 1252);
        QCOMPARE(textcodec::ansiCodePageName(65001), u"ANSI (UTF-8)"_qs);
        QCOMPARE(textcodec::ansiCodePageName(1252), u"ANSI (Windows-1252)"_qs);
    }
};

QTEST_GUILESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
