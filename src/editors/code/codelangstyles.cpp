#include "editors/code/codelang.h"

namespace codelang {
namespace {

// Style numbers per role: comment, keyword, string, number, type, preprocessor,
// then the rules without colour. "b" after a number sets bold, "i" italic.
struct StyleRow
{
    const char *lexer;
    const char *roles[7];
};

constexpr StyleRow kStyleRows[] = {
    {"cpp", {"1 2 3 15 17 23", "5", "6 7 12 13 14 20 21 22 27", "4", "16 19", "9", ""}},
    {"python", {"1 12", "5", "3 4 6 7 13 16 17 18 19", "2", "8 9 14", "15", ""}},
    {"bash", {"2", "4", "5 6 11 12 13", "3", "9 10", "", ""}},
    {"sql", {"1 2 3 15", "5", "6 7", "4", "16 23", "", ""}},
    {"json", {"6 7", "11", "2 3 5", "1", "4", "", ""}},
    {"hypertext", {"9", "1 2 11", "6 7 19", "5", "3", "10", ""}},
    {"xml", {"9", "1 11", "6 7 17 19", "5", "3", "10 12 13", ""}},
    {"css", {"9", "1 6 15 17", "13 14", "", "2 3 10 16 18 20 21", "11 12", ""}},
    {"yaml", {"1", "2 3", "7", "4", "", "6", ""}},
    {"props", {"1", "2", "4", "", "5", "", ""}},
    {"markdown",
     {"15i 16", "6b 7b 8b 9b 10b 11b 12 13 14 17", "19 20 21", "", "18", "", "2b 3b 4i 5i"}},
    {"diff", {"1", "2", "5", "4", "6", "3", ""}},
    {"makefile", {"1", "5", "", "", "3", "2", ""}},
    {"batch", {"1", "2 5", "", "", "3 6", "", ""}},
    {"lua", {"1 2 3", "5", "6 7 8 12", "4", "13", "9", ""}},
    {"ruby", {"2 3", "5", "6 7", "4", "8 9 13 14 16", "", ""}},
    {"perl", {"2 3", "5", "6 7", "4", "12 13 14", "", ""}},
    {"pascal", {"2 3 4", "9", "10 12", "7 8", "", "5", ""}},
    {"fortran", {"1", "8", "3 4", "2", "9 10", "", ""}},
    {"cmake", {"1", "5", "2 3 4", "", "6 7", "", ""}},
    {"latex", {"4", "1", "", "3", "2", "", ""}},
    {"powershell", {"1 13 16", "8 9 10", "2 3 14 15", "4", "5 11", "", ""}},
    {"rust", {"1 2 3 4", "6", "13 14 15 21 23 24", "5", "7 8 18", "19", ""}},
    {"dart", {"1 2 3 4", "23 24 25", "5 6 7 8 9 10 27", "20", "21 26", "22", ""}},
    {"julia", {"1", "3 20", "6 10 14 15 16", "2", "4 5 11 18", "12", ""}},
    {"r", {"1", "2 4", "6 7 13", "5", "3", "", ""}},
    {"matlab", {"1", "4", "5 8", "3", "2", "", ""}},
    {"phpscript", {"124 125", "121", "119 120", "122", "104 123 126", "", ""}},
    {"coffeescript", {"1 2 3 15 22", "5", "6 7 12 13 14 20 21", "4", "16 19 25", "", ""}},
    {"tcl", {"1 2 20 21", "12", "4 5", "3", "8 13 14", "10", ""}},
    {"gdscript", {"1 12", "5", "3 4 6 7 13", "2", "8 9 14 16", "15", ""}},
    {"toml", {"1", "3 5", "9 10 11 12 13 15", "4 14", "6", "", ""}},
    {"registry", {"1 7", "5 6", "3 8 10", "4", "2 9", "11", ""}},
    {"inno", {"1 7", "2 4 8", "10 11", "", "3 9 12", "5 6", ""}},
    {"nix", {"1 2", "12 13", "3 4 5 16", "9", "10 11 14 15", "", ""}},
    {"asciidoc",
     {"13i 17 18",
      "5b 6b 7b 8b 9b 10b 11 12",
      "15 16 19 20 22",
      "",
      "14 21 23",
      "",
      "1b 2b 3i 4i"}},
    {"mssql", {"1 2", "9 13 14", "4", "3", "7 8 10 11 12 15 16", "", ""}},
    {"mysql", {"1 2", "7 8 10 15", "11 12 13", "6", "3 4 5 9 17", "21 22", ""}},
    {"zig", {"1 2 3", "13 14 15", "6 7 8 9 18", "4", "11 16 17", "12", ""}},
    {"nim", {"1 2 3 4", "8", "6 7 9 10 11 13", "5", "12", "", ""}},
    {"ada", {"10", "1", "5 6 7 8", "3", "9", "4", ""}},
    {"asm", {"1 11 15", "6 7 14", "3 12 13 16", "2", "8", "9 10", ""}},
    {"COBOL", {"1 2 3", "5", "6 7", "4", "8 16", "9", ""}},
    {"vb", {"1 19 20 21 22", "3", "4 9", "2 8 17 18", "10 11 12 13 15", "5 14", ""}},
    {"haskell", {"13 14 15 16 21", "2 20", "4 5 19", "3", "6 7 8 9 12", "10 17 18", ""}},
    {"erlang", {"1 14 15 16 17", "4", "5 9", "3", "2 7 8 11 18 20 22 23 24", "10 12 19", ""}},
    {"fsharp", {"8 9", "1 3 4 5", "14 15 16 17", "13 19", "2 7", "10 11 18", ""}},
    {"lisp", {"1 12", "3 4", "6 8", "2", "5", "11", ""}},
    {"verilog", {"1 2 3 20", "5", "6 12", "4", "7 8 19 21 22 23 24", "9", ""}},
    {"errorlist",
     {"22 25", "4", "12", "10 21", "1 2 3 5 6 7 8 9 11 14 15 16 17 18 19 20", "13", ""}},
    {"vhdl", {"1 2 15", "8 9", "4 7", "3", "10 11 12 13 14", "", ""}},
};

QList<StyleRule> parseRules(const StyleRow &row)
{
    static constexpr int roles[7] = {Comment, Keyword, String, Number, Type, Preprocessor, NoRole};
    QList<StyleRule> rules;
    for (int column = 0; column < 7; ++column) {
        const QByteArrayList items = QByteArray(row.roles[column]).split(' ');
        for (QByteArray item : items) {
            if (item.isEmpty())
                continue;
            StyleRule rule;
            rule.role = roles[column];
            if (item.endsWith('b')) {
                rule.bold = true;
                item.chop(1);
            } else if (item.endsWith('i')) {
                rule.italic = true;
                item.chop(1);
            }
            rule.style = item.toInt();
            rules.append(rule);
        }
    }
    return rules;
}

} // namespace

const QList<StyleRule> &lexerStyles(const QByteArray &lexer)
{
    static const QHash<QByteArray, QList<StyleRule>> table = [] {
        QHash<QByteArray, QList<StyleRule>> t;
        for (const StyleRow &row : kStyleRows)
            t.insert(QByteArray(row.lexer), parseRules(row));
        return t;
    }();
    static const QList<StyleRule> empty;
    const auto it = table.constFind(lexer);
    return it == table.constEnd() ? empty : it.value();
}

int styleRole(const QString &language, int style)
{
    const QByteArray lexer = lexerName(language);
    if (lexer.isEmpty())
        return NoRole;
    for (const StyleRule &rule : lexerStyles(lexer)) {
        if (rule.style == style)
            return rule.role;
    }
    return NoRole;
}

QList<LexerProperty> lexerProperties(const QString &language)
{
    if (language == QLatin1String("JavaScript") || language == QLatin1String("TypeScript")) {
        return {{"lexer.cpp.backquoted.strings", "2"},
                {"lexer.cpp.enable.preprocessor", "0"},
                {"lexer.cpp.allow.hashes", "1"},
                {"lexer.cpp.continuation.only.in.strings", "1"}};
    }
    if (language == QLatin1String("Go")) {
        return {{"lexer.cpp.backquoted.strings", "1"},
                {"lexer.cpp.enable.preprocessor", "0"},
                {"lexer.cpp.continuation.only.in.strings", "1"}};
    }
    if (language == QLatin1String("Java") || language == QLatin1String("Kotlin")) {
        return {{"lexer.cpp.triplequoted.strings", "1"},
                {"lexer.cpp.enable.preprocessor", "0"},
                {"lexer.cpp.continuation.only.in.strings", "1"}};
    }
    if (language == QLatin1String("Swift") || language == QLatin1String("C#")) {
        return {{"lexer.cpp.triplequoted.strings", "1"},
                {"lexer.cpp.continuation.only.in.strings", "1"}};
    }
    if (language == QLatin1String("Markdown"))
        return {{"lexer.markdown.header.eolfill", "1"}};
    return {};
}

} // namespace codelang
