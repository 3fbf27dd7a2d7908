#include "app/text/formatter/formatter.h"

#include "app/text/formatter/jsonformatter.h"
#include "app/text/formatter/xmlformatter.h"

#include <QSet>
#include <QStringList>

#include <atomic>

namespace formatter {

namespace {

std::atomic<SqlLayout> g_sqlLayout{nullptr};

struct Line
{
    int start = 0;
    QString content;
    QString terminator;
};

// The text cut at "\r\n", "\n" and "\r", each line with its own terminator.
QList<Line> splitLines(const QString &text)
{
    QList<Line> lines;
    const int n = int(text.size());
    int start = 0;
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r') {
            ++i;
            continue;
        }
        const int termLength = (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
        lines.append({start, text.mid(start, i - start), text.mid(i, termLength)});
        i += termLength;
        start = i;
    }
    if (start < n)
        lines.append({start, text.mid(start), QString()});
    return lines;
}

int firstMeaningful(const QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isSpace() && c != QChar(0xFEFF))
            return i;
    }
    return -1;
}

Options compactDefaults()
{
    Options options;
    options.mode = Mode::Compact;
    return options;
}

} // namespace

LineColumn lineColumnAt(const QString &text, int offset)
{
    LineColumn place;
    const int end = qMin(offset, int(text.size()));
    for (int i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n') {
            ++place.line;
            place.column = 1;
        } else if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                continue;
            ++place.line;
            place.column = 1;
        } else {
            ++place.column;
        }
    }
    return place;
}

Result errorAt(const QString &text, int code, int offset, const QString &detail)
{
    Result result;
    result.error = code;
    result.offset = offset;
    const LineColumn place = lineColumnAt(text, offset);
    result.line = place.line;
    result.column = place.column;
    result.detail = detail;
    return result;
}

bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

bool endsWithLineBreak(const QString &text)
{
    return !text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r');
}

Format formatForSuffix(const QString &suffix)
{
    const QString key = suffix.toLower();
    if (key == QLatin1String("json") || key == QLatin1String("ipynb")
        || key == QLatin1String("geojson") || key == QLatin1String("webmanifest"))
        return Json;
    if (key == QLatin1String("jsonl") || key == QLatin1String("ndjson")
        || key == QLatin1String("ldjson"))
        return JsonLines;
    if (key == QLatin1String("jsonc"))
        return Jsonc;
    static const QSet<QString> xml = {
        QStringLiteral("xml"),    QStringLiteral("xsd"),     QStringLiteral("xsl"),
        QStringLiteral("xslt"),   QStringLiteral("svg"),     QStringLiteral("plist"),
        QStringLiteral("csproj"), QStringLiteral("vcxproj"), QStringLiteral("xaml"),
        QStringLiteral("resx"),   QStringLiteral("props"),   QStringLiteral("targets"),
        QStringLiteral("nuspec"), QStringLiteral("wsdl"),    QStringLiteral("xhtml"),
        QStringLiteral("fsproj"), QStringLiteral("vbproj"),  QStringLiteral("kml"),
        QStringLiteral("gpx"),    QStringLiteral("rss"),     QStringLiteral("atom"),
    };
    if (xml.contains(key))
        return Xml;
    if (key == QLatin1String("sql"))
        return Sql;
    return None;
}

bool canFormat(const QString &suffix)
{
    return formatForSuffix(suffix) != None;
}

bool isJsonOrXml(int kind)
{
    return unsigned(kind - 1) <= 3u;
}

bool hasChecker(Format format)
{
    return isJsonOrXml(format);
}

Format detect(const QString &text)
{
    const int at = firstMeaningful(text);
    if (at < 0)
        return None;
    const QChar c = text.at(at);
    if (c == u'{' || c == u'[')
        return Json;
    if (c == u'<')
        return Xml;
    return None;
}

QString formatName(int format)
{
    switch (format) {
    case Json:
        return QStringLiteral("json");
    case JsonLines:
        return QStringLiteral("jsonl");
    case Jsonc:
        return QStringLiteral("jsonc");
    case Xml:
        return QStringLiteral("xml");
    case Sql:
        return QStringLiteral("sql");
    default:
        return QString();
    }
}

void setSqlLayout(SqlLayout layout)
{
    g_sqlLayout.store(layout);
}

bool hasSqlLayout()
{
    return g_sqlLayout.load() != nullptr;
}

bool looksLikeJsonLines(const QString &text)
{
    int nonBlank = 0;
    bool firstAccepted = false;
    int start = 0;
    const int n = int(text.size());
    for (int i = 0; i <= n; ++i) {
        if (i < n && text.at(i) != u'\n' && text.at(i) != u'\r')
            continue;
        const QString piece = text.mid(start, i - start);
        start = i + 1;
        if (isBlank(piece))
            continue;
        if (++nonBlank == 1) {
            JsonFormatter json(piece, false, compactDefaults());
            firstAccepted = json.run().error == NoError;
            if (!firstAccepted)
                return false;
        }
        if (nonBlank >= 2)
            return true;
    }
    return false;
}

Result formatJsonLines(const QString &text, const Options &options, bool checkOnly)
{
    Options compact = options;
    compact.mode = Mode::Compact;
    QString out;
    bool any = false;
    for (const Line &line : splitLines(text)) {
        if (isBlank(line.content)) {
            if (!checkOnly)
                out += line.terminator;
            continue;
        }
        any = true;
        JsonFormatter json(line.content, false, compact);
        const Result r = json.run();
        if (r.error != NoError) {
            Result moved = errorAt(text, r.error, line.start + r.offset, r.detail);
            moved.message = r.message;
            return moved;
        }
        if (!checkOnly) {
            out += *r.text;
            out += line.terminator;
        }
    }
    if (!any)
        return errorAt(text, Empty, 0);
    Result result;
    if (!checkOnly)
        result.text = out;
    return result;
}

bool sameCompactForm(Format format, const QString &a, const QString &b)
{
    if (format == Xml) {
        XmlFormatter first(a, compactDefaults());
        XmlFormatter second(b, compactDefaults());
        const std::optional<QString> x = first.run();
        const std::optional<QString> y = second.run();
        return x && y && *x == *y;
    }
    const bool comments = format == Jsonc;
    JsonFormatter first(a, comments, compactDefaults());
    JsonFormatter second(b, comments, compactDefaults());
    const Result x = first.run();
    const Result y = second.run();
    return x.error == NoError && y.error == NoError && x.text == y.text;
}

namespace {

Result formatXml(const QString &text, const Options &options)
{
    Result checked = checkXml(text);
    if (checked.error != NoError)
        return checked;
    XmlFormatter xml(text, options);
    const std::optional<QString> out = xml.run();
    if (xml.tooDeepAt() != -1)
        return errorAt(text, TooDeep, xml.tooDeepAt());
    Result result;
    result.text = (out && sameCompactForm(Xml, text, *out)) ? *out : text;
    return result;
}

} // namespace

Result format(Format format, const QString &text, const Options &options)
{
    Result result;
    switch (format) {
    case None:
        result = errorAt(text, Empty, 0);
        break;
    case Json:
    case Jsonc: {
        JsonFormatter json(text, format == Jsonc, options);
        result = json.run();
        if (result.error == TrailingContent && format == Json && looksLikeJsonLines(text)) {
            result = formatJsonLines(text, options, false);
            result.usedFormat = JsonLines;
        } else if (result.error == NoError && !sameCompactForm(format, text, *result.text)) {
            result.text = text;
        }
        break;
    }
    case JsonLines:
        result = formatJsonLines(text, options, false);
        break;
    case Xml:
        result = formatXml(text, options);
        break;
    case Sql: {
        const SqlLayout layout = g_sqlLayout.load();
        result.text = layout ? layout(text) : text;
        break;
    }
    default:
        break;
    }
    if (result.usedFormat == None)
        result.usedFormat = format;
    return result;
}

Result check(Format format, const QString &text)
{
    Result result;
    switch (format) {
    case Json:
    case Jsonc: {
        JsonFormatter json(text, format == Jsonc, compactDefaults());
        result = json.run();
        result.text.reset();
        if (result.error == TrailingContent && format == Json && looksLikeJsonLines(text)) {
            result = formatJsonLines(text, Options(), true);
            result.usedFormat = JsonLines;
        }
        break;
    }
    case JsonLines:
        result = formatJsonLines(text, Options(), true);
        break;
    case Xml:
        result = checkXml(text);
        break;
    default:
        break;
    }
    result.text.reset();
    if (result.usedFormat == None)
        result.usedFormat = format;
    return result;
}

std::optional<QString> autoFormat(const QString &text)
{
    const Format kind = detect(text);
    if (kind == None)
        return std::nullopt;
    Options options;
    options.newline = QStringLiteral("\n");
    const Result result = format(kind, text, options);
    if (result.error != NoError || !result.text)
        return std::nullopt;
    return result.text;
}

int mapPosition(const QString &input, int position, const QString &formatted)
{
    const int limit = qBound(0, position, int(input.size()));
    int count = 0;
    for (int i = 0; i < limit; ++i) {
        if (!input.at(i).isSpace())
            ++count;
    }
    int j = 0;
    const int n = int(formatted.size());
    while (j < n && count > 0) {
        if (!formatted.at(j).isSpace())
            --count;
        ++j;
    }
    if (position >= input.size() || input.at(qMax(0, position)).isSpace())
        return j;
    while (j < n && formatted.at(j).isSpace())
        ++j;
    return j;
}

Result jsonLinesToArray(const QString &text, const Options &options)
{
    Result checked = formatJsonLines(text, Options(), true);
    if (checked.error != NoError) {
        checked.usedFormat = JsonLines;
        return checked;
    }
    Options compact;
    compact.mode = Mode::Compact;
    const Result lines = formatJsonLines(text, compact, false);
    QStringList parts;
    for (const QString &piece : lines.text.value_or(QString()).split(u'\n')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    QString array = u'[' + parts.join(u',') + u']';
    if (endsWithLineBreak(text))
        array += u'\n';
    JsonFormatter json(array, false, options);
    Result result = json.run();
    result.usedFormat = Json;
    return result;
}

Result jsonToLines(const QString &text, const Options &options)
{
    JsonFormatter json(text, false, compactDefaults());
    Result compact = json.run();
    if (compact.error != NoError) {
        compact.usedFormat = Json;
        return compact;
    }
    QString value = *compact.text;
    int skip = 0;
    while (skip < value.size() && value.at(skip) == QChar(0xFEFF))
        ++skip;
    value = value.mid(skip);
    const QString lineBreak = options.newline.isEmpty() ? QStringLiteral("\n") : options.newline;
    QString out;
    if (value.startsWith(u'[')) {
        QStringList elements;
        int depth = 0;
        int elementStart = 1;
        for (int i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            if (c == u'"') {
                for (++i; i < value.size() && value.at(i) != u'"'; ++i) {
                    if (value.at(i) == u'\\')
                        ++i;
                }
                continue;
            }
            if (c == u'{' || c == u'[') {
                ++depth;
            } else if (c == u'}' || c == u']') {
                if (depth == 1 && c == u']') {
                    const QString last = value.mid(elementStart, i - elementStart);
                    if (!last.isEmpty())
                        elements.append(last);
                    break;
                }
                --depth;
            } else if (c == u',' && depth == 1) {
                elements.append(value.mid(elementStart, i - elementStart));
                elementStart = i + 1;
            }
        }
        out = elements.join(lineBreak);
        if (!elements.isEmpty() && endsWithLineBreak(text))
            out += lineBreak;
    } else {
        out = value;
        if (endsWithLineBreak(text))
            out += lineBreak;
    }
    Result result;
    result.text = out;
    result.usedFormat = JsonLines;
    return result;
}

} // namespace formatter
