#include "app/text/textcodec.h"

#include "platform/codepage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace textcodec {

namespace {

using Encoding = QStringConverter::Encoding;
using Flag = QStringConverter::Flag;

// The UTF-16 guess looks no further than this.
constexpr qsizetype Utf16GuessBytes = 4096;
constexpr qint64 HeadLineBuffer = 1 << 20;

bool isKnownEncoding(int encoding)
{
    return encoding >= QStringConverter::Utf8 && encoding <= QStringConverter::System;
}

QStringEncoder makeEncoder(int encoding, bool bom)
{
    if (encoding == QStringConverter::System)
        return codepage::ansiEncoder();
    if (!isKnownEncoding(encoding))
        encoding = QStringConverter::Utf8;
    const bool unicode = encoding != QStringConverter::Latin1;
    return QStringEncoder(Encoding(encoding), bom && unicode ? Flag::WriteBom : Flag::Default);
}

std::optional<Encoding> utf16Guess(QByteArrayView bytes)
{
    const qsizetype n = std::min(bytes.size(), Utf16GuessBytes) & ~qsizetype(1);
    if (n < 4)
        return std::nullopt;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype half = n / 2;
    if (2 * oddZeros >= half && evenZeros == 0)
        return QStringConverter::Utf16LE;
    if (2 * evenZeros >= half && oddZeros == 0)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// The length of a UTF-8 sequence cut off by the end of the buffer, 0 when none is.
qsizetype incompleteUtf8Tail(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype k = 1; k <= 3 && k <= n; ++k) {
        const uchar c = uchar(bytes[n - k]);
        if ((c & 0xC0) == 0x80)
            continue;
        if (c < 0xC2 || c > 0xF4)
            return 0;
        const qsizetype need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        return need > k ? k : 0;
    }
    return 0;
}

// Decodes as UTF-8 when the bytes are valid UTF-8; a sequence cut off at the very end does not
// count against them and shows as U+FFFD rather than being dropped.
bool decodeValidUtf8(QByteArrayView bytes, QString *text)
{
    const qsizetype tail = incompleteUtf8Tail(bytes);
    if (!text)
        return bytes.first(bytes.size() - tail).isValidUtf8();
    QStringDecoder decoder(QStringConverter::Utf8, Flag::Stateless);
    QString decoded = decoder.decode(bytes.first(bytes.size() - tail));
    if (decoder.hasError())
        return false;
    if (text) {
        if (tail)
            decoded += QChar(QChar::ReplacementCharacter);
        *text = std::move(decoded);
    }
    return true;
}

std::optional<Encoding> bomEncoding(QByteArrayView bytes)
{
    return QStringConverter::encodingForData(bytes);
}

Encoding detect(QByteArrayView bytes)
{
    if (const auto marked = bomEncoding(bytes))
        return *marked;
    if (const auto guessed = utf16Guess(bytes))
        return *guessed;
    return decodeValidUtf8(bytes, nullptr) ? QStringConverter::Utf8 : QStringConverter::System;
}

int lineEndingOf(QStringView text, qsizetype firstCr)
{
    if (firstCr < 0)
        return Lf;
    return firstCr + 1 < text.size() && text[firstCr + 1] == u'\n' ? CrLf : Cr;
}

// Turns every CR LF and then every lone CR into LF, in place, starting at the first CR. One
// pass: blocks without a CR are moved whole.
void normaliseFrom(QString &text, qsizetype firstCr)
{
    if (firstCr < 0)
        return;
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype w = firstCr;
    qsizetype r = firstCr;
    auto step = [&] {
        const char16_t c = d[r];
        if (c == u'\r') {
            d[w++] = u'\n';
            r += (r + 1 < n && d[r + 1] == u'\n') ? 2 : 1;
        } else {
            d[w++] = c;
            ++r;
        }
    };
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    while (r + 8 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + r));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(block, cr)) == 0) {
            // w never passes r: the store only covers what was already read.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + w), block);
            r += 8;
            w += 8;
            continue;
        }
        for (const qsizetype stop = r + 8; r < stop;)
            step();
    }
#endif
    while (r < n)
        step();
    text.truncate(w);
}

QString expandLf(const QString &text)
{
    const qsizetype lfs = text.count(u'\n');
    if (lfs == 0)
        return text;
    QString out(text.size() + lfs, Qt::Uninitialized);
    QChar *w = out.data();
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype r = 0;
    while (r < n) {
        const qsizetype next = QStringView(d + r, n - r).indexOf(u'\n');
        const qsizetype end = next < 0 ? n : r + next;
        std::memcpy(w, d + r, size_t(end - r) * sizeof(QChar));
        w += end - r;
        r = end;
        if (r < n) {
            *w++ = u'\r';
            *w++ = u'\n';
            ++r;
        }
    }
    return out;
}

bool decodeOwned(QByteArray bytes, QString *text, TextFileFormat *format);

QString tr(const char *text)
{
    return QCoreApplication::translate("textcodec", text);
}

} // namespace

QStringDecoder makeDecoder(int encoding, QStringConverter::Flags flags)
{
    if (encoding == QStringConverter::System)
        return codepage::ansiDecoder(flags);
    if (!isKnownEncoding(encoding))
        encoding = QStringConverter::Utf8;
    return QStringDecoder(Encoding(encoding), flags);
}

ReadStatus readFile(const QString &path, QString *text, TextFileFormat *format, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (error)
            *error = tr("O arquivo não existe.");
        return ReadMissing;
    }
    // Folders, pipes and devices are never opened as text: a pipe or a device may never end.
    if (!info.isFile()) {
        if (error)
            *error = tr("O caminho não é um arquivo comum.");
        return ReadFailed;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = tr("Não foi possível ler o arquivo: %1").arg(file.errorString());
        return ReadFailed;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = tr("Não foi possível ler o arquivo: %1").arg(file.errorString());
        return ReadFailed;
    }
    if (!decodeOwned(std::move(bytes), text, format)) {
        if (error)
            *error = tr("O arquivo parece ser binário e não foi aberto como texto.");
        return ReadBinary;
    }
    return ReadOk;
}

namespace {

// The same in UTF-8 bytes, from the first CR. CR and LF are ASCII, so the bytes are valid UTF-8
// after this exactly when they were before.
void normaliseBytesFrom(QByteArray &bytes, qsizetype firstCr)
{
    char *d = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype w = firstCr;
    qsizetype r = firstCr;
    // At a CR: dropped before an LF, made an LF when alone.
    auto atCr = [&] {
        if (!(r + 1 < n && d[r + 1] == '\n'))
            d[w++] = '\n';
        ++r;
    };
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    while (r + 16 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + r));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(block, cr));
        if (mask == 0) {
            // w never passes r: the store only covers what was already read.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + w), block);
            r += 16;
            w += 16;
            continue;
        }
        // The bytes before the first CR move, nothing past them is touched.
        const int before = __builtin_ctz(unsigned(mask));
        std::memmove(d + w, d + r, size_t(before));
        r += before;
        w += before;
        atCr();
    }
#endif
    while (r < n) {
        if (d[r] == '\r')
            atCr();
        else
            d[w++] = d[r++];
    }
    bytes.truncate(w);
}

// Takes the bytes over, so that a file just read is changed in place rather than copied.
bool decodeOwned(QByteArray bytes, QString *text, TextFileFormat *format)
{
    const std::optional<Encoding> marked = bomEncoding(bytes);
    if (!marked && std::memchr(bytes.constData(), 0, size_t(bytes.size())))
        return false;

    Encoding encoding;
    QString decoded;
    int lineEnding = -1;
    if (marked) {
        encoding = *marked;
        decoded = makeDecoder(encoding, Flag::Stateless).decode(bytes);
    } else if (const auto guessed = utf16Guess(bytes)) {
        encoding = *guessed;
        decoded = makeDecoder(encoding, Flag::Stateless).decode(bytes);
    } else {
        // The breaks are found and made LF in the bytes, half the size of the text. Both
        // UTF-8 and the ANSI code pages keep CR and LF as single bytes of their own.
        const void *cr = std::memchr(bytes.constData(), '\r', size_t(bytes.size()));
        if (cr) {
            const qsizetype firstCr = static_cast<const char *>(cr) - bytes.constData();
            lineEnding = firstCr + 1 < bytes.size() && bytes[firstCr + 1] == '\n' ? CrLf : Cr;
            normaliseBytesFrom(bytes, firstCr);
        } else {
            lineEnding = Lf;
        }
        if (decodeValidUtf8(bytes, &decoded)) {
            // The validity test already produced the text: no second pass over the buffer.
            encoding = QStringConverter::Utf8;
        } else {
            encoding = QStringConverter::System;
            decoded = makeDecoder(encoding, Flag::Stateless).decode(bytes);
        }
    }

    if (lineEnding < 0) {
        const qsizetype firstCr = decoded.indexOf(u'\r');
        lineEnding = lineEndingOf(decoded, firstCr);
        normaliseFrom(decoded, firstCr);
    }

    if (text)
        *text = std::move(decoded);
    if (format) {
        format->encoding = encoding;
        format->bom = marked.has_value();
        format->lineEnding = lineEnding;
    }
    return true;
}

} // namespace

bool decode(const QByteArray &bytes, QString *text, TextFileFormat *format)
{
    return decodeOwned(bytes, text, format);
}

namespace {

// Qt's UTF-8 encoder keeps a surrogate that ends its input for the next call and never flags
// it: a text or line ending in an unpaired one would lose it unseen.
bool endsWithUnpairedSurrogate(QStringView text)
{
    if (text.isEmpty() || !text.back().isSurrogate())
        return false;
    return !(text.size() >= 2 && text.back().isLowSurrogate()
             && text[text.size() - 2].isHighSurrogate());
}

// CR LF or CR breaks put into UTF-8 bytes that hold LF breaks only, in place: the text with
// its breaks converted is never built.
void applyLineEnding(QByteArray &bytes, int lineEnding)
{
    if (lineEnding == Cr) {
        std::replace(bytes.begin(), bytes.end(), '\n', '\r');
        return;
    }
    qsizetype lfs = 0;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i block
            = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes.constData() + i));
        lfs += __builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf))));
    }
#endif
    lfs += std::count(bytes.cbegin() + i, bytes.cend(), '\n');
    if (lfs == 0)
        return;
    qsizetype r = bytes.size();
    bytes.resize(r + lfs);
    char *d = bytes.data();
    qsizetype w = bytes.size();
    // From the end, so that every byte moves once.
    while (r > 0) {
        const void *lf = memrchr(d, '\n', size_t(r));
        const qsizetype at = lf ? static_cast<const char *>(lf) - d : -1;
        const qsizetype length = r - at - 1;
        w -= length;
        std::memmove(d + w, d + at + 1, size_t(length));
        if (at < 0)
            break;
        d[--w] = '\n';
        d[--w] = '\r';
        r = at;
    }
}

} // namespace

bool encode(const QString &text, const TextFileFormat &format, QByteArray *bytes)
{
    const bool utf8
        = !isKnownEncoding(format.encoding) || format.encoding == QStringConverter::Utf8;
    if (utf8 && format.lineEnding != Lf && !text.isEmpty()
        && !text.startsWith(QChar(QChar::ByteOrderMark)) && !endsWithUnpairedSurrogate(text)) {
        QStringEncoder encoder = makeEncoder(QStringConverter::Utf8, format.bom);
        QByteArray out = encoder.encode(text);
        if (encoder.hasError())
            return false;
        // A CR in the text itself is a break too: that rare text takes the general way.
        if (!std::memchr(out.constData(), '\r', size_t(out.size()))) {
            applyLineEnding(out, format.lineEnding);
            if (bytes)
                *bytes = std::move(out);
            return true;
        }
    }
    const QString stored
        = format.lineEnding == Lf ? text : convertLineEndings(text, format.lineEnding);
    const int encoding
        = isKnownEncoding(format.encoding) ? format.encoding : int(QStringConverter::Utf8);
    QStringEncoder encoder = makeEncoder(encoding, format.bom);
    QByteArray out = encoder.encode(stored);
    if (encoder.hasError())
        return false;
    if (encoding == QStringConverter::Utf8) {
        // Qt's encoder writes no mark for empty text; a file that held only its mark keeps it.
        if (format.bom && stored.isEmpty())
            out = QByteArray("\xEF\xBB\xBF");
        // The UTF-8 encoder flags every unpaired surrogate but one that ends the text, so the
        // other loss a round trip could show is a leading U+FEFF that the decoder takes for a
        // mark.
        if (!format.bom && stored.startsWith(QChar(QChar::ByteOrderMark)))
            return false;
        if (endsWithUnpairedSurrogate(stored))
            return false;
    } else {
        QStringDecoder decoder = makeDecoder(encoding, Flag::Stateless);
        if (decoder.decode(out) != stored)
            return false;
    }
    if (bytes)
        *bytes = std::move(out);
    return true;
}

QStringConverter::Encoding detectEncoding(const QByteArray &bytes)
{
    return detect(bytes);
}

bool decodeVerbatim(const QByteArray &bytes, QString *text, TextFileFormat *format)
{
    const bool bom = hasBom(bytes);
    if (!bom && bytes.contains('\0'))
        return false;
    const int encoding = detectEncoding(bytes);
    // The decoder drops a leading byte-order mark and leaves the line breaks alone.
    *text = makeDecoder(encoding).decode(bytes);
    format->encoding = encoding;
    format->bom = bom;
    format->lineEnding = Lf; // no conversion on the way back either
    return true;
}

bool hasBom(const QByteArray &bytes)
{
    return bomEncoding(bytes).has_value();
}

int detectLineEnding(const QString &text)
{
    const qsizetype firstCr = text.indexOf(u'\r');
    if (firstCr < 0 && !text.contains(u'\n'))
        return CrLf;
    return lineEndingOf(text, firstCr);
}

QString convertLineEndings(const QString &text, int lineEnding)
{
    QString out = text;
    normaliseFrom(out, out.indexOf(u'\r'));
    switch (lineEnding) {
    case Lf:
        return out;
    case Cr:
        out.replace(u'\n', u'\r');
        return out;
    default:
        return expandLf(out);
    }
}

QString decodeUnicode(const QByteArray &bytes)
{
    std::optional<Encoding> encoding = bomEncoding(bytes);
    if (!encoding)
        encoding = utf16Guess(bytes);
    return makeDecoder(encoding.value_or(QStringConverter::Utf8), Flag::Stateless).decode(bytes);
}

int codePageForName(const QString &name)
{
    static const QHash<QString, int> table = {
        {QStringLiteral("utf-8"), 65001},       {QStringLiteral("utf8"), 65001},
        {QStringLiteral("us-ascii"), 20127},    {QStringLiteral("ascii"), 20127},
        {QStringLiteral("latin1"), 28591},      {QStringLiteral("latin-1"), 28591},
        {QStringLiteral("koi8-r"), 20866},      {QStringLiteral("koi8-u"), 21866},
        {QStringLiteral("shift_jis"), 932},     {QStringLiteral("shift-jis"), 932},
        {QStringLiteral("sjis"), 932},          {QStringLiteral("euc-jp"), 20932},
        {QStringLiteral("iso-2022-jp"), 50220}, {QStringLiteral("gb2312"), 936},
        {QStringLiteral("gbk"), 936},           {QStringLiteral("gb18030"), 54936},
        {QStringLiteral("big5"), 950},          {QStringLiteral("euc-kr"), 949},
        {QStringLiteral("utf-16"), 1200},       {QStringLiteral("utf-16le"), 1200},
        {QStringLiteral("utf-16be"), 1201},
    };
    const QString key = name.trimmed().toLower().remove(u'"');
    if (key.isEmpty())
        return 0;
    if (const auto it = table.constFind(key); it != table.constEnd())
        return *it;

    const auto numberAfter = [&key](QLatin1StringView prefix) {
        if (!key.startsWith(prefix))
            return 0;
        const QStringView digits = QStringView(key).mid(prefix.size());
        for (QChar c : digits) {
            if (!c.isDigit() || c.unicode() > 0x7f)
                return 0;
        }
        bool ok = false;
        const int n = digits.toInt(&ok);
        return ok ? n : 0;
    };
    if (const int n = numberAfter(QLatin1StringView("iso-8859-")); n >= 1 && n <= 16)
        return 28590 + n;
    if (const int n = numberAfter(QLatin1StringView("windows-")); n > 0)
        return n;
    if (const int n = numberAfter(QLatin1StringView("cp")); n > 0)
        return n;
    return 0;
}

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    const quint32 page = codePage > 0 ? quint32(codePage) : 0;
    const QString text = fromCodePage(bytes, page);
    if (!text.isEmpty() || page == 0)
        return text;
    return fromCodePage(bytes, 0);
}

QString readUtf8File(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return QStringDecoder(QStringConverter::Utf8, Flag::Stateless).decode(file.readAll());
}

QString readHead(const QString &path, int maxLines, qint64 maxBytes, bool *truncated)
{
    if (truncated)
        *truncated = false;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray collected;
    QByteArray line(HeadLineBuffer, Qt::Uninitialized);
    int lines = 0;
    while (!file.atEnd() && lines < maxLines && collected.size() < maxBytes) {
        const qint64 n = file.readLine(line.data(), line.size());
        if (n <= 0)
            break;
        collected.append(line.constData(), n);
        ++lines;
        if (file.atEnd())
            break;
    }
    if (truncated && !file.atEnd())
        *truncated = true;
    return QString::fromUtf8(collected);
}

QString encodingName(int encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return QStringLiteral("UTF-16");
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return QStringLiteral("UTF-32");
    case QStringConverter::Latin1:
        return QStringLiteral("ISO-8859-1");
    case QStringConverter::System:
        return QStringLiteral("ANSI");
    default:
        return QStringLiteral("UTF-8");
    }
}

QString lineEndingName(int lineEnding)
{
    switch (lineEnding) {
    case Lf:
        return QStringLiteral("Unix (LF)");
    case Cr:
        return QStringLiteral("Macintosh (CR)");
    default:
        return QStringLiteral("Windows (CR LF)");
    }
}

int ansiCodePage()
{
    return codepage::ansiCodePage();
}

QString ansiCodePageName(int codePage)
{
    if (codePage == 65001)
        return QStringLiteral("ANSI (UTF-8)");
    return QStringLiteral("ANSI (Windows-%1)").arg(codePage);
}

} // namespace textcodec
