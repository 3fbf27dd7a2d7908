#include "editors/code/codelex.h"

#include "editors/code/codecolors.h"
#include "editors/code/codelang.h"
#include "editors/code/sci.h"

#include <Qsci/qsciscintillabase.h>

namespace codelex {
namespace {

using Sci = QsciScintillaBase;

struct Fallback
{
    const char *catalogueLexer;
    const char *lexer;
    const char *styleTable;
    int slotMap[2][2]; // (catalogue slot, lexer slot) pairs; -1 unused
    const char *properties[2][2];
};

// Lexers of the catalogue that Scintilla 3.10 does not have, and the nearest it has.
constexpr Fallback kFallbacks[] = {
    {"dart",
     "cpp",
     "cpp",
     {{0, 0}, {3, 1}},
     {{"lexer.cpp.enable.preprocessor", "0"}, {"lexer.cpp.triplequoted.strings", "1"}}},
    {"zig", "cpp", "cpp", {{0, 0}, {3, 1}}, {{"lexer.cpp.enable.preprocessor", "0"}, {}}},
    {"fsharp", "cpp", "cpp", {{0, 0}, {1, 1}}, {}},
    {"gdscript", "python", "python", {{0, 0}, {1, 1}}, {}},
    {"julia", "octave", "matlab", {{0, 0}, {-1, -1}}, {}},
    {"nim", "nimrod", "python", {{0, 0}, {-1, -1}}, {}},
    {"nix", "bash", "bash", {{0, 0}, {-1, -1}}, {}},
    {"toml", "props", "props", {{-1, -1}, {-1, -1}}, {}},
    {"asciidoc", "markdown", "markdown", {{-1, -1}, {-1, -1}}, {}},
};

const Fallback *fallbackFor(const QByteArray &catalogueLexer)
{
    for (const Fallback &f : kFallbacks) {
        if (catalogueLexer == f.catalogueLexer)
            return &f;
    }
    return nullptr;
}

void setStyles(QsciScintillaBase *editor, const QByteArray &styles)
{
    if (!styles.isEmpty())
        sci::sendText(editor, Sci::SCI_SETSTYLINGEX, styles.size(), styles.constData());
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void fill(QByteArray &styles, qsizetype from, qsizetype to, char style)
{
    for (qsizetype i = from; i < to; ++i)
        styles[i] = style;
}

bool isEnvTerminator(const QByteArray &line, qsizetype j)
{
    if (j >= line.size())
        return true;
    const char c = line.at(j);
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#' || c == '\0';
}

// Styles one line of a DataStage export; returns whether it ends inside a multi-line value.
bool styleDsxLine(bool inside, const QByteArray &line, QByteArray &styles)
{
    styles = QByteArray(line.size(), 0);
    const qsizetype n = line.size();
    if (inside) {
        const QByteArray t = line.trimmed();
        if (t == "=+=+=+=") {
            fill(styles, 0, n, 6);
            return false;
        }
        if (t.isEmpty())
            return true;
        fill(styles, 0, n, 7);
        return true;
    }
    bool first = true;
    bool afterKeyword = false;
    qsizetype i = 0;
    while (i < n) {
        const char c = line.at(i);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (c == '"') {
            while (j < n && line.at(j) != '"')
                ++j;
            j = qMin(n, j + 1);
            fill(styles, i, j, 4);
            afterKeyword = false;
        } else if (c == '=' && i + 1 < n && line.at(i + 1) == '+') {
            while (j < n && (line.at(j) == '=' || line.at(j) == '+'))
                ++j;
            fill(styles, i, j, 6);
            qsizetype k = j;
            while (k < n
                   && (line.at(k) == ' ' || line.at(k) == '\t' || line.at(k) == '\r'
                       || line.at(k) == '\n'))
                ++k;
            if (k == n)
                return true;
            afterKeyword = false;
        } else if (isAlpha(c) || c == '_') {
            while (j < n && (isAlpha(line.at(j)) || isDigit(line.at(j)) || line.at(j) == '_'))
                ++j;
            const QByteArray word = line.mid(i, j - i);
            if (word == "BEGIN" || word == "END") {
                fill(styles, i, j, 1);
                afterKeyword = true;
            } else if (afterKeyword) {
                fill(styles, i, j, 2);
                afterKeyword = false;
            } else if (first) {
                fill(styles, i, j, 3);
            }
        } else if (isDigit(c)) {
            while (j < n && isDigit(line.at(j)))
                ++j;
            fill(styles, i, j, 5);
        }
        first = false;
        i = j;
    }
    return false;
}

QByteArray readLine(QsciScintillaBase *editor, long pos, long end)
{
    const long line = sci::send(editor, Sci::SCI_LINEFROMPOSITION, pos);
    const long next = qMin(end, sci::send(editor, Sci::SCI_POSITIONFROMLINE, line + 1));
    return sci::textRange(editor, pos, next > pos ? next : end);
}

int depthAfter(QsciScintillaBase *editor, long line)
{
    const long level = sci::send(editor, Sci::SCI_GETFOLDLEVEL, line);
    int depth = int(level & 0xFFF) - 1024;
    if (level & 0x2000)
        ++depth;
    return qMax(0, depth);
}

void styleDsx(QsciScintillaBase *editor, long start, long end)
{
    long line = sci::send(editor, Sci::SCI_LINEFROMPOSITION, start);
    long pos = sci::send(editor, Sci::SCI_POSITIONFROMLINE, line);
    bool inside = line > 0 && sci::send(editor, Sci::SCI_GETLINESTATE, line - 1) == 1;
    int depth = line > 0 ? depthAfter(editor, line - 1) : 0;
    const long length = sci::length(editor);
    sci::send(editor, Sci::SCI_STARTSTYLING, pos, 0);
    if (pos >= end)
        return;
    int level = depth + 1024;
    QByteArray styles;
    while (pos < length) {
        const QByteArray bytes = readLine(editor, pos, length);
        const bool r = styleDsxLine(inside, bytes, styles);
        setStyles(editor, styles);
        sci::send(editor, Sci::SCI_SETLINESTATE, line, r ? 1 : 0);
        const QByteArray t = bytes.trimmed();
        bool header = false;
        if (inside) {
            if (!r && depth > 0) {
                --depth;
                --level;
            }
        } else if (t.startsWith("BEGIN")) {
            header = true;
        } else if (t.startsWith("END")) {
            if (depth > 0) {
                --depth;
                --level;
            }
        } else {
            header = r;
        }
        sci::send(editor,
                  Sci::SCI_SETFOLDLEVEL,
                  line,
                  level | (t.isEmpty() ? 0x1000 : 0) | (header ? 0x2000 : 0));
        if (!inside && (t.startsWith("BEGIN") || r)) {
            ++depth;
            ++level;
        }
        pos += bytes.size();
        ++line;
        if (pos >= end || bytes.isEmpty())
            break;
        inside = r;
    }
}

void styleLines(QsciScintillaBase *editor, CustomLexer kind, long start, long end)
{
    const long line = sci::send(editor, Sci::SCI_LINEFROMPOSITION, start);
    long pos = sci::send(editor, Sci::SCI_POSITIONFROMLINE, line);
    const long length = sci::length(editor);
    char delimiter = ',';
    if (kind == Csv && length > 0)
        delimiter = csvDelimiter(sci::textRange(editor, 0, qMin(length, 65536L)));
    sci::send(editor, Sci::SCI_STARTSTYLING, pos, 0);
    while (pos < end && pos < length) {
        const QByteArray bytes = readLine(editor, pos, length);
        if (bytes.isEmpty())
            break;
        switch (kind) {
        case Csv:
            setStyles(editor, styleCsvLine(bytes, delimiter));
            break;
        case Env:
            setStyles(editor, styleEnvLine(bytes));
            break;
        default:
            setStyles(editor, styleNetConfigLine(bytes));
            break;
        }
        pos += bytes.size();
    }
}

} // namespace

LexerBinding bindingFor(const QString &language)
{
    const QByteArray name = codelang::lexerName(language);
    if (name.isEmpty())
        return {};
    if (const Fallback *f = fallbackFor(name))
        return {QByteArray(f->lexer), QByteArray(f->styleTable)};
    return {name, name};
}

bool hasLexer(const QString &language)
{
    return !codelang::lexerName(language).isEmpty();
}

bool setupLexer(QsciScintillaBase *editor, const QString &language)
{
    const QByteArray catalogueLexer = codelang::lexerName(language);
    const LexerBinding binding = bindingFor(language);
    if (binding.lexer.isEmpty()) {
        sci::send(editor, Sci::SCI_SETLEXER, Sci::SCLEX_NULL);
        return false;
    }
    sci::sendText(editor, Sci::SCI_SETLEXERLANGUAGE, 0, binding.lexer.constData());
    if (sci::send(editor, Sci::SCI_GETLEXER) == Sci::SCLEX_NULL) {
        return false;
    }
    const Fallback *fallback = fallbackFor(catalogueLexer);
    for (const codelang::KeywordSet &set : codelang::keywordSets(language)) {
        int slot = set.slot;
        if (fallback) {
            slot = -1;
            for (const auto &pair : fallback->slotMap) {
                if (pair[0] == set.slot && pair[0] >= 0)
                    slot = pair[1];
            }
            if (slot < 0)
                continue;
        }
        sci::sendText(editor, Sci::SCI_SETKEYWORDS, slot, set.words.constData());
    }
    editor->SendScintilla(Sci::SCI_SETPROPERTY, "fold", "1");
    editor->SendScintilla(Sci::SCI_SETPROPERTY, "fold.comment", "1");
    editor->SendScintilla(Sci::SCI_SETPROPERTY, "fold.compact", "0");
    if (fallback) {
        for (const auto &property : fallback->properties) {
            if (property[0])
                editor->SendScintilla(Sci::SCI_SETPROPERTY, property[0], property[1]);
        }
    }
    for (const codelang::LexerProperty &property : codelang::lexerProperties(language))
        editor->SendScintilla(
            Sci::SCI_SETPROPERTY, property.name.constData(), property.value.constData());
    return true;
}

void applyStyles(QsciScintillaBase *editor, const QString &language, const QList<QColor> &colours)
{
    const LexerBinding binding = bindingFor(language);
    if (binding.styleTable.isEmpty())
        return;
    for (const codelang::StyleRule &rule : codelang::lexerStyles(binding.styleTable)) {
        const QColor colour = codecolors::colorOf(rule.role, colours);
        if (colour.isValid())
            sci::send(editor, Sci::SCI_STYLESETFORE, rule.style, sci::rgb(colour));
        if (rule.role == codelang::Comment || rule.italic)
            sci::send(editor, Sci::SCI_STYLESETITALIC, rule.style, 1);
        if (rule.bold)
            sci::send(editor, Sci::SCI_STYLESETBOLD, rule.style, 1);
    }
}

int styleKind(const QString &language, int style)
{
    const LexerBinding binding = bindingFor(language);
    if (binding.styleTable.isEmpty())
        return -1;
    for (const codelang::StyleRule &rule : codelang::lexerStyles(binding.styleTable)) {
        if (rule.style == style)
            return rule.role;
    }
    return -1;
}

bool isCommentOrString(const QString &language, int style)
{
    const int kind = styleKind(language, style);
    return kind == codelang::Comment || kind == codelang::String;
}

CustomLexer customLexerFor(const QString &language)
{
    if (language == QLatin1String("CSV"))
        return Csv;
    if (language == QLatin1String("Env"))
        return Env;
    if (language == QLatin1String("DataStage DSX"))
        return Dsx;
    if (language == QLatin1String("Oracle Net Config"))
        return NetConfig;
    return None;
}

bool customLexerFolds(CustomLexer kind)
{
    return kind == Dsx;
}

void applyCustomColours(QsciScintillaBase *editor, CustomLexer kind, const QList<QColor> &colours)
{
    struct Entry
    {
        int style;
        int kind; // syntax colour kind, or -1 for the fixed colour
        QRgb fixed;
        bool bold;
        bool italic;
    };
    static const QList<Entry> csv = {{0, 0, 0, false, false},
                                     {1, 1, 0, false, false},
                                     {2, 3, 0, false, false},
                                     {3, 2, 0, false, false},
                                     {4, 4, 0, false, false},
                                     {5, 5, 0, false, false}};
    static const QList<Entry> env = {{1, 0, 0, false, true},
                                     {2, -1, qRgb(130, 80, 223), true, false},
                                     {3, 1, 0, true, false},
                                     {4, -1, qRgb(149, 56, 0), false, false},
                                     {6, 2, 0, false, false},
                                     {7, 3, 0, false, false},
                                     {8, -1, qRgb(207, 34, 46), true, false},
                                     {9, -1, qRgb(130, 80, 223), false, false}};
    static const QList<Entry> dsx = {{1, -1, qRgb(207, 34, 46), true, false},
                                     {2, -1, qRgb(130, 80, 223), true, false},
                                     {3, 1, 0, false, false},
                                     {4, 2, 0, false, false},
                                     {5, 3, 0, false, false},
                                     {6, -1, qRgb(149, 56, 0), true, false},
                                     {7, 0, 0, false, true}};
    static const QList<Entry> net = {{1, 0, 0, false, true},
                                     {2, 1, 0, false, false},
                                     {3, -1, qRgb(149, 56, 0), false, false},
                                     {4, 2, 0, false, false},
                                     {5, 3, 0, false, false}};
    const QList<Entry> *entries = nullptr;
    switch (kind) {
    case Csv:
        entries = &csv;
        break;
    case Env:
        entries = &env;
        break;
    case Dsx:
        entries = &dsx;
        break;
    case NetConfig:
        entries = &net;
        break;
    default:
        return;
    }
    for (const Entry &e : *entries) {
        const QColor colour = e.kind >= 0 ? codecolors::colorOf(e.kind, colours) : QColor(e.fixed);
        if (colour.isValid())
            sci::send(editor, Sci::SCI_STYLESETFORE, e.style, sci::rgb(colour));
        if (e.bold)
            sci::send(editor, Sci::SCI_STYLESETBOLD, e.style, 1);
        if (e.italic)
            sci::send(editor, Sci::SCI_STYLESETITALIC, e.style, 1);
    }
}

int customStyleKind(CustomLexer kind, int style)
{
    switch (kind) {
    case Csv: {
        static constexpr int map[6] = {0, 1, 3, 2, 4, 5};
        return style >= 0 && style < 6 ? map[style] : -1;
    }
    case Env:
        switch (style) {
        case 1:
            return 0;
        case 3:
            return 1;
        case 6:
            return 2;
        case 7:
            return 3;
        default:
            return -1;
        }
    case Dsx:
        switch (style) {
        case 7:
            return 0;
        case 3:
            return 1;
        case 4:
            return 2;
        case 5:
            return 3;
        default:
            return -1;
        }
    case NetConfig:
        switch (style) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        case 5:
            return 3;
        default:
            return -1;
        }
    default:
        return -1;
    }
}

void styleRange(QsciScintillaBase *editor, CustomLexer kind, long start, long end)
{
    switch (kind) {
    case Csv:
    case Env:
    case NetConfig:
        styleLines(editor, kind, start, end);
        break;
    case Dsx:
        styleDsx(editor, start, end);
        break;
    default:
        break;
    }
}

char csvDelimiter(const QByteArray &sample)
{
    int commas = 0;
    int semicolons = 0;
    int tabs = 0;
    for (const char c : sample) {
        if (c == '\n') {
            if (commas || semicolons)
                break;
            if (tabs)
                return '\t';
            continue;
        }
        if (c == ',')
            ++commas;
        else if (c == ';')
            ++semicolons;
        else if (c == '\t')
            ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs)
        return ';';
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return ',';
}

QByteArray styleCsvLine(const QByteArray &line, char delimiter)
{
    QByteArray styles(line.size(), 0);
    const qsizetype n = line.size();
    int field = 0;
    qsizetype j = 0;
    while (j < n) {
        const char c = line.at(j);
        if (c == '\n' || c == '\r')
            break; // the line ending keeps style 0
        if (c == delimiter) {
            ++field;
            ++j;
            continue;
        }
        qsizetype k = j;
        bool quoted = false;
        while (k < n) {
            const char d = line.at(k);
            if (d == '"')
                quoted = !quoted;
            else if (!quoted && (d == delimiter || d == '\r' || d == '\n'))
                break;
            ++k;
        }
        fill(styles, j, k, char(field % 5 + 1));
        j = k;
    }
    return styles;
}

QByteArray styleEnvLine(const QByteArray &line)
{
    const qsizetype n = line.size();
    QByteArray styles(n, 5);
    qsizetype i = 0;
    while (i < n && isBlank(line.at(i)))
        ++i;
    if (i >= n || line.at(i) == '\n' || line.at(i) == '\r')
        return styles;
    if (line.at(i) == '#') {
        fill(styles, i, n, 1);
        return styles;
    }
    if (n - i >= 7 && line.mid(i, 6) == "export" && isBlank(line.at(i + 6))) {
        fill(styles, i, i + 6, 2);
        i += 6;
        while (i < n && isBlank(line.at(i)))
            ++i;
    }
    const qsizetype keyStart = i;
    while (i < n) {
        const char c = line.at(i);
        if (!(c == '.' || isDigit(c) || isAlpha(c) || c == '_'))
            break;
        ++i;
    }
    fill(styles, keyStart, i, 3);
    while (i < n && isBlank(line.at(i)))
        ++i;
    if (i >= n || line.at(i) != '=')
        return styles;
    styles[i++] = 4;
    while (i < n) {
        const char c = line.at(i);
        qsizetype j = i + 1;
        if (isBlank(c)) {
            while (j < n && isBlank(line.at(j)))
                ++j;
            if (j < n && line.at(j) == '#') {
                fill(styles, j, n, 1);
                return styles;
            }
        } else if (c == '\n' || c == '\r') {
            return styles;
        } else if (c == '"' || c == '\'') {
            while (j < n && line.at(j) != '\n') {
                if (line.at(j) == '\\' && j + 1 < n && line.at(j + 1) != '\n') {
                    j += 2;
                    continue;
                }
                if (line.at(j++) == c)
                    break;
            }
            j = qMin(j, n);
            fill(styles, i, j, 6);
        } else if (c == '$') {
            if (j < n && line.at(j) == '{') {
                ++j;
                while (j < n && line.at(j) != '}' && line.at(j) != '\n')
                    ++j;
                if (j < n && line.at(j) == '}')
                    ++j;
            } else {
                while (j < n && (isAlpha(line.at(j)) || isDigit(line.at(j)) || line.at(j) == '_'))
                    ++j;
            }
            fill(styles, i, j, 9);
        } else if (isDigit(c)) {
            bool dot = false;
            while (j < n && (isDigit(line.at(j)) || (line.at(j) == '.' && !dot))) {
                if (line.at(j) == '.')
                    dot = true;
                ++j;
            }
            if (isEnvTerminator(line, j))
                fill(styles, i, j, 7);
        } else if (isAlpha(c)) {
            while (j < n
                   && (isAlpha(line.at(j)) || isDigit(line.at(j)) || line.at(j) == '_'
                       || line.at(j) == '-'))
                ++j;
            static const QByteArrayList words = {"true", "false", "yes", "no", "on", "off", "null"};
            const QByteArray word = line.mid(i, j - i).toLower();
            if (isEnvTerminator(line, j) && words.contains(word))
                fill(styles, i, j, 8);
        }
        i = j;
    }
    return styles;
}

QByteArray styleNetConfigLine(const QByteArray &line)
{
    const qsizetype n = line.size();
    QByteArray styles(n, 0);
    qsizetype i = 0;
    while (i < n) {
        const char c = line.at(i);
        qsizetype j = i + 1;
        if (c == '\n' || c == '\r') {
            return styles;
        } else if (c == '#') {
            fill(styles, i, n, 1);
            return styles;
        } else if (c == '"' || c == '\'') {
            while (j < n && line.at(j) != '\n') {
                if (line.at(j++) == c)
                    break;
            }
            fill(styles, i, j, 4);
        } else if (isDigit(c)) {
            while (j < n && (isDigit(line.at(j)) || line.at(j) == '.'))
                ++j;
            fill(styles, i, j, 5);
        } else if (c == '$' || c == '-' || c == '.' || c == '_' || isAlpha(c)) {
            while (j < n) {
                const char d = line.at(j);
                if (!(d == '$' || d == '-' || d == '.' || d == '_' || isAlpha(d) || isDigit(d)))
                    break;
                ++j;
            }
            qsizetype k = j;
            while (k < n && isBlank(line.at(k)))
                ++k;
            if (k < n && line.at(k) == '=')
                fill(styles, i, j, 2);
        } else if (c == '=') {
            styles[i] = 3;
        }
        i = j;
    }
    return styles;
}

} // namespace codelex
