#include "app/files/filekind.h"

#include "platform/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>

namespace filekind {

namespace {

constexpr qint64 kHeadBytes = 8192;
constexpr qint64 kTextLikeMaxBytes = 1048576;

QByteArray head(const QString &path, bool *ok)
{
    // Never a blocking open: a FIFO or a device is not read at all.
    QByteArray bytes;
    *ok = regularfile::readPrefix(path, kHeadBytes, &bytes);
    return bytes;
}

} // namespace

QString suffixOf(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

bool isAudioSuffix(const QString &suffix)
{
    static const QSet<QString> audio = {QStringLiteral("wav"),
                                        QStringLiteral("m4a"),
                                        QStringLiteral("mp3"),
                                        QStringLiteral("aac"),
                                        QStringLiteral("m4b"),
                                        QStringLiteral("mp4"),
                                        QStringLiteral("wma"),
                                        QStringLiteral("flac")};
    return audio.contains(suffix.toLower());
}

bool isNonTextSuffix(const QString &suffix)
{
    static const QSet<QString> nonText = [] {
        QSet<QString> s;
        for (const char *x :
             {"dll",   "exe",  "com",  "msi", "lnk",  "scr",  "cpl",   "obj", "o",    "lib",
              "a",     "pdb",  "ilk",  "exp", "bin",  "dat",  "class", "pyc", "pyo",  "so",
              "dylib", "wasm", "node", "ttf", "otf",  "woff", "woff2", "eot", "db",   "sqlite",
              "mp3",   "mp4",  "avi",  "mkv", "mov",  "wav",  "flac",  "ogg", "webm", "doc",
              "docx",  "xls",  "xlsx", "ppt", "pptx", "odt",  "ods",   "7z",  "rar",  "gz",
              "tar",   "bz2",  "xz",   "cab", "iso",  "jar",  "wim"})
            s.insert(QString::fromLatin1(x));
        return s;
    }();
    return nonText.contains(suffix.toLower());
}

bool isExecutableSuffix(const QString &suffix)
{
    static const QSet<QString> exe = {QStringLiteral("exe"),
                                      QStringLiteral("com"),
                                      QStringLiteral("msi"),
                                      QStringLiteral("lnk"),
                                      QStringLiteral("scr"),
                                      QStringLiteral("cpl")};
    return exe.contains(suffix.toLower());
}

bool isImageSuffix(const QString &suffix)
{
    static const QSet<QString> images = {QStringLiteral("png"),
                                         QStringLiteral("jpg"),
                                         QStringLiteral("jpeg"),
                                         QStringLiteral("gif"),
                                         QStringLiteral("bmp"),
                                         QStringLiteral("webp"),
                                         QStringLiteral("ico"),
                                         QStringLiteral("svg"),
                                         QStringLiteral("tif"),
                                         QStringLiteral("tiff"),
                                         QStringLiteral("heic"),
                                         QStringLiteral("avif"),
                                         QStringLiteral("jxl")};
    return images.contains(suffix);
}

bool isDocumentSuffix(const QString &suffix)
{
    static const QSet<QString> documents = {QStringLiteral("docx"),
                                            QStringLiteral("odt"),
                                            QStringLiteral("epub"),
                                            QStringLiteral("pptx"),
                                            QStringLiteral("rtf"),
                                            QStringLiteral("odp"),
                                            QStringLiteral("bib"),
                                            QStringLiteral("ris")};
    return documents.contains(suffix);
}

bool isArchive(const QString &path)
{
    if (suffixOf(path) == QLatin1String("zip"))
        return true;
    const QString name = QFileInfo(path).fileName().toLower();
    static const char *const kinds[] = {".7z",
                                        ".rar",
                                        ".tar",
                                        ".tgz",
                                        ".tar.gz",
                                        ".tar.bz2",
                                        ".tbz2",
                                        ".tar.xz",
                                        ".txz",
                                        ".cab",
                                        ".iso"};
    for (const char *kind : kinds) {
        if (name.endsWith(QLatin1String(kind)))
            return true;
    }
    return false;
}

bool isHtmlFile(const QString &path)
{
    const QString s = suffixOf(path);
    return s == QLatin1String("html") || s == QLatin1String("htm");
}

bool isMarkdownFile(const QString &path)
{
    const QString s = suffixOf(path);
    return s == QLatin1String("md") || s == QLatin1String("markdown");
}

bool isSqlFile(const QString &path)
{
    return suffixOf(path) == QLatin1String("sql");
}

bool isBundleFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    const QString name = info.fileName();
    auto endsWith = [&name](const char *suffix) {
        return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
    };
    return endsWith(".zut") || endsWith(".zub") || endsWith(".zud");
}

bool needsWorkspace(const QString &path)
{
    static const QSet<QString> kinds = {QStringLiteral("zuc"),
                                        QStringLiteral("zue"),
                                        QStringLiteral("zusm"),
                                        QStringLiteral("zus"),
                                        QStringLiteral("zush"),
                                        QStringLiteral("zut"),
                                        QStringLiteral("zub"),
                                        QStringLiteral("zud")};
    return kinds.contains(suffixOf(path));
}

bool isGraphPath(const QString &path)
{
    return path == QLatin1String("orvelle://graph");
}

bool isEncryptedNote(const QString &path)
{
    const QString s = suffixOf(path);
    return s == QLatin1String("zue") || s == QLatin1String("zusm");
}

bool isBinaryFile(const QString &path)
{
    const QString s = suffixOf(path);
    if (isExecutableSuffix(s) || isNonTextSuffix(s))
        return true;
    bool ok = false;
    const QByteArray bytes = head(path, &ok);
    return ok && bytes.contains('\0');
}

bool isTextLike(const QString &path)
{
    const QString suffix = suffixOf(path);
    if (isImageSuffix(suffix) || suffix == QLatin1String("pdf"))
        return false;
    if (isExecutableSuffix(suffix) || isNonTextSuffix(suffix))
        return false;
    bool ok = false;
    if (head(path, &ok).contains('\0'))
        return false;
    return QFileInfo(path).size() <= kTextLikeMaxBytes;
}

bool hasRunner(const QString &path)
{
    static const QSet<QString> runnable = {QStringLiteral("py"),
                                           QStringLiteral("sh"),
                                           QStringLiteral("bash"),
                                           QStringLiteral("js"),
                                           QStringLiteral("mjs"),
                                           QStringLiteral("ts"),
                                           QStringLiteral("rb"),
                                           QStringLiteral("pl"),
                                           QStringLiteral("php"),
                                           QStringLiteral("lua"),
                                           QStringLiteral("r"),
                                           QStringLiteral("go"),
                                           QStringLiteral("ps1")};
    return runnable.contains(suffixOf(path));
}

bool looksTabular(const QString &path)
{
    bool ok = false;
    const QByteArray bytes = head(path, &ok);
    if (!ok || bytes.isEmpty())
        return false;
    QList<QByteArray> lines;
    for (const QByteArray &piece : bytes.split('\n')) {
        const QByteArray t = piece.trimmed();
        if (t.isEmpty())
            continue;
        lines << t;
        if (lines.size() == 5)
            break;
    }
    if (lines.size() < 2)
        return false;

    bool allJson = true;
    for (const QByteArray &l : lines) {
        QJsonParseError err;
        QJsonDocument::fromJson(l, &err);
        if (err.error != QJsonParseError::NoError) {
            allJson = false;
            break;
        }
    }
    if (allJson)
        return true;

    for (char sep : {',', '\t', ';'}) {
        const auto n = lines.first().count(sep);
        if (n == 0)
            continue;
        bool same = true;
        for (const QByteArray &l : lines) {
            if (l.count(sep) != n) {
                same = false;
                break;
            }
        }
        if (same)
            return true;
    }
    return false;
}

QString legacyPath(const QString &path)
{
    const QString s = suffixOf(path);
    QString to;
    if (s == QLatin1String("zush"))
        to = QStringLiteral("zus");
    else if (s == QLatin1String("zusm"))
        to = QStringLiteral("zue");
    else
        return path;
    return path.left(path.lastIndexOf(QLatin1Char('.'))) + QLatin1Char('.') + to;
}

QString upgradeLegacyFile(const QString &path)
{
    if (isGraphPath(path))
        return path;
    const QString newPath = legacyPath(path);
    if (newPath == path)
        return path;
    if (QFileInfo::exists(path)) {
        // QFile::rename never replaces an existing file
        if (!QFileInfo::exists(newPath))
            QFile::rename(path, newPath);
        return QFileInfo::exists(newPath) ? newPath : path;
    }
    return QFileInfo::exists(newPath) ? newPath : path;
}

Kind classify(const QString &path)
{
    Kind kind;
    kind.textLike = isTextLike(path);
    kind.markdown = isMarkdownFile(path);
    kind.runnable = hasRunner(path);
    kind.plainText = kind.textLike && !kind.markdown && !isHtmlFile(path)
                     && suffixOf(path) != QLatin1String("zuc") && !isSqlFile(path);
    return kind;
}

} // namespace filekind
