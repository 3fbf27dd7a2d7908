#include "platform/codepage.h"

#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace codepage {

namespace {

constexpr int Ansi = 1252;

const char *knownName(int codePage)
{
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 12000:
        return "UTF-32LE";
    case 12001:
        return "UTF-32BE";
    case 20127:
        return "US-ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 932:
        return "Shift_JIS";
    case 20932:
        return "EUC-JP";
    case 50220:
        return "ISO-2022-JP";
    case 936:
        return "GBK";
    case 54936:
        return "GB18030";
    case 950:
        return "Big5";
    case 949:
        return "windows-949";
    case 10000:
        return "macintosh";
    default:
        return nullptr;
    }
}

bool usable(const QByteArray &name)
{
    return !name.isEmpty() && QStringDecoder(name.constData()).isValid();
}

} // namespace

int ansiCodePage()
{
    return Ansi;
}

QByteArray converterName(int codePage)
{
    if (codePage <= 0)
        return {};
    if (const char *name = knownName(codePage))
        return usable(name) ? QByteArray(name) : QByteArray();
    // ISO-8859-n are 28590 + n; ICU lacks some of them (ISO-8859-16 on Debian).
    if (codePage >= 28591 && codePage <= 28606) {
        const QByteArray name = "ISO-8859-" + QByteArray::number(codePage - 28590);
        return usable(name) ? name : QByteArray();
    }
    // The Windows pages (874, 1250-1258) and the OEM pages (437, 850, ...) under their aliases.
    for (const QByteArray &name :
         {"windows-" + QByteArray::number(codePage), "cp" + QByteArray::number(codePage)}) {
        if (usable(name))
            return name;
    }
    return {};
}

QStringDecoder ansiDecoder(QStringConverter::Flags flags)
{
    return QStringDecoder("windows-1252", flags);
}

QStringEncoder ansiEncoder(QStringConverter::Flags flags)
{
    return QStringEncoder("windows-1252", flags);
}

} // namespace codepage

namespace textcodec {

QString fromCodePage(const QByteArray &bytes, quint32 codePage)
{
    // The count travels as a signed 32-bit number, as the Windows conversion takes it.
    if (bytes.isEmpty() || bytes.size() > std::numeric_limits<int>::max())
        return {};
#ifdef Q_OS_WIN
    const int count = int(bytes.size());
    const int n = MultiByteToWideChar(codePage, 0, bytes.constData(), count, nullptr, 0);
    if (n <= 0)
        return {};
    QString text(n, QChar(0));
    MultiByteToWideChar(
        codePage, 0, bytes.constData(), count, reinterpret_cast<wchar_t *>(text.data()), n);
    return text;
#else
    if (codePage > quint32(std::numeric_limits<int>::max()))
        return {};
    QStringDecoder decoder;
    if (codePage == 0) {
        decoder = codepage::ansiDecoder(QStringConverter::Flag::Stateless);
    } else {
        const QByteArray name = codepage::converterName(int(codePage));
        if (name.isEmpty())
            return {};
        decoder = QStringDecoder(name.constData(), QStringConverter::Flag::Stateless);
    }
    // No flags beyond statelessness: undefined bytes become substitutes, never a failure.
    if (!decoder.isValid())
        return {};
    return decoder.decode(bytes);
#endif
}

} // namespace textcodec
