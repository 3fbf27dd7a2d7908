#include "documents/textconvert/textconvert.h"

#include "documents/textconvert/formatterui.h"
#include "documents/textconvert/htmlent.h"
#include "documents/textconvert/jsonvalue.h"
#include "editors/markdown/services/mdtable.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace textconvert {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("textconvertui", text);
}

struct KindInfo
{
    const char *title; // literal when translate is false
    bool translate;
    Format reads;
    Format writes;
};

const KindInfo kKinds[] = {
    {QT_TRANSLATE_NOOP("textconvertui", "JSON Lines (NDJSON) → array JSON"),
     true,
     Format::JsonLines,
     Format::Json},
    {QT_TRANSLATE_NOOP("textconvertui", "JSON → JSON Lines (NDJSON)"),
     true,
     Format::Json,
     Format::JsonLines},
    {"JSON → YAML", false, Format::Json, Format::Yaml},
    {"JSON → XML", false, Format::Json, Format::Xml},
    {"JSON → CSV", false, Format::Json, Format::Csv},
    {QT_TRANSLATE_NOOP("textconvertui", "JSON → tabela Markdown"),
     true,
     Format::Json,
     Format::MarkdownTable},
    {QT_TRANSLATE_NOOP("textconvertui", "JSON → parâmetros de URL (a=1&b=2)"),
     true,
     Format::Json,
     Format::Query},
    {"YAML → JSON", false, Format::Yaml, Format::Json},
    {"XML → JSON", false, Format::Xml, Format::Json},
    {QT_TRANSLATE_NOOP("textconvertui", "CSV → tabela Markdown"),
     true,
     Format::Csv,
     Format::MarkdownTable},
    {"CSV → JSON", false, Format::Csv, Format::Json},
    {QT_TRANSLATE_NOOP("textconvertui", "CSV → INSERT de SQL"), true, Format::Csv, Format::Sql},
    {QT_TRANSLATE_NOOP("textconvertui", "Tabela Markdown → CSV"),
     true,
     Format::MarkdownTable,
     Format::Csv},
    {QT_TRANSLATE_NOOP("textconvertui", "Tabela Markdown → JSON"),
     true,
     Format::MarkdownTable,
     Format::Json},
    {"HTML → Markdown", false, Format::Html, Format::Markdown},
    {"Markdown → HTML", false, Format::Text, Format::Html},
    {QT_TRANSLATE_NOOP("textconvertui", "Parâmetros de URL (a=1&b=2) → JSON"),
     true,
     Format::Query,
     Format::Json},
    {QT_TRANSLATE_NOOP("textconvertui", "Codificar em Base64"), true, Format::Text, Format::Base64},
    {QT_TRANSLATE_NOOP("textconvertui", "Decodificar Base64"), true, Format::Base64, Format::Text},
    {QT_TRANSLATE_NOOP("textconvertui", "Codificar para URL (espaço → %20)"),
     true,
     Format::Text,
     Format::UrlEncoded},
    {QT_TRANSLATE_NOOP("textconvertui", "Decodificar URL (%20 → espaço)"),
     true,
     Format::UrlEncoded,
     Format::Text},
    {QT_TRANSLATE_NOOP("textconvertui", "Escapar HTML (< → &lt;)"),
     true,
     Format::Text,
     Format::Text},
    {QT_TRANSLATE_NOOP("textconvertui", "Decodificar entidades HTML (&lt; → <)"),
     true,
     Format::Text,
     Format::Text},
    {QT_TRANSLATE_NOOP("textconvertui", "Texto → string JSON (\"…\\n…\")"),
     true,
     Format::Text,
     Format::JsonString},
    {QT_TRANSLATE_NOOP("textconvertui", "String JSON (\"…\\n…\") → texto"),
     true,
     Format::JsonString,
     Format::Text},
    {QT_TRANSLATE_NOOP("textconvertui", "Timestamp Unix → data ISO 8601"),
     true,
     Format::UnixTimestamp,
     Format::IsoDate},
    {QT_TRANSLATE_NOOP("textconvertui", "Data ISO 8601 → timestamp Unix"),
     true,
     Format::IsoDate,
     Format::UnixTimestamp},
    {nullptr, false, Format::Json, Format::Json},
    {nullptr, false, Format::Json, Format::Json},
    {nullptr, false, Format::Json, Format::Json},
    {nullptr, false, Format::Json, Format::Json},
};
constexpr int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));

bool validKind(int kind)
{
    return kind >= 0 && kind < kKindCount;
}

bool isBlankText(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Every non-blank line, trimmed, passes; at least one such line.
template<typename Test>
bool allLines(const QString &text, Test test)
{
    bool any = false;
    for (const QString &raw : splitLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (!test(line))
            return false;
        any = true;
    }
    return any;
}

Result runDates(int kind, const QString &text, const Options &options, Result result)
{
    QStringList out;
    bool assumedUtc = false;
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty()) {
            out.append(lines.at(i));
            continue;
        }
        QString converted;
        const bool ok = kind == EpochToIso ? epochToIso(line, &converted)
                                           : isoToEpoch(line, &converted, &assumedUtc);
        if (!ok) {
            result.problem = kind == EpochToIso ? Problem::BadTimestamp : Problem::BadIsoDate;
            result.line = i + 1;
            result.detail = line;
            result.count = 0;
            return result;
        }
        out.append(converted);
        ++result.count;
    }
    result.output = out.join(options.newline);
    if (assumedUtc)
        result.notes.append(Note::AssumedUtc);
    return result;
}

int nonBlankLines(const QString &text)
{
    int count = 0;
    for (const QString &line : splitLines(text)) {
        if (!line.trimmed().isEmpty())
            ++count;
    }
    return count;
}

} // namespace

// ---- catalogue

QList<int> allKinds()
{
    QList<int> kinds;
    for (int kind = 0; kind < kKindCount; ++kind)
        kinds.append(kind);
    return kinds;
}

QString styleName(int kind)
{
    switch (kind) {
    case KeysToCamelCase:
        return QStringLiteral("camelCase");
    case KeysToPascalCase:
        return QStringLiteral("PascalCase");
    case KeysToSnakeCase:
        return QStringLiteral("snake_case");
    case KeysToKebabCase:
        return QStringLiteral("kebab-case");
    default:
        return QString();
    }
}

QString title(int kind)
{
    if (!validKind(kind))
        return QString();
    if (isNameStyle(kind))
        return tr("Nomes dos campos → %1").arg(styleName(kind));
    const KindInfo &info = kKinds[kind];
    return info.translate ? tr(info.title) : QString::fromUtf8(info.title);
}

bool isNameStyle(int kind)
{
    return kind >= KeysToCamelCase && kind <= KeysToKebabCase;
}

int nameStyleOf(int kind)
{
    return isNameStyle(kind) ? kind - KeysToCamelCase : 0;
}

Format inputFormat(int kind)
{
    return validKind(kind) ? kKinds[kind].reads : Format::Text;
}

Format outputFormatOf(int kind)
{
    return validKind(kind) ? kKinds[kind].writes : Format::Text;
}

QList<MenuGroup> menuGroups()
{
    return {
        {QStringLiteral("JSON"), {2, 3, 4, 5, 6, 1, 0, 27, 28, 29, 30}, {5, 7}},
        {tr("CSV e tabelas"), {9, 10, 11, 12, 13}, {3}},
        {tr("YAML, XML e HTML"), {7, 8, 14, 15}, {2}},
        {tr("Codificar e decodificar"), {17, 18, 19, 20, 16, 21, 22, 23, 24}, {2, 5, 7}},
        {tr("Data e hora"), {25, 26}, {}},
    };
}

QString keysMenuTitle()
{
    return tr("Nomes dos campos");
}

QString formatName(int format)
{
    switch (Format(format)) {
    case Format::Text:
        return tr("texto");
    case Format::Json:
        return QStringLiteral("JSON");
    case Format::JsonLines:
        return QStringLiteral("JSON Lines");
    case Format::JsonString:
        return tr("string JSON");
    case Format::Yaml:
        return QStringLiteral("YAML");
    case Format::Xml:
        return QStringLiteral("XML");
    case Format::Html:
        return QStringLiteral("HTML");
    case Format::Csv:
        return QStringLiteral("CSV");
    case Format::MarkdownTable:
        return tr("tabela Markdown");
    case Format::Query:
        return tr("parâmetros de URL");
    case Format::Base64:
        return QStringLiteral("Base64");
    case Format::UrlEncoded:
        return tr("texto codificado para URL");
    case Format::UnixTimestamp:
        return tr("timestamp Unix");
    case Format::IsoDate:
        return tr("data ISO 8601");
    case Format::Markdown:
        return QStringLiteral("Markdown");
    case Format::Sql:
        return QStringLiteral("SQL");
    }
    return QString();
}

QString suffixFor(int format)
{
    switch (Format(format)) {
    case Format::Json:
        return QStringLiteral("json");
    case Format::JsonLines:
        return QStringLiteral("jsonl");
    case Format::Yaml:
        return QStringLiteral("yaml");
    case Format::Xml:
        return QStringLiteral("xml");
    case Format::Html:
        return QStringLiteral("html");
    case Format::Csv:
        return QStringLiteral("csv");
    case Format::MarkdownTable:
    case Format::Markdown:
        return QStringLiteral("md");
    case Format::Sql:
        return QStringLiteral("sql");
    default:
        return QString();
    }
}

QString problemText(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return QString();
    case Problem::Empty:
        return tr("Não há texto para converter.");
    case Problem::Syntax:
        return tr("O texto tem um erro de sintaxe.");
    case Problem::TooDeep:
        return tr("O texto tem aninhamento demais para converter.");
    case Problem::NotJson:
        return tr("O texto não é um JSON válido.");
    case Problem::NotJsonLines:
        return tr("O texto não é JSON Lines: cada linha precisa ser um JSON completo.");
    case Problem::AlreadyJsonLines:
        return tr("O texto já é JSON Lines (um JSON por linha).");
    case Problem::NotYaml:
        return tr("O texto não parece YAML (chave: valor, ou uma lista com -).");
    case Problem::AlreadyJson:
        return tr("O texto já é JSON.");
    case Problem::NotXml:
        return tr("O texto não é um XML válido.");
    case Problem::NotRows:
        return tr("Para virar tabela, o JSON precisa ser uma lista de objetos (ou um objeto).");
    case Problem::NotFlatObject:
        return tr("Parâmetros de URL pedem um objeto JSON com valores simples (texto, número ou "
                  "lista deles).");
    case Problem::NotCsv:
        return tr("O texto não parece CSV: precisa de um cabeçalho e de linhas com as mesmas "
                  "colunas.");
    case Problem::NotMarkdownTable:
        return tr("O texto não é uma tabela Markdown (| a | b |, com a linha | --- | embaixo do "
                  "cabeçalho).");
    case Problem::NotHtml:
        return tr("O texto não é HTML.");
    case Problem::NotBase64:
        return tr("O texto não é Base64 válido.");
    case Problem::BinaryContent:
        return tr("O conteúdo decodificado é binário, não texto.");
    case Problem::NothingEncoded:
        return tr("O texto não tem nada codificado para URL (%20, +).");
    case Problem::NoEntities:
        return tr("O texto não tem entidades HTML (&lt;, &amp;…) para decodificar.");
    case Problem::NotJsonString:
        return tr("O texto não é uma string JSON entre aspas.");
    case Problem::BadTimestamp:
        return tr("Cada linha precisa ser um timestamp Unix (10 dígitos em segundos ou 13 em "
                  "milissegundos).");
    case Problem::BadIsoDate:
        return tr("Cada linha precisa ser uma data ISO 8601 (2026-10-07 ou 2026-10-07T14:30:00Z).");
    case Problem::NotQuery:
        return tr("O texto não são parâmetros de URL (a=1&b=2).");
    case Problem::NoNameChanges:
        return tr("Nenhum nome de campo mudaria: eles já estão nesse estilo.");
    case Problem::NameCollision:
        return tr("Dois campos do mesmo objeto ficariam com o mesmo nome.");
    case Problem::YamlTooLarge:
        return tr("O documento YAML expande demais (alias repetido ou em ciclo).");
    }
    return QString();
}

QString noteText(Note note)
{
    switch (note) {
    case Note::AttributesAsKeys:
        return tr("Os atributos viraram chaves \"@nome\".");
    case Note::MixedText:
        return tr("O texto misturado com elementos virou \"#text\" (a ordem entre eles se perde).");
    case Note::CommentsDropped:
        return tr("Os comentários do XML ficaram de fora.");
    case Note::TypedValues:
        return tr("Números e true/false viraram números e booleanos do JSON (código com zero à "
                  "esquerda continua texto).");
    case Note::Flattened:
        return tr("Objetos aninhados viraram colunas \"a.b\"; listas foram para a célula como "
                  "JSON.");
    case Note::AssumedUtc:
        return tr("Data sem fuso horário foi lida como UTC.");
    }
    return QString();
}

Result failed(Problem problem)
{
    Result result;
    result.problem = problem;
    return result;
}

bool isAvailable(int kind)
{
    switch (kind) {
    case JsonLinesToArray:
    case JsonToJsonLines:
    case Base64Encode:
    case Base64Decode:
    case UrlEncode:
    case UrlDecode:
    case HtmlEscape:
    case HtmlUnescape:
    case TextToJsonString:
    case JsonStringToText:
    case EpochToIso:
    case IsoToEpoch:
    case KeysToCamelCase:
    case KeysToPascalCase:
    case KeysToSnakeCase:
    case KeysToKebabCase:
    case JsonToQuery:
    case QueryToJson:
    case JsonToCsv:
    case JsonToMarkdownTable:
    case CsvToMarkdownTable:
    case CsvToJson:
    case CsvToSqlInsert:
    case MarkdownTableToCsv:
    case MarkdownTableToJson:
    case JsonToYaml:
    case JsonToXml:
    case YamlToJson:
    case XmlToJson:
        return true;
    default:
        return false;
    }
}

// ---- detection

Format detect(const QString &input, const QString &languageHint)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return Format::Text;
    const QChar first = text.front();
    if (first == u'{' || first == u'[') {
        const formatter::Result checked = formatter::check(formatter::Json, text);
        if (checked.error == formatter::NoError)
            return checked.usedFormat == formatter::JsonLines ? Format::JsonLines : Format::Json;
    }
    if (first == u'"' && readJsonString(text, nullptr))
        return Format::JsonString;
    if (first == u'<') {
        const formatter::Result checked = formatter::check(formatter::Xml, text);
        return checked.error == formatter::NoError ? Format::Xml : Format::Html;
    }
    {
        QStringList header;
        QList<QStringList> rows;
        if (mdtable::isTableRow(text.section(u'\n', 0, 0))
            && readMarkdownTable(text, &header, &rows, QStringLiteral("coluna_%1"))) {
            return Format::MarkdownTable;
        }
    }
    QString scratch;
    if (allLines(text, [&](const QString &line) { return epochToIso(line, &scratch); }))
        return Format::UnixTimestamp;
    bool assumed = false;
    if (allLines(text, [&](const QString &line) { return isoToEpoch(line, &scratch, &assumed); }))
        return Format::IsoDate;
    if (looksLikeQuery(text))
        return Format::Query;
    if (looksLikeCsv(text))
        return Format::Csv;
    if (looksLikeYaml(text, languageHint))
        return Format::Yaml;
    static const QRegularExpression percent(QStringLiteral("%[0-9A-Fa-f]{2}"));
    const bool noSpace = !text.contains(u' ');
    if (noSpace && text.contains(percent) && decodePercentText(text, &scratch))
        return Format::UrlEncoded;
    if (text.size() > 7 && noSpace && decodeBase64Text(text, &scratch))
        return Format::Base64;
    return Format::Text;
}

// ---- precheck

Problem precheck(int kind, const QString &text, Format d)
{
    if (isBlankText(text))
        return Problem::Empty;
    const bool json = d == Format::Json || d == Format::JsonLines;
    QString scratch;
    switch (kind) {
    case JsonLinesToArray:
        return formatter::check(formatter::JsonLines, text).error == formatter::NoError
                   ? Problem::None
                   : Problem::NotJsonLines;
    case JsonToJsonLines:
        if (d == Format::JsonLines)
            return Problem::AlreadyJsonLines;
        return d == Format::Json || d == Format::JsonString ? Problem::None : Problem::NotJson;
    case JsonToYaml:
    case JsonToXml:
        return json || d == Format::JsonString ? Problem::None : Problem::NotJson;
    case JsonToCsv:
    case JsonToMarkdownTable: {
        if (!json)
            return Problem::NotJson;
        Result scratchResult;
        JVal root;
        if (!parseJsonInput(&scratchResult, text, &root))
            return scratchResult.problem;
        QStringList header;
        QList<QStringList> rows;
        bool flattened = false;
        return rowsFromJson(root, &header, &rows, &flattened);
    }
    case JsonToQuery: {
        if (!json)
            return Problem::NotJson;
        Result scratchResult;
        JVal root;
        if (!parseJsonInput(&scratchResult, text, &root))
            return scratchResult.problem;
        if (root.type != JVal::Object)
            return Problem::NotFlatObject;
        for (const auto &member : root.members) {
            if (member.second.type == JVal::Object)
                return Problem::NotFlatObject;
        }
        return Problem::None;
    }
    case KeysToCamelCase:
    case KeysToPascalCase:
    case KeysToSnakeCase:
    case KeysToKebabCase: {
        if (!json)
            return Problem::NotJson;
        const RenameResult renamed = renameKeys(text, nameStyleOf(kind));
        if (!renamed.collision.isEmpty())
            return Problem::NameCollision;
        return renamed.changed == 0 ? Problem::NoNameChanges : Problem::None;
    }
    case YamlToJson:
        if (json)
            return Problem::AlreadyJson;
        return d == Format::Yaml ? Problem::None : Problem::NotYaml;
    case XmlToJson:
        return d == Format::Xml ? Problem::None : Problem::NotXml;
    case CsvToMarkdownTable:
    case CsvToJson:
    case CsvToSqlInsert:
        return d == Format::Csv ? Problem::None : Problem::NotCsv;
    case MarkdownTableToCsv:
    case MarkdownTableToJson:
        return d == Format::MarkdownTable ? Problem::None : Problem::NotMarkdownTable;
    case HtmlToMarkdown:
        return d == Format::Xml || d == Format::Html ? Problem::None : Problem::NotHtml;
    case QueryToJson:
        return d == Format::Query ? Problem::None : Problem::NotQuery;
    case Base64Decode:
        return decodeBase64Text(text, &scratch) ? Problem::None : Problem::NotBase64;
    case UrlDecode:
        return decodePercentText(text, &scratch) ? Problem::None : Problem::NothingEncoded;
    case HtmlUnescape:
        return htmlent::decode(text) == text ? Problem::NoEntities : Problem::None;
    case JsonStringToText:
        return readJsonString(text, nullptr) ? Problem::None : Problem::NotJsonString;
    case EpochToIso:
        return d == Format::UnixTimestamp ? Problem::None : Problem::BadTimestamp;
    case IsoToEpoch:
        return d == Format::IsoDate ? Problem::None : Problem::BadIsoDate;
    default:
        return Problem::None;
    }
}

// ---- dispatch

Result convert(int kind, const QString &text, const Options &options)
{
    if (isBlankText(text) || !validKind(kind))
        return failed(Problem::Empty);
    Result result;
    result.outputFormat = outputFormatOf(kind);
    formatter::Options fmt;
    fmt.mode = formatter::Mode::Pretty;
    fmt.indent = options.indent;
    fmt.newline = options.newline;
    fmt.prefix = options.prefix;

    const auto syntax = [&](const formatter::Result &diagnostic, int fallbackKind) {
        result.problem = Problem::Syntax;
        result.diagnostic = diagnostic;
        result.diagnosticKind
            = diagnostic.usedFormat != formatter::None ? diagnostic.usedFormat : fallbackKind;
        return result;
    };

    switch (kind) {
    case JsonLinesToArray: {
        const formatter::Result formatted = formatter::jsonLinesToArray(text, fmt);
        if (formatted.error != formatter::NoError)
            return syntax(formatted, formatter::JsonLines);
        result.output = formatted.text.value_or(QString());
        result.count = nonBlankLines(text);
        return result;
    }
    case JsonToJsonLines: {
        const formatter::Result formatted = formatter::jsonToLines(text, fmt);
        if (formatted.error != formatter::NoError)
            return syntax(formatted, formatter::Json);
        result.output = formatted.text.value_or(QString());
        result.count = nonBlankLines(*result.output);
        return result;
    }
    case Base64Encode:
        result.output = QString::fromLatin1(text.toUtf8().toBase64());
        return result;
    case Base64Decode: {
        QString decoded;
        if (decodeBase64Text(text, &decoded)) {
            result.output = decoded;
            return result;
        }
        static const QRegularExpression space(QStringLiteral("\\s"));
        static const QRegularExpression alphabet(QStringLiteral("^[A-Za-z0-9+/_-]+=*$"));
        QString rest = text;
        rest.remove(space);
        result.problem = rest.contains(alphabet) ? Problem::BinaryContent : Problem::NotBase64;
        return result;
    }
    case UrlEncode:
        result.output = percentEncode(text);
        return result;
    case UrlDecode: {
        QString decoded;
        if (decodePercentText(text, &decoded)) {
            result.output = decoded;
            return result;
        }
        result.problem = text.contains(u'%') ? Problem::BinaryContent : Problem::NothingEncoded;
        return result;
    }
    case HtmlEscape: {
        QString out = text;
        out.replace(u'&', QLatin1String("&amp;"));
        out.replace(u'<', QLatin1String("&lt;"));
        out.replace(u'>', QLatin1String("&gt;"));
        out.replace(u'"', QLatin1String("&quot;"));
        out.replace(u'\'', QLatin1String("&#39;"));
        result.output = out;
        return result;
    }
    case HtmlUnescape: {
        const QString decoded = htmlent::decode(text);
        if (decoded == text) {
            result.problem = Problem::NoEntities;
            return result;
        }
        result.output = decoded;
        return result;
    }
    case TextToJsonString:
        result.output = jsonQuote(text);
        return result;
    case JsonStringToText: {
        QString decoded;
        if (!readJsonString(text, &decoded)) {
            result.problem = Problem::NotJsonString;
            return result;
        }
        result.output = decoded;
        return result;
    }
    case EpochToIso:
    case IsoToEpoch:
        return runDates(kind, text, options, result);
    case JsonToQuery: {
        JVal root;
        if (!parseJsonInput(&result, text, &root))
            return result;
        jsonToQuery(root, &result);
        return result;
    }
    case QueryToJson:
        queryToJson(text, options, &result);
        return result;
    case JsonToYaml:
    case JsonToXml: {
        JVal root;
        if (!parseJsonInput(&result, text, &root))
            return result;
        if (kind == JsonToXml) {
            result.output = jsonToXml(root, options);
        } else {
            QStringList lines;
            emitYaml(root, 0, lines, QString());
            result.output = joinLines(lines, options);
        }
        result.count = 1;
        return result;
    }
    case YamlToJson:
        yamlTextToJson(text, options, &result);
        return result;
    case XmlToJson:
        xmlToJson(&result, text, options);
        return result;
    case JsonToCsv:
    case JsonToMarkdownTable: {
        JVal root;
        if (!parseJsonInput(&result, text, &root))
            return result;
        QStringList header;
        QList<QStringList> rows;
        bool flattened = false;
        result.problem = rowsFromJson(root, &header, &rows, &flattened);
        if (result.problem != Problem::None)
            return result;
        if (flattened)
            result.notes.append(Note::Flattened);
        result.output = kind == JsonToCsv ? writeCsv(header, rows, options)
                                          : writeMarkdownTable(header, rows, options);
        result.count = int(rows.size());
        return result;
    }
    case CsvToMarkdownTable:
    case CsvToJson:
    case CsvToSqlInsert:
    case MarkdownTableToCsv:
    case MarkdownTableToJson: {
        QStringList header;
        QList<QStringList> rows;
        const bool fromCsv = kind <= CsvToSqlInsert;
        const bool read = fromCsv ? readCsvTable(text, &header, &rows, options.columnPattern)
                                  : readMarkdownTable(text, &header, &rows, options.columnPattern);
        if (!read) {
            result.problem = fromCsv ? Problem::NotCsv : Problem::NotMarkdownTable;
            return result;
        }
        bool typed = false;
        if (kind == CsvToMarkdownTable)
            result.output = writeMarkdownTable(header, rows, options);
        else if (kind == MarkdownTableToCsv)
            result.output = writeCsv(header, rows, options);
        else if (kind == CsvToSqlInsert)
            result.output = insertStatements(header, rows, options);
        else
            result.output
                = indentJson(tableToJson(header, rows, &typed, options.columnPattern), options);
        if (typed)
            result.notes.append(Note::TypedValues);
        result.count = int(rows.size());
        return result;
    }
    case KeysToCamelCase:
    case KeysToPascalCase:
    case KeysToSnakeCase:
    case KeysToKebabCase: {
        const formatter::Result checked = formatter::check(formatter::Json, text);
        if (checked.error != formatter::NoError)
            return syntax(checked, formatter::Json);
        const RenameResult renamed = renameKeys(text, nameStyleOf(kind));
        if (!renamed.collision.isEmpty()) {
            result.problem = Problem::NameCollision;
            result.detail = renamed.collision;
            return result;
        }
        if (renamed.changed == 0) {
            result.problem = Problem::NoNameChanges;
            return result;
        }
        result.output = renamed.text;
        result.count = renamed.changed;
        result.outputFormat
            = checked.usedFormat == formatter::JsonLines ? Format::JsonLines : Format::Json;
        return result;
    }
    default:
        // Not made in this build; the menus do not offer it.
        result.problem = Problem::Empty;
        return result;
    }
}

// ---- messages

QString errorMessage(const Result &result)
{
    switch (result.problem) {
    case Problem::Syntax:
        if (result.diagnosticKind != 0 && result.diagnostic.error != formatter::NoError)
            return formatterui::statusLine(result.diagnosticKind, result.diagnostic);
        if (result.line < 1)
            return problemText(Problem::Syntax);
        return tr("YAML inválido na linha %1, coluna %2: %3")
            .arg(result.line)
            .arg(result.column)
            .arg(result.detail);
    case Problem::BadTimestamp:
    case Problem::BadIsoDate:
        if (result.line >= 1) {
            return tr("Linha %1 (\"%2\"): %3")
                .arg(result.line)
                .arg(result.detail.left(40), problemText(result.problem));
        }
        return problemText(result.problem);
    case Problem::NameCollision:
        if (!result.detail.isEmpty()) {
            return tr("Dois campos do mesmo objeto ficariam com o nome \"%1\": nada foi alterado.")
                .arg(result.detail.left(60));
        }
        return problemText(result.problem);
    default:
        return problemText(result.problem);
    }
}

QString shortErrorMessage(const Result &result)
{
    if (result.problem == Problem::Syntax) {
        if (result.diagnosticKind != 0 && result.diagnostic.error != formatter::NoError)
            return formatterui::shortStatusLine(result.diagnosticKind, result.diagnostic);
        if (result.line >= 1) {
            return QCoreApplication::translate("formatterui", "%1 inválido (%2:%3): %4")
                .arg(QStringLiteral("YAML"))
                .arg(result.line)
                .arg(result.column)
                .arg(result.detail);
        }
    }
    return errorMessage(result);
}

} // namespace textconvert
