#include "window/icons/icons.h"

#include <QDir>
#include <QFileInfo>

// File-type icons: the icon of a file chosen from its name alone.
namespace icons {
namespace {

struct KindGroup
{
    const char *kind;
    std::initializer_list<const char *> suffixes;
};

QString suffixOf(const QString &path)
{
    // QFileInfo::suffix of the last component, without touching the disk.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString fileNameOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return path.mid(slash + 1);
}

} // namespace

QString kindForFileName(const QString &lowerName)
{
    if (lowerName == QLatin1String("dockerfile")
        || lowerName.startsWith(QLatin1String("dockerfile.")))
        return QStringLiteral("docker");
    if (lowerName == QLatin1String("makefile"))
        return QStringLiteral("makefile");
    if (lowerName == QLatin1String("cmakelists.txt"))
        return QStringLiteral("cmake");
    return {};
}

QString kindForSuffix(const QString &lowerSuffix)
{
    static const QHash<QString, QString> table = [] {
        static const KindGroup groups[] = {
            {"markdown", {"md", "markdown", "mdx"}},
            {"document", {"txt", "text", "rtf", "rst", "adoc", "asciidoc", "tex", "latex", "sty"}},
            {"log", {"log"}},
            {"json", {"json", "jsonc", "json5", "geojson", "ndjson", "jsonl", "ipynb"}},
            {"xml",
             {"xml",
              "xsd",
              "xsl",
              "xslt",
              "plist",
              "csproj",
              "vcxproj",
              "vbproj",
              "props",
              "targets"}},
            {"table", {"csv", "tsv"}},
            {"yaml", {"yaml", "yml"}},
            {"toml", {"toml"}},
            {"tune",
             {"ini",
              "cfg",
              "conf",
              "env",
              "properties",
              "reg",
              "iss",
              "tf",
              "tfvars",
              "hcl",
              "editorconfig",
              "npmrc"}},
            {"database", {"sqlite", "db", "parquet", "duckdb", "ora", "dsx"}},
            {"python", {"py", "pyw", "pyi"}},
            {"javascript", {"js", "mjs", "cjs"}},
            {"typescript", {"ts", "mts", "cts"}},
            {"react", {"jsx"}},
            {"react_ts", {"tsx"}},
            {"vue", {"vue"}},
            {"html", {"html", "htm", "xhtml"}},
            {"css", {"css"}},
            {"sass", {"scss", "sass"}},
            {"less", {"less"}},
            {"c", {"c"}},
            {"cpp", {"cpp", "cc", "cxx", "c++"}},
            {"h", {"h"}},
            {"hpp", {"hpp", "hh", "hxx"}},
            {"csharp", {"cs"}},
            {"java", {"java"}},
            {"go", {"go"}},
            {"rust", {"rs"}},
            {"ruby", {"rb"}},
            {"php", {"php", "php3", "php4", "php5", "php7", "php8", "phtml"}},
            {"swift", {"swift"}},
            {"kotlin", {"kt", "kts"}},
            {"dart", {"dart"}},
            {"lua", {"lua"}},
            {"r", {"r"}},
            {"julia", {"jl"}},
            {"console", {"sh", "bash", "zsh", "fish", "bat", "cmd"}},
            {"powershell", {"ps1", "psm1", "psd1"}},
            {"cmake", {"cmake"}},
            {"makefile", {"mk", "mak"}},
            {"key", {"pem", "key", "crt", "cer", "pub"}},
            {"lock", {"lock"}},
            {"font", {"ttf", "otf", "woff", "woff2", "eot"}},
            {"image", {"png",  "jpg", "jpeg", "gif",  "bmp",  "webp", "ico",  "tif",
                       "tiff", "jxl", "avif", "heic", "heif", "tga",  "icns", "wbmp",
                       "cur",  "pbm", "pgm",  "ppm",  "xpm",  "xbm",  "svg"}},
            {"video", {"mp4", "mov", "mkv", "webm", "avi", "m4v"}},
            {"audio", {"mp3", "wav", "m4a", "ogg", "flac", "aac", "wma"}},
            {"pdf", {"pdf"}},
            {"zip", {"zip", "7z", "rar", "gz", "tar", "bz2", "xz", "tgz", "cab", "iso"}},
            {"git", {"gitignore", "gitattributes", "gitmodules", "diff", "patch"}},
            {"docker", {"dockerfile", "containerfile", "dockerignore"}},
            {"sql", {"sql", "tsql", "mysql", "pls", "plb", "pks", "pkb", "plsql"}},
            {"ada", {"adb", "ads"}},
            {"assembly", {"asm", "nasm", "s"}},
            {"canvas", {"canvas"}},
            {"cobol", {"cob", "cbl", "cpy"}},
            {"clojure", {"clj", "cljs", "cljc", "edn"}},
            {"coffeescript", {"coffee"}},
            {"erlang", {"erl", "hrl"}},
            {"fsharp", {"fs", "fsi", "fsx"}},
            {"fortran", {"f", "for", "f90", "f95", "f03"}},
            {"gdscript", {"gd"}},
            {"haskell", {"hs", "lhs"}},
            {"lisp", {"lisp", "lsp", "cl", "el"}},
            {"matlab", {"m"}},
            {"nim", {"nim", "nims", "nimble"}},
            {"nix", {"nix"}},
            {"pascal", {"pas", "pp"}},
            {"perl", {"pl", "pm"}},
            {"protobuf", {"proto"}},
            {"scheme", {"scm", "ss", "rkt"}},
            {"tcl", {"tcl", "tk"}},
            {"verilog", {"v", "sv", "svh", "vh", "vhd", "vhdl"}},
            {"zig", {"zig"}},
        };
        QHash<QString, QString> hash;
        hash.reserve(239);
        for (const KindGroup &g : groups)
            for (const char *s : g.suffixes)
                hash.insert(QString::fromLatin1(s), QString::fromLatin1(g.kind));
        return hash;
    }();
    return table.value(lowerSuffix);
}

const QSet<QString> &svgFileTypeKinds()
{
    static const QSet<QString> kinds = [] {
        QSet<QString> set;
        const QStringList names
            = QDir(QStringLiteral(":/icons"))
                  .entryList({QStringLiteral("ft-*.svg")}, QDir::Files, QDir::Unsorted);
        for (const QString &n : names)
            set.insert(n.mid(3, n.size() - 7));
        return set;
    }();
    return kinds;
}

QString fileTypeIconPath(const QString &kind)
{
    return QStringLiteral(":/icons/ft-") + kind
           + (svgFileTypeKinds().contains(kind) ? QStringLiteral(".svg") : QStringLiteral(".png"));
}

const QIcon &cachedIcon(const QString &name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, icon(name));
    return it.value();
}

const QIcon &cachedFileIcon(const QString &resourcePath)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.find(resourcePath);
    if (it == cache.end())
        it = cache.insert(resourcePath, QIcon(resourcePath));
    return it.value();
}

QIcon forFile(const QString &path)
{
    const QString suffix = suffixOf(path);
    const QString lower = suffix.toLower();
    if (lower == QLatin1String("zuc"))
        return cachedIcon(QStringLiteral("database"));
    if (lower == QLatin1String("zuh"))
        return cachedIcon(QStringLiteral("globe"));
    if (lower == QLatin1String("zuq"))
        return cachedIcon(QStringLiteral("funnel"));
    if (lower == QLatin1String("zus") || lower == QLatin1String("zush"))
        return cachedIcon(QStringLiteral("terminal-network"));
    if (lower == QLatin1String("zue") || lower == QLatin1String("zusm"))
        return cachedIcon(QStringLiteral("lock"));
    if (lower == QLatin1String("zut"))
        return cachedIcon(QStringLiteral("clipboard-task"));
    if (lower == QLatin1String("zub"))
        return cachedIcon(QStringLiteral("notebook"));
    if (lower == QLatin1String("zud"))
        return cachedIcon(QStringLiteral("table"));

    QString kind = kindForFileName(fileNameOf(path).toLower());
    if (kind.isEmpty())
        kind = kindForSuffix(lower);
    if (kind.isEmpty())
        return {};
    return cachedFileIcon(fileTypeIconPath(kind));
}

bool hasFolderNote(const QString &folderPath)
{
    return QFileInfo::exists(folderPath + QStringLiteral("/index.md"));
}

QIcon folderNoteIcon()
{
    return cachedFileIcon(QStringLiteral(":/icons/ft-folder-note.png"));
}

QIcon folderTemplateIcon()
{
    return cachedFileIcon(QStringLiteral(":/icons/ft-folder-template.svg"));
}

} // namespace icons
