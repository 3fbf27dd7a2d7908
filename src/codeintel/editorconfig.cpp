#include "codeintel/editorconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace editorconfig {

namespace {

constexpr int MaxLevels = 32;
constexpr qint64 MaxFileBytes = 65536;
const QString FileName = QStringLiteral(".editorconfig");

struct Section
{
    QString glob;
    QList<QPair<QString, QString>> properties;
};

struct ConfigFile
{
    QString dir;
    bool root = false;
    QList<Section> sections;
};

struct Range
{
    qint64 low = 0;
    qint64 high = 0;
};

// Index of the character that closes the bracket or brace at `open`, -1 when none does.
qsizetype closingOf(const QString &p, qsizetype open, QChar openChar, QChar closeChar)
{
    int depth = 0;
    for (qsizetype i = open; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (openChar == u'[' && c == u'/')
            return -1;
        if (c == openChar && (openChar != u'[' || i == open))
            ++depth;
        else if (c == closeChar && --depth == 0)
            return i;
    }
    return -1;
}

// The parts of a brace's content between its top-level commas.
QStringList splitAlternatives(const QString &content)
{
    QStringList parts;
    QString current;
    int depth = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content.at(i);
        if (c == u'\\' && i + 1 < content.size()) {
            current += c;
            current += content.at(++i);
            continue;
        }
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
        if (c == u',' && depth == 0) {
            parts.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    parts.append(current);
    return parts;
}

QString translate(const QString &p, QList<Range> &ranges)
{
    static const QRegularExpression numericRange(QStringLiteral("^([+-]?\\d+)\\.\\.([+-]?\\d+)$"));
    QString re;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == u'\\' && i + 1 < p.size()) {
            re += QRegularExpression::escape(QString(p.at(++i)));
        } else if (c == u'*') {
            if (i + 1 < p.size() && p.at(i + 1) == u'*') {
                // "a/**/b" also matches "a/b".
                if (re.endsWith(u'/') && i + 2 < p.size() && p.at(i + 2) == u'/') {
                    re += QStringLiteral("(?:.*/)?");
                    i += 2;
                } else {
                    re += QStringLiteral(".*");
                    ++i;
                }
            } else {
                re += QStringLiteral("[^/]*");
            }
        } else if (c == u'?') {
            re += QStringLiteral("[^/]");
        } else if (c == u'[') {
            const qsizetype close = closingOf(p, i, u'[', u']');
            if (close < 0) {
                re += QStringLiteral("\\[");
                continue;
            }
            QString cls = QStringLiteral("[");
            qsizetype k = i + 1;
            if (k < close && (p.at(k) == u'!' || p.at(k) == u'^')) {
                cls += u'^';
                ++k;
            }
            for (; k < close; ++k) {
                const QChar d = p.at(k);
                if (d == u'\\' && k + 1 < close)
                    cls += u'\\' + QString(p.at(++k));
                else if (d == u'-')
                    cls += d;
                else if (d == u'[' || d == u']' || d == u'^' || d == u'\\')
                    cls += u'\\' + QString(d);
                else
                    cls += d;
            }
            re += cls + u']';
            i = close;
        } else if (c == u'{') {
            const qsizetype close = closingOf(p, i, u'{', u'}');
            if (close < 0) {
                re += QStringLiteral("\\{");
                continue;
            }
            const QString content = p.mid(i + 1, close - i - 1);
            const QRegularExpressionMatch m = numericRange.match(content);
            if (m.hasMatch()) {
                const qint64 a = m.captured(1).toLongLong();
                const qint64 b = m.captured(2).toLongLong();
                ranges.append({qMin(a, b), qMax(a, b)});
                re += QStringLiteral("([+-]?\\d+)");
            } else {
                const QStringList alternatives = splitAlternatives(content);
                if (alternatives.size() < 2) {
                    re += QStringLiteral("\\{") + translate(content, ranges)
                          + QStringLiteral("\\}");
                } else {
                    QStringList parts;
                    for (const QString &alternative : alternatives)
                        parts.append(translate(alternative, ranges));
                    re += QStringLiteral("(?:") + parts.join(u'|') + u')';
                }
            }
            i = close;
        } else {
            re += QRegularExpression::escape(QString(c));
        }
    }
    return re;
}

bool readConfig(const QString &dir, ConfigFile *out)
{
    const QString path = QDir(dir).filePath(FileName);
    const QFileInfo info(path);
    // Only regular files: a pipe or a device named like this must never block a lookup.
    if (!info.isFile() || info.size() > MaxFileBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes)
        return false;

    out->dir = dir;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    Section *current = nullptr;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.lastIndexOf(u']');
            if (close <= 0)
                continue;
            out->sections.append({line.mid(1, close - 1), {}});
            current = &out->sections.last();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (!current) {
            if (key == QLatin1String("root"))
                out->root = value.toLower() == QLatin1String("true");
            continue;
        }
        current->properties.append({key, value.toLower()});
    }
    return true;
}

int positiveInt(const QString &value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

} // namespace

bool Settings::isEmpty() const
{
    return !indentStyleGiven && indentSize < 1 && tabWidth < 1 && endOfLine.isEmpty()
           && charset.isEmpty() && !trimTrailingGiven && !finalNewlineGiven;
}

bool globMatches(const QString &glob, const QString &configDir, const QString &filePath)
{
    QString pattern = glob;
    QString prefix = QRegularExpression::escape(QDir::cleanPath(configDir));
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    if (!pattern.contains(u'/'))
        prefix += QStringLiteral("(?:.*/)?");
    else if (pattern.startsWith(u'/'))
        pattern.remove(0, 1);
    QList<Range> ranges;
    const QRegularExpression re(QStringLiteral("\\A") + prefix + translate(pattern, ranges)
                                + QStringLiteral("\\z"));
    if (!re.isValid())
        return false;
    const QRegularExpressionMatch m = re.match(filePath);
    if (!m.hasMatch())
        return false;
    for (int k = 0; k < ranges.size(); ++k) {
        const QString captured = m.captured(k + 1);
        if (captured.isEmpty())
            continue;
        const qint64 n = captured.toLongLong();
        if (n < ranges.at(k).low || n > ranges.at(k).high)
            return false;
    }
    return true;
}

Settings lookup(const QString &filePath)
{
    Settings result;
    if (filePath.isEmpty())
        return result;
    const QString path = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());

    QList<ConfigFile> files;
    QDir dir = QFileInfo(path).absoluteDir();
    for (int level = 0; level < MaxLevels; ++level) {
        ConfigFile config;
        if (readConfig(dir.absolutePath(), &config)) {
            const bool root = config.root;
            files.prepend(std::move(config));
            if (root)
                break;
        }
        if (!dir.cdUp())
            break;
    }

    QHash<QString, QString> values;
    for (const ConfigFile &config : files) {
        for (const Section &section : config.sections) {
            if (!globMatches(section.glob, config.dir, path))
                continue;
            for (const auto &[key, value] : section.properties) {
                if (value == QLatin1String("unset"))
                    values.remove(key);
                else
                    values.insert(key, value);
            }
        }
    }

    const QString style = values.value(QStringLiteral("indent_style"));
    if (style == QLatin1String("tab") || style == QLatin1String("space")) {
        result.indentStyleGiven = true;
        result.indentStyleTab = style == QLatin1String("tab");
    }
    result.tabWidth = positiveInt(values.value(QStringLiteral("tab_width")));
    const QString size = values.value(QStringLiteral("indent_size"));
    result.indentSize = size == QLatin1String("tab") ? result.tabWidth : positiveInt(size);
    result.endOfLine = values.value(QStringLiteral("end_of_line"));
    result.charset = values.value(QStringLiteral("charset"));
    const auto flag = [&values](const char *key, bool *value, bool *given) {
        const QString v = values.value(QLatin1String(key));
        if (v == QLatin1String("true") || v == QLatin1String("false")) {
            *given = true;
            *value = v == QLatin1String("true");
        }
    };
    flag("trim_trailing_whitespace", &result.trimTrailing, &result.trimTrailingGiven);
    flag("insert_final_newline", &result.finalNewline, &result.finalNewlineGiven);
    return result;
}

QString cleanupText(const QString &text, bool trim, bool finalNewline, const QString &eol)
{
    QString out;
    if (trim) {
        out.reserve(text.size());
        const auto isBlank = [](QChar c) {
            return c == u' ' || c == u'\t';
        };
        qsizetype start = 0;
        while (start <= text.size()) {
            const qsizetype lf = text.indexOf(u'\n', start);
            const qsizetype stop = lf < 0 ? text.size() : lf;
            qsizetype end = stop;
            const bool cr = lf >= 0 && end > start && text.at(end - 1) == u'\r';
            if (cr)
                --end;
            qsizetype kept = end;
            while (kept > start && isBlank(text.at(kept - 1)))
                --kept;
            out += QStringView(text).mid(start, kept - start);
            if (lf < 0)
                break;
            out += cr ? QStringView(u"\r\n") : QStringView(u"\n");
            start = lf + 1;
        }
    } else {
        out = text;
    }
    if (finalNewline && !out.isEmpty() && !out.endsWith(u'\n') && !out.endsWith(u'\r'))
        out += eol.isEmpty() ? QStringLiteral("\n") : eol;
    return out;
}

} // namespace editorconfig
