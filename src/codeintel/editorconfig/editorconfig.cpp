#include "codeintel/editorconfig/editorconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace editorconfig {

namespace {

constexpr int kMaxFolders = 32;
constexpr qint64 kMaxFileBytes = 65536;
constexpr int kMaxBraceDepth = 8;
const QString kFileName = QStringLiteral(".editorconfig");

QString escaped(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_')
        return QString(c);
    return QString(u'\\') + c;
}

// The index of the brace that closes the one at `open`, or -1.
qsizetype matchingBrace(const QString &glob, qsizetype open)
{
    int level = 0;
    for (qsizetype i = open; i < glob.size(); ++i) {
        const QChar c = glob.at(i);
        if (c == u'\\') {
            ++i;
        } else if (c == u'{') {
            ++level;
        } else if (c == u'}' && --level == 0) {
            return i;
        }
    }
    return -1;
}

int sizeValue(const QString &value)
{
    bool ok = false;
    const int n = value.toInt(&ok, 10);
    return ok && n >= 1 && n <= 32 ? n : 0;
}

} // namespace

bool Settings::isEmpty() const
{
    return !hasIndentStyle && indentSize == 0 && tabWidth == 0 && endOfLine.isEmpty()
           && charset.isEmpty() && !trimTrailingWhitespace && !insertFinalNewline;
}

QStringList splitAlternatives(const QString &inner)
{
    QStringList parts;
    QString current;
    int level = 0;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner.at(i);
        if (c == u'\\') {
            current += c;
            if (i + 1 < inner.size())
                current += inner.at(++i);
            continue;
        }
        if (c == u'{')
            ++level;
        else if (c == u'}')
            --level;
        if (c == u',' && level == 0) {
            parts.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    parts.append(current);
    return parts;
}

QString globToRegex(const QString &glob, QList<QPair<qint64, qint64>> &ranges, int depth)
{
    static const QRegularExpression numericRange(QStringLiteral(R"(^([+-]?\d+)\.\.([+-]?\d+)$)"));
    QString re;
    const qsizetype n = glob.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = glob.at(i);
        if (c == u'\\') {
            re += i + 1 < n ? escaped(glob.at(++i)) : QStringLiteral("\\\\");
        } else if (c == u'*') {
            if (i + 1 < n && glob.at(i + 1) == u'*') {
                re += QStringLiteral(".*");
                ++i;
            } else {
                re += QStringLiteral("[^/]*");
            }
        } else if (c == u'?') {
            re += QStringLiteral("[^/]");
        } else if (c == u'[') {
            const qsizetype close = glob.indexOf(u']', i + 1);
            const QString inner = close < 0 ? QString() : glob.mid(i + 1, close - i - 1);
            if (close < 0 || inner.isEmpty() || inner.contains(u'/')) {
                re += QStringLiteral("\\[");
                continue;
            }
            QString body = inner;
            const bool negated = body.startsWith(u'!');
            if (negated)
                body.remove(0, 1);
            body.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
            body.replace(QStringLiteral("^"), QStringLiteral("\\^"));
            body.replace(QStringLiteral("["), QStringLiteral("\\["));
            re += (negated ? QStringLiteral("[^") : QStringLiteral("[")) + body + u']';
            i = close;
        } else if (c == u'{' && depth < kMaxBraceDepth) {
            const qsizetype close = matchingBrace(glob, i);
            if (close < 0) {
                re += QStringLiteral("\\{");
                continue;
            }
            const QString inner = glob.mid(i + 1, close - i - 1);
            const QRegularExpressionMatch m = numericRange.match(inner);
            if (m.hasMatch()) {
                const qint64 a = m.captured(1).toLongLong();
                const qint64 b = m.captured(2).toLongLong();
                ranges.append({qMin(a, b), qMax(a, b)});
                re += QStringLiteral(R"(([+-]?\d+))");
            } else {
                const QStringList alternatives = splitAlternatives(inner);
                if (alternatives.size() >= 2) {
                    QStringList parts;
                    for (const QString &alternative : alternatives)
                        parts.append(globToRegex(alternative, ranges, depth + 1));
                    re += QStringLiteral("(?:") + parts.join(u'|') + u')';
                } else {
                    // A group without a comma stands for its braces.
                    re += QStringLiteral("\\{") + globToRegex(inner, ranges, depth + 1)
                          + QStringLiteral("\\}");
                }
            }
            i = close;
        } else {
            re += escaped(c);
        }
    }
    return re;
}

bool globMatches(const QString &glob, const QString &relativePath)
{
    bool hasSlash = false;
    bool inBracket = false;
    for (const QChar c : glob) {
        if (c == u'[')
            inBracket = true;
        else if (c == u']')
            inBracket = false;
        else if (c == u'/' && !inBracket)
            hasSlash = true;
    }
    const QString pattern = glob.startsWith(u'/') ? glob.mid(1) : glob;
    QList<QPair<qint64, qint64>> ranges;
    QString re = globToRegex(pattern, ranges, 0);
    if (!hasSlash)
        re.prepend(QStringLiteral("(?:.*/)?"));
    const QRegularExpression expression(QRegularExpression::anchoredPattern(re));
    if (!expression.isValid())
        return false;
    const QRegularExpressionMatch m = expression.match(relativePath);
    if (!m.hasMatch())
        return false;
    for (int k = 0; k < ranges.size(); ++k) {
        bool ok = false;
        const qint64 value = m.captured(k + 1).toLongLong(&ok, 10);
        if (!ok || value < ranges.at(k).first || value > ranges.at(k).second)
            return false;
    }
    return true;
}

File parseFile(const QByteArray &bytes)
{
    File file;
    QString text = QString::fromUtf8(bytes.left(kMaxFileBytes));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section *section = nullptr;
    for (const QString &raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            file.sections.append({line.mid(1, line.size() - 2), {}});
            section = &file.sections.last();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed().toLower();
        if (section)
            section->properties.append({key, value});
        else if (key == QLatin1String("root"))
            file.root = value == QLatin1String("true");
    }
    return file;
}

void applySection(QHash<QString, QString> &properties, const Section &section)
{
    for (const auto &[key, value] : section.properties) {
        if (value == QLatin1String("unset"))
            properties.remove(key);
        else
            properties.insert(key, value);
    }
}

Settings resolve(const QList<File> &files, const QStringList &relativePaths)
{
    QHash<QString, QString> map;
    for (qsizetype f = 0; f < files.size() && f < relativePaths.size(); ++f) {
        for (const Section &section : files.at(f).sections) {
            if (globMatches(section.glob, relativePaths.at(f)))
                applySection(map, section);
        }
    }

    Settings s;
    const QString style = map.value(QStringLiteral("indent_style"));
    if (style == QLatin1String("tab") || style == QLatin1String("space")) {
        s.hasIndentStyle = true;
        s.useTabs = style == QLatin1String("tab");
    }
    s.tabWidth = sizeValue(map.value(QStringLiteral("tab_width")));
    const QString size = map.value(QStringLiteral("indent_size"));
    s.indentSize = size == QLatin1String("tab") ? s.tabWidth : sizeValue(size);
    if (s.indentSize == 0 && s.hasIndentStyle && s.useTabs)
        s.indentSize = s.tabWidth;
    if (s.tabWidth == 0)
        s.tabWidth = s.indentSize;

    static const QStringList endings
        = {QStringLiteral("lf"), QStringLiteral("crlf"), QStringLiteral("cr")};
    static const QStringList charsets = {QStringLiteral("utf-8"),
                                         QStringLiteral("utf-8-bom"),
                                         QStringLiteral("latin1"),
                                         QStringLiteral("utf-16le"),
                                         QStringLiteral("utf-16be")};
    const QString eol = map.value(QStringLiteral("end_of_line"));
    if (endings.contains(eol))
        s.endOfLine = eol;
    const QString charset = map.value(QStringLiteral("charset"));
    if (charsets.contains(charset))
        s.charset = charset;
    const auto flag = [&map](const char *key) -> std::optional<bool> {
        const QString v = map.value(QLatin1String(key));
        if (v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("false"))
            return false;
        return std::nullopt;
    };
    s.trimTrailingWhitespace = flag("trim_trailing_whitespace");
    s.insertFinalNewline = flag("insert_final_newline");
    return s;
}

Settings lookup(const QString &filePath)
{
    if (filePath.isEmpty())
        return {};
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    QList<File> files;
    QStringList relativePaths;
    // Climbed by path text, so that folders that do not exist yet still lead up to those that do.
    QString folder = QDir::cleanPath(QFileInfo(absolute).absolutePath());
    for (int level = 0; level < kMaxFolders; ++level) {
        const QDir dir(folder);
        const QString candidate = dir.filePath(kFileName);
        const QFileInfo info(candidate);
        QFile config(candidate);
        // Only a regular file: a pipe or device of that name must never block a lookup.
        if (info.isFile() && info.size() <= kMaxFileBytes && config.open(QIODevice::ReadOnly)) {
            const File parsed = parseFile(config.read(kMaxFileBytes));
            files.prepend(parsed);
            relativePaths.prepend(QDir::fromNativeSeparators(dir.relativeFilePath(absolute)));
            if (parsed.root)
                break;
        }
        const QString parent = QDir::cleanPath(folder + QStringLiteral("/.."));
        if (parent == folder || parent.isEmpty() || parent.endsWith(QLatin1String("/..")))
            break;
        folder = parent;
    }
    return resolve(files, relativePaths);
}

} // namespace editorconfig
