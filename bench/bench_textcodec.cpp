// Reading a 50 MB text file through the codecs and writing it back, against the floor of a
// plain QFile read, one QStringDecoder pass, one QStringEncoder pass and a plain write, for
// an LF file and a CR LF file. The codecs also find the line ending and give text with LF
// breaks only, and write the ending back.
#include "app/text/textcodec.h"
#include "support/benchtable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qsizetype FileSize = 50 * 1000 * 1000;
constexpr int Runs = 7;

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        std::abort();
}

// Prose lines of varied length, as in a long log or a book.
QByteArray makeText()
{
    static const char *words[] = {"Ação",
                                  "número",
                                  "revisão",
                                  "do",
                                  "relatório",
                                  "—",
                                  "prazo",
                                  "às",
                                  "14h,",
                                  "custo",
                                  "5 €",
                                  "(ok)",
                                  "e",
                                  "a",
                                  "análise"};
    QByteArray text;
    text.reserve(FileSize + 256);
    quint32 seed = 7;
    while (text.size() < FileSize) {
        seed = seed * 1103515245u + 12345u;
        const int count = 2 + int((seed >> 8) % 18);
        for (int w = 0; w < count; ++w) {
            if (w)
                text += ' ';
            text += words[(seed >> (w % 16)) % 15];
        }
        text += '\n';
    }
    return text;
}

double floorDecode(const QString &path, QString *text)
{
    QElapsedTimer t;
    t.start();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        std::abort();
    QStringDecoder decoder(QStringConverter::Utf8);
    *text = decoder.decode(in.readAll());
    return benchtable::msSince(t);
}

double floorRoundTrip(const QString &path, const QString &out)
{
    QElapsedTimer t;
    t.start();
    QString text;
    floorDecode(path, &text);
    QStringEncoder encoder(QStringConverter::Utf8);
    write(out, encoder.encode(text));
    return benchtable::msSince(t);
}

double codecDecode(const QString &path, QString *text, TextFileFormat *format)
{
    QElapsedTimer t;
    t.start();
    if (textcodec::readFile(path, text, format) != textcodec::ReadOk)
        std::abort();
    return benchtable::msSince(t);
}

double codecRoundTrip(const QString &path, const QString &out)
{
    QElapsedTimer t;
    t.start();
    QString text;
    TextFileFormat format;
    codecDecode(path, &text, &format);
    QByteArray back;
    if (!textcodec::encode(text, format, &back))
        std::abort();
    write(out, back);
    return benchtable::msSince(t);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    QByteArray text = makeText();
    const QString lf = dir.filePath(QStringLiteral("lf.txt"));
    const QString crlf = dir.filePath(QStringLiteral("crlf.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    write(lf, text);
    write(crlf, text.replace("\n", "\r\n"));
    text.clear();

    struct Case
    {
        const char *name;
        QString path;
    };
    for (const Case &c : {Case{"LF", lf}, Case{"CRLF", crlf}}) {
        std::vector<double> fd, cd, fr, cr;
        for (int i = 0; i < Runs; ++i) {
            QString a, b;
            TextFileFormat format;
            fd.push_back(floorDecode(c.path, &a));
            cd.push_back(codecDecode(c.path, &b, &format));
            fr.push_back(floorRoundTrip(c.path, out));
            cr.push_back(codecRoundTrip(c.path, out));
        }
        const auto f1 = benchtable::figures(fd);
        const auto c1 = benchtable::figures(cd);
        const auto f2 = benchtable::figures(fr);
        const auto c2 = benchtable::figures(cr);
        std::printf("%s: decode %.1f / %.1f ms (min %.1f / %.1f); round trip %.1f / %.1f ms\n",
                    c.name,
                    c1.median,
                    f1.median,
                    c1.min,
                    f1.min,
                    c2.median,
                    f2.median);
        const std::string size = std::to_string(QFileInfo(c.path).size() / 1000000);
        benchtable::row(std::string(c.name) + " decode, " + size + " MB",
                        benchtable::ms(c1.median),
                        benchtable::ms(f1.median) + " (QFile + QStringDecoder)",
                        c1.median / f1.median,
                        1.2);
        benchtable::row(std::string(c.name) + " read and write back, " + size + " MB",
                        benchtable::ms(c2.median),
                        benchtable::ms(f2.median) + " (+ QStringEncoder + write)",
                        c2.median / f2.median,
                        1.2);
    }
    return 0;
}
