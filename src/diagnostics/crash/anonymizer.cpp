#include "diagnostics/crash/anonymizer.h"

#include "diagnostics/crash/crashrecord.h"

#include <QByteArray>
#include <QDir>
#include <QSysInfo>

#include <algorithm>
#include <cstring>

namespace crashreport {

namespace {

constexpr int kMaxNames = 12;
constexpr std::size_t kNameCapacity = 264;

struct NameSlot
{
    char bytes[kNameCapacity];
    std::size_t length;
};

NameSlot g_names[kMaxNames];
int g_nameCount = 0;

using Byte = unsigned char;

bool isAsciiLetter(Byte c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isWordByte(Byte c)
{
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c >= 0x80;
}

bool isSpace(Byte c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

Byte lowerAscii(Byte c)
{
    return c >= 'A' && c <= 'Z' ? Byte(c + 32) : c;
}

bool equalsIgnoreCase(const Byte *s, const char *word, std::size_t len)
{
    for (std::size_t k = 0; k < len; ++k) {
        if (lowerAscii(s[k]) != lowerAscii(Byte(word[k])))
            return false;
    }
    return true;
}

bool startsWithIgnoreCase(const Byte *s, std::size_t remaining, const char *prefix)
{
    const std::size_t len = std::strlen(prefix);
    return remaining >= len && equalsIgnoreCase(s, prefix, len);
}

struct Output
{
    char *dst;
    std::size_t capacity;
    std::size_t length = 0;
    bool full = false;

    void put(Byte c)
    {
        if (full)
            return;
        if (length + 1 >= capacity) {
            full = true;
            return;
        }
        dst[length++] = char(c);
    }
    void put(const char *text)
    {
        for (; *text && !full; ++text)
            put(Byte(*text));
    }
    Byte last() const { return Byte(dst[length - 1]); }
};

struct Quote
{
    std::size_t openLength = 0;
    const char *closer = nullptr;
    std::size_t closeLength = 0;
    bool bounded = false;
};

bool quoteAt(const Byte *s, std::size_t i, std::size_t n, Quote *q)
{
    const std::size_t rem = n - i;
    const Byte c = s[i];
    if (c == '"') {
        *q = {1, "\"", 1, false};
        return true;
    }
    if (c == '\'') {
        *q = {1, "'", 1, true};
        return true;
    }
    if (c == '`') {
        *q = {1, "`", 1, true};
        return true;
    }
    if (c == 0xC2 && rem >= 2 && s[i + 1] == 0xAB) {
        *q = {2, "\xC2\xBB", 2, false};
        return true;
    }
    if (c == 0xE2 && rem >= 3 && s[i + 1] == 0x80) {
        if (s[i + 2] == 0x9C || s[i + 2] == 0x9E) {
            *q = {3, "\xE2\x80\x9D", 3, false};
            return true;
        }
        if (s[i + 2] == 0x98) {
            *q = {3, "\xE2\x80\x99", 3, true};
            return true;
        }
    }
    return false;
}

// The typographic quotes that end a path or a token after its first byte.
bool unicodeQuoteAt(const Byte *s, std::size_t i, std::size_t n)
{
    const std::size_t rem = n - i;
    if (s[i] == 0xC2 && rem >= 2)
        return s[i + 1] == 0xAB || s[i + 1] == 0xBB;
    if (s[i] == 0xE2 && rem >= 3 && s[i + 1] == 0x80)
        return s[i + 2] == 0x9C || s[i + 2] == 0x9D || s[i + 2] == 0x9E || s[i + 2] == 0x98
               || s[i + 2] == 0x99;
    return false;
}

std::size_t nameMatch(const Byte *s, std::size_t i, std::size_t n)
{
    for (int k = 0; k < g_nameCount; ++k) {
        const NameSlot &name = g_names[k];
        if (n - i >= name.length && equalsIgnoreCase(s + i, name.bytes, name.length))
            return name.length;
    }
    return 0;
}

bool pathStartAt(const Byte *s, std::size_t i, std::size_t n)
{
    const std::size_t rem = n - i;
    const Byte *p = s + i;
    if (rem >= 3 && isAsciiLetter(p[0]) && p[1] == ':' && (p[2] == '/' || p[2] == '\\'))
        return true;
    if (rem >= 3 && p[0] == '\\' && p[1] == '\\' && !isSpace(p[2]))
        return true;
    if (rem >= 2 && p[0] == '~' && (p[1] == '/' || p[1] == '\\'))
        return true;
    static const char *const prefixes[] = {"file:",
                                           "/home/",
                                           "/Users/",
                                           "/root/",
                                           "/mnt/",
                                           "/media/",
                                           "/run/media/",
                                           "/var/home/",
                                           "/tmp/"};
    for (const char *prefix : prefixes) {
        if (startsWithIgnoreCase(p, rem, prefix))
            return true;
    }
    return false;
}

std::size_t pathEnd(const Byte *s, std::size_t i, std::size_t n)
{
    std::size_t j = i;
    for (; j < n; ++j) {
        const Byte c = s[j];
        if (c == '\n' || c == '\r' || c == '"' || c == '\'' || c == '*' || c == '<' || c == '>'
            || c == '?' || c == '|' || c == '`')
            break;
        if (j > i && unicodeQuoteAt(s, j, n))
            break;
        if ((c == ',' || c == ':' || c == ';') && j + 1 < n && s[j + 1] == ' ')
            break;
    }
    while (j - i > 3 && (s[j - 1] == '.' || s[j - 1] == ')'))
        --j;
    return j;
}

std::size_t tokenEnd(const Byte *s, std::size_t i, std::size_t n)
{
    std::size_t j = i;
    for (; j < n; ++j) {
        const Byte c = s[j];
        if (isSpace(c) || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`')
            break;
        if (j > i && unicodeQuoteAt(s, j, n))
            break;
    }
    while (j > i) {
        const Byte c = s[j - 1];
        if (c != '.' && c != '!' && c != ')' && c != ',' && c != ':' && c != ';' && c != '?'
            && c != ']' && c != '}')
            break;
        --j;
    }
    return j;
}

const char *classifyToken(const Byte *t, std::size_t len)
{
    if (len == 0)
        return nullptr;
    if (isAsciiLetter(t[0])) {
        std::size_t k = 1;
        while (k < len && (isWordByte(t[k]) || t[k] == '+' || t[k] == '-' || t[k] == '.'))
            ++k;
        if (len - k >= 3 && t[k] == ':' && t[k + 1] == '/' && t[k + 2] == '/')
            return "<url>";
    }
    if (startsWithIgnoreCase(t, len, "www."))
        return "<url>";
    if (len > 2) {
        for (std::size_t at = 1; at + 1 < len; ++at) {
            if (t[at] != '@' || !isWordByte(t[at - 1]))
                continue;
            for (std::size_t p = at + 2; p + 1 < len; ++p) {
                if (t[p] == '.' && isWordByte(t[p + 1]))
                    return "<email>";
            }
        }
        for (std::size_t k = 1; k + 1 < len; ++k) {
            if ((t[k] == '/' || t[k] == '\\') && isWordByte(t[k - 1]) && isWordByte(t[k + 1]))
                return "<path>";
        }
    }
    std::size_t dot = len;
    for (std::size_t k = len; k > 0; --k) {
        if (t[k - 1] == '.') {
            dot = k - 1;
            break;
        }
    }
    if (dot != len && dot > 0) {
        bool letter = false;
        for (std::size_t k = 0; k < dot && !letter; ++k)
            letter = isAsciiLetter(t[k]) || t[k] >= 0x80;
        const std::size_t extension = len - dot - 1;
        bool extensionOk = letter && extension >= 1 && extension <= 8 && isAsciiLetter(t[dot + 1]);
        for (std::size_t k = dot + 1; k < len && extensionOk; ++k)
            extensionOk = isWordByte(t[k]);
        if (extensionOk)
            return "<file>";
    }
    return nullptr;
}

} // namespace

ORVELLE_CRASH_CODE std::size_t
anonymizeText(const char *source, std::size_t sourceLength, char *destination, std::size_t capacity)
{
    if (!destination || capacity == 0)
        return 0;
    Output out{destination, capacity};
    const auto *s = reinterpret_cast<const Byte *>(source);
    std::size_t n = 0;
    while (s && n < sourceLength && s[n] != 0)
        ++n;

    std::size_t i = 0;
    while (i < n && !out.full) {
        const Byte c = s[i];

        Quote q;
        if (quoteAt(s, i, n, &q) && (!q.bounded || out.length == 0 || !isWordByte(out.last()))) {
            std::size_t j = i + q.openLength;
            bool found = false;
            for (; j < n && s[j] != '\n'; ++j) {
                if (n - j < q.closeLength || std::memcmp(s + j, q.closer, q.closeLength) != 0)
                    continue;
                const std::size_t after = j + q.closeLength;
                if (!q.bounded || after == n || !isWordByte(s[after])) {
                    found = true;
                    break;
                }
            }
            if (found) {
                out.put("<text>");
                i = j + q.closeLength;
                continue;
            }
            if (!q.bounded) {
                // An open quote without its closer hides the rest of the line.
                out.put("<text>");
                i = j;
                continue;
            }
        }

        const bool insideWord = out.length > 0
                                && (isWordByte(out.last()) || out.last() == '_' || out.last() == '-'
                                    || out.last() == '.');
        if (!insideWord && !isSpace(c)) {
            if (pathStartAt(s, i, n)) {
                out.put("<path>");
                const std::size_t end = pathEnd(s, i, n);
                i = end > i ? end : i + 1;
                continue;
            }
            if (const std::size_t m = nameMatch(s, i, n)) {
                out.put("<user>");
                i += m;
                continue;
            }
            const std::size_t end = tokenEnd(s, i, n);
            if (const char *placeholder = classifyToken(s + i, end - i)) {
                out.put(placeholder);
                i = end;
                continue;
            }
        }

        if (const std::size_t m = nameMatch(s, i, n)) {
            out.put("<user>");
            i += m;
            continue;
        }
        out.put(c);
        ++i;
    }

    const std::size_t length = crashprobe::utf8Prefix(destination, out.length);
    destination[length] = '\0';
    return length;
}

QString anonymize(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray buffer(3 * utf8.size() + 16, Qt::Uninitialized);
    const std::size_t length = anonymizeText(
        utf8.constData(), std::size_t(utf8.size()), buffer.data(), std::size_t(buffer.size()));
    return QString::fromUtf8(buffer.constData(), qsizetype(length));
}

void setAnonymizerNames(const QStringList &names)
{
    QStringList entries;
    for (const QString &raw : names) {
        const QString name = raw.trimmed();
        if (name.size() <= 2)
            continue;
        entries << name;
        if (name.contains(u'\\'))
            entries << QString(name).replace(u'\\', u'/');
        if (name.contains(u'/'))
            entries << QString(name).replace(u'/', u'\\');
    }
    entries.removeDuplicates();
    std::stable_sort(entries.begin(), entries.end(), [](const QString &a, const QString &b) {
        return a.size() > b.size();
    });
    int count = 0;
    for (const QString &entry : std::as_const(entries)) {
        if (count == kMaxNames)
            break;
        const QByteArray utf8 = entry.toUtf8();
        if (std::size_t(utf8.size()) >= kNameCapacity)
            continue;
        std::memcpy(g_names[count].bytes, utf8.constData(), std::size_t(utf8.size()));
        g_names[count].bytes[utf8.size()] = '\0';
        g_names[count].length = std::size_t(utf8.size());
        ++count;
    }
    g_nameCount = count;
}

void collectAnonymizerNames()
{
    QStringList names;
    for (const char *variable : {"USERNAME",
                                 "USER",
                                 "LOGNAME",
                                 "COMPUTERNAME",
                                 "HOSTNAME",
                                 "USERDOMAIN",
                                 "USERPROFILE",
                                 "HOME"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            names << value;
    }
    names << QSysInfo::machineHostName();
    const QString home = QDir::homePath();
    names << home << QDir::toNativeSeparators(home);
    names << home.section(u'/', -1, -1, QString::SectionSkipEmpty);
    setAnonymizerNames(names);
}

} // namespace crashreport
