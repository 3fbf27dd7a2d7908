#include "editors/code/codelang.h"

namespace codelang {
namespace {

struct LanguageRow
{
    const char *name;
    const char *extensions;
    const char *fileNames;
    const char *aliases;
    const char *lexer;
};

// One row per language: extensions, special file names and fence aliases are
// space-separated lists.
constexpr LanguageRow kLanguages[] = {
    {"C++", "c cc cpp cxx c++ h hh hpp hxx", "", "c objc objective-c solidity arduino c++", "cpp"},
    {"JavaScript", "js mjs cjs jsx", "", "javascript node", "cpp"},
    {"TypeScript", "ts tsx mts cts", "", "typescript", "cpp"},
    {"Java", "java", "", "scala groovy", "cpp"},
    {"C#", "cs", "", "csharp c# cs", "cpp"},
    {"Rust", "rs", "", "rust", "rust"},
    {"Go", "go", "", "golang", "cpp"},
    {"Kotlin", "kt kts", "", "kotlin", "cpp"},
    {"Swift", "swift", "", "", "cpp"},
    {"Dart", "dart", "", "", "dart"},
    {"Zig", "zig", "", "", "zig"},
    {"Python", "py pyw pyi", "", "python python3", "python"},
    {"PHP", "php php3 php4 php5 php7 php8 phtml", "", "", "phpscript"},
    {"HTML", "html htm xhtml", "", "vue svelte", "hypertext"},
    {"CSS", "css scss less", "", "", "css"},
    {"Ruby", "rb", "gemfile rakefile vagrantfile", "ruby elixir exs", "ruby"},
    {"Perl", "pl pm", "", "perl", "perl"},
    {"Lua", "lua", "", "", "lua"},
    {"Tcl", "tcl tk", "", "", "tcl"},
    {"CoffeeScript", "coffee", "", "coffeescript", "coffeescript"},
    {"GDScript", "gd", "", "gdscript", "gdscript"},
    {"Nim", "nim nims nimble", "", "", "nim"},
    {"JSON", "json jsonl jsonc ndjson ldjson ipynb", "", "jsonc", "json"},
    {"XML", "xml xsd xsl xslt svg plist csproj vcxproj", "", "", "xml"},
    {"YAML", "yml yaml", "", "", "yaml"},
    {"Properties",
     "ini cfg conf properties",
     ".editorconfig .npmrc .gitconfig .gitignore .gitattributes .dockerignore .gitmodules",
     "vim ini",
     "props"},
    {"TOML", "toml", "", "", "toml"},
    {"Registry", "reg", "", "registry", "registry"},
    {"Inno Setup", "iss", "", "inno", "inno"},
    {"Nix", "nix", "", "", "nix"},
    {"Markdown", "md markdown mdx", "", "", "markdown"},
    {"AsciiDoc", "adoc asciidoc", "", "asciidoc", "asciidoc"},
    {"TeX", "tex latex sty", "", "tex", "latex"},
    {"Bash",
     "sh bash zsh",
     ".bashrc .bash_profile .zshrc .profile",
     "shell console sh shell-session",
     "bash"},
    {"Batch", "bat cmd", "", "batch dosbatch", "batch"},
    {"PowerShell", "ps1 psm1 psd1", "", "pwsh powershell", "powershell"},
    {"Dockerfile", "dockerfile", "dockerfile containerfile", "docker", "bash"},
    {"CMake", "cmake", "cmakelists.txt", "", "cmake"},
    {"Diff", "diff patch", "", "", "diff"},
    {"Makefile", "mk mak", "makefile gnumakefile", "make makefile", "makefile"},
    {"SQL", "sql", "", "postgresql postgres psql sqlite", "sql"},
    {"Oracle SQL", "pls plb pks pkb plsql", "", "plsql pl/sql oraclesql", "sql"},
    {"T-SQL", "tsql", "", "tsql t-sql transact-sql mssql sqlserver", "mssql"},
    {"MySQL", "mysql", "", "mysql mariadb", "mysql"},
    {"Log", "log", "", "", "errorlist"},
    {"Protobuf", "proto", "", "protobuf", "cpp"},
    {"Terraform", "tf tfvars hcl", "", "terraform", "nix"},
    {"Pascal", "pas pp", "", "delphi pascal", "pascal"},
    {"Ada", "adb ads", "", "ada", "ada"},
    {"Assembly", "asm nasm s", "", "assembly x86asm x86", "asm"},
    {"COBOL", "cob cbl cpy", "", "cobol", "COBOL"},
    {"Fortran", "f for f90 f95 f03", "", "fortran", "fortran"},
    {"Visual Basic", "vb vbs bas frm", "", "vbnet vb.net visualbasic vbscript basic", "vb"},
    {"Julia", "jl", "", "julia", "julia"},
    {"R", "r", "", "", "r"},
    {"MATLAB", "m", "", "matlab octave", "matlab"},
    {"Haskell", "hs lhs", "", "haskell elm", "haskell"},
    {"Erlang", "erl hrl", "", "erlang", "erlang"},
    {"F#", "fs fsi fsx", "", "fsharp f# ocaml", "fsharp"},
    {"Lisp", "lisp lsp cl el", "", "lisp commonlisp elisp emacs-lisp", "lisp"},
    {"Scheme", "scm ss rkt", "", "scheme racket", "lisp"},
    {"Clojure", "clj cljs cljc edn", "", "clojure", "lisp"},
    {"Verilog", "v sv svh vh", "", "verilog systemverilog", "verilog"},
    {"VHDL", "vhd vhdl", "", "vhdl", "vhdl"},
    {"DataStage DSX", "dsx", "", "", ""},
    {"Env", "env", "", "dotenv", ""},
    {"Oracle Net Config", "ora", "", "", ""},
    {"CSV", "csv tsv", "", "", ""},
};

struct CommentRow
{
    const char *name;
    const char *line;
    const char *blockStart;
    const char *blockEnd;
};

constexpr CommentRow kComments[] = {
    {"", "", "", ""},
    {"JSON", "", "", ""},
    {"CSV", "", "", ""},
    {"Diff", "", "", ""},
    {"Log", "", "", ""},
    {"C++", "//", "/*", "*/"},
    {"JavaScript", "//", "/*", "*/"},
    {"TypeScript", "//", "/*", "*/"},
    {"Java", "//", "/*", "*/"},
    {"C#", "//", "/*", "*/"},
    {"Rust", "//", "/*", "*/"},
    {"Go", "//", "/*", "*/"},
    {"Kotlin", "//", "/*", "*/"},
    {"Swift", "//", "/*", "*/"},
    {"Dart", "//", "/*", "*/"},
    {"PHP", "//", "/*", "*/"},
    {"Protobuf", "//", "/*", "*/"},
    {"Verilog", "//", "/*", "*/"},
    {"Zig", "//", "", ""},
    {"AsciiDoc", "//", "", ""},
    {"CSS", "", "/*", "*/"},
    {"HTML", "", "<!--", "-->"},
    {"XML", "", "<!--", "-->"},
    {"Markdown", "", "<!--", "-->"},
    {"Python", "#", "", ""},
    {"Ruby", "#", "", ""},
    {"Perl", "#", "", ""},
    {"Tcl", "#", "", ""},
    {"GDScript", "#", "", ""},
    {"YAML", "#", "", ""},
    {"Properties", "#", "", ""},
    {"TOML", "#", "", ""},
    {"Bash", "#", "", ""},
    {"Dockerfile", "#", "", ""},
    {"Makefile", "#", "", ""},
    {"R", "#", "", ""},
    {"Env", "#", "", ""},
    {"Oracle Net Config", "#", "", ""},
    {"CoffeeScript", "#", "###", "###"},
    {"Nim", "#", "#[", "]#"},
    {"Nix", "#", "/*", "*/"},
    {"Terraform", "#", "/*", "*/"},
    {"PowerShell", "#", "<#", "#>"},
    {"CMake", "#", "#[[", "]]"},
    {"Julia", "#", "#=", "=#"},
    {"Lua", "--", "--[[", "]]"},
    {"SQL", "--", "/*", "*/"},
    {"Oracle SQL", "--", "/*", "*/"},
    {"T-SQL", "--", "/*", "*/"},
    {"MySQL", "--", "/*", "*/"},
    {"VHDL", "--", "/*", "*/"},
    {"Haskell", "--", "{-", "-}"},
    {"DataStage DSX", "--", "", ""},
    {"Ada", "--", "", ""},
    {"Registry", ";", "", ""},
    {"Inno Setup", ";", "", ""},
    {"Assembly", ";", "", ""},
    {"Clojure", ";", "", ""},
    {"Lisp", ";", "#|", "|#"},
    {"Scheme", ";", "#|", "|#"},
    {"TeX", "%", "", ""},
    {"Erlang", "%", "", ""},
    {"MATLAB", "%", "", ""},
    {"Batch", "REM", "", ""},
    {"COBOL", "*>", "", ""},
    {"Fortran", "!", "", ""},
    {"Visual Basic", "'", "", ""},
    {"Pascal", "//", "(*", "*)"},
    {"F#", "//", "(*", "*)"},
};

constexpr const char *kDisplayKeys[][2] = {
    {"Ada", "adb"},
    {"AsciiDoc", "adoc"},
    {"Assembly", "asm"},
    {"Bash", "sh"},
    {"Batch", "bat"},
    {"C#", "cs"},
    {"C++", "cpp"},
    {"CMake", "cmake"},
    {"COBOL", "cbl"},
    {"CSS", "css"},
    {"CSV", "csv"},
    {"Clojure", "clj"},
    {"CoffeeScript", "coffee"},
    {"Dart", "dart"},
    {"DataStage DSX", "dsx"},
    {"Diff", "diff"},
    {"Dockerfile", "dockerfile"},
    {"Env", "env"},
    {"Erlang", "erl"},
    {"F#", "fs"},
    {"Fortran", "f90"},
    {"GDScript", "gd"},
    {"Go", "go"},
    {"HTML", "html"},
    {"Haskell", "hs"},
    {"Inno Setup", "iss"},
    {"JSON", "json"},
    {"Java", "java"},
    {"JavaScript", "js"},
    {"Julia", "jl"},
    {"Kotlin", "kt"},
    {"Lisp", "lisp"},
    {"Log", "log"},
    {"Lua", "lua"},
    {"MATLAB", "m"},
    {"Makefile", "mk"},
    {"Markdown", "md"},
    {"MySQL", "mysql"},
    {"Nim", "nim"},
    {"Nix", "nix"},
    {"Oracle Net Config", "ora"},
    {"Oracle SQL", "pls"},
    {"PHP", "php"},
    {"Pascal", "pas"},
    {"Perl", "pl"},
    {"PowerShell", "ps1"},
    {"Properties", "ini"},
    {"Protobuf", "proto"},
    {"Python", "py"},
    {"R", "r"},
    {"Registry", "reg"},
    {"Ruby", "rb"},
    {"Rust", "rs"},
    {"SQL", "sql"},
    {"Scheme", "scm"},
    {"Swift", "swift"},
    {"T-SQL", "tsql"},
    {"TOML", "toml"},
    {"Tcl", "tcl"},
    {"TeX", "tex"},
    {"Terraform", "tf"},
    {"TypeScript", "ts"},
    {"VHDL", "vhd"},
    {"Verilog", "v"},
    {"Visual Basic", "vb"},
    {"XML", "xml"},
    {"YAML", "yaml"},
    {"Zig", "zig"},
};

QHash<QString, QString> buildTable(const char *LanguageRow::*column)
{
    QHash<QString, QString> table;
    for (const LanguageRow &row : kLanguages) {
        const QString language = QString::fromLatin1(row.name);
        const auto keys = QString::fromLatin1(row.*column).split(u' ', Qt::SkipEmptyParts);
        for (const QString &key : keys)
            table.insert(key, language);
    }
    return table;
}

} // namespace

const QHash<QString, QString> &extensionTable()
{
    static const QHash<QString, QString> table = buildTable(&LanguageRow::extensions);
    return table;
}

const QHash<QString, QString> &fileNameTable()
{
    static const QHash<QString, QString> table = buildTable(&LanguageRow::fileNames);
    return table;
}

const QHash<QString, QString> &fenceAliasTable()
{
    static const QHash<QString, QString> table = buildTable(&LanguageRow::aliases);
    return table;
}

QString languageForFileName(const QString &lowerCaseFileName)
{
    return fileNameTable().value(lowerCaseFileName);
}

QString languageForSuffix(const QString &lowerCaseSuffix)
{
    return extensionTable().value(lowerCaseSuffix);
}

QString languageForFenceInfo(const QString &info)
{
    const QString trimmed = info.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size()) {
        const QChar c = trimmed.at(end);
        if (c.isSpace() || c == u',' || c == u';' || c == u'{')
            break;
        ++end;
    }
    const QString word = trimmed.left(end).toLower();
    if (word.isEmpty())
        return {};
    const auto alias = fenceAliasTable().constFind(word);
    if (alias != fenceAliasTable().constEnd())
        return alias.value();
    return extensionTable().value(word);
}

CommentTokens commentTokens(const QString &language)
{
    static const QHash<QString, const CommentRow *> table = [] {
        QHash<QString, const CommentRow *> t;
        for (const CommentRow &row : kComments)
            t.insert(QString::fromLatin1(row.name), &row);
        return t;
    }();
    const CommentRow *row = table.value(language, nullptr);
    if (!row)
        return {};
    return {QString::fromLatin1(row->line),
            QString::fromLatin1(row->blockStart),
            QString::fromLatin1(row->blockEnd),
            true};
}

QByteArray lexerName(const QString &language)
{
    static const QHash<QString, QByteArray> table = [] {
        QHash<QString, QByteArray> t;
        for (const LanguageRow &row : kLanguages) {
            if (*row.lexer)
                t.insert(QString::fromLatin1(row.name), QByteArray(row.lexer));
        }
        return t;
    }();
    return table.value(language);
}

QString keyForDisplayName(const QString &name)
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const auto &pair : kDisplayKeys)
            t.insert(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
        return t;
    }();
    return table.value(name);
}

} // namespace codelang
