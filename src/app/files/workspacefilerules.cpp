#include "app/files/workspacefilerules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace workspacefiles {

namespace {

const QStringList &skippedFolders()
{
    static const QStringList names = {QStringLiteral("node_modules"),
                                      QStringLiteral(".venv"),
                                      QStringLiteral("venv"),
                                      QStringLiteral("__pycache__"),
                                      QStringLiteral("build"),
                                      QStringLiteral("dist"),
                                      QStringLiteral("target"),
                                      QStringLiteral(".git"),
                                      QStringLiteral(".orvelle")};
    return names;
}

bool isBadNameChar(QChar c)
{
    if (c.unicode() < 32)
        return true;
    switch (c.unicode()) {
    case '<':
    case '>':
    case ':':
    case '|':
    case '?':
    case '*':
    case '"':
    case '\\':
        return true;
    default:
        return false;
    }
}

} // namespace

bool isSkippedFolderName(const QString &name)
{
    return skippedFolders().contains(name, Qt::CaseSensitive);
}

bool isIgnoredFileName(const QString &name)
{
    if (name == QLatin1String(".git"))
        return true;
    if (name.startsWith(QLatin1String("~$")))
        return true;
    if (name.startsWith(QLatin1String(".~lock.")) && name.endsWith(QLatin1Char('#')))
        return true;
    if (name.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive))
        return true;
    if (name.endsWith(QLatin1String(".zubak"), Qt::CaseInsensitive))
        return true;
    if (name == QLatin1String(".orvelle-reencrypt.json"))
        return true;
    return name.compare(QLatin1String("Thumbs.db"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String(".DS_Store"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("desktop.ini"), Qt::CaseInsensitive) == 0;
}

bool isInSkippedFolder(const QString &relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (int i = 0; i < parts.size() - 1; ++i) {
        if (isSkippedFolderName(parts.at(i)))
            return true;
    }
    return isIgnoredFileName(parts.last());
}

QStringList defaultIgnorePatterns()
{
    QStringList out;
    for (const QString &f : skippedFolders())
        out << f + QLatin1Char('/');
    out << QStringLiteral("~$*") << QStringLiteral(".~lock.*#") << QStringLiteral("*.tmp")
        << QStringLiteral("*.zubak") << QStringLiteral(".orvelle-reencrypt.json")
        << QStringLiteral("Thumbs.db") << QStringLiteral(".DS_Store")
        << QStringLiteral("desktop.ini");
    return out;
}

bool isSecretFile(const QString &fileName)
{
    const QString n = fileName.toLower();
    if (n.endsWith(QLatin1String(".private.env.json")))
        return true;
    if (n == QLatin1String(".env"))
        return true;
    if (n.startsWith(QLatin1String(".env."))) {
        return n != QLatin1String(".env.example") && n != QLatin1String(".env.sample")
               && n != QLatin1String(".env.template");
    }
    return n == QLatin1String("id_rsa") || n == QLatin1String("id_ed25519")
           || n == QLatin1String("id_ecdsa") || n == QLatin1String("id_dsa");
}

QStringList secretExcludePathspecs()
{
    // git globs cannot say ".env.* except three names", so the exceptions are spelled out
    // letter by letter.
    const QString p = QStringLiteral(":(exclude,top,glob,icase)**/");
    QStringList out;
    out << p + QStringLiteral(".env") << p + QStringLiteral(".env.")
        << p + QStringLiteral(".env.[!est]*");
    for (const QString w :
         {QStringLiteral("example"), QStringLiteral("sample"), QStringLiteral("template")}) {
        for (int i = 1; i < w.size(); ++i) {
            out << p + QStringLiteral(".env.") + w.left(i);
            out << p + QStringLiteral(".env.") + w.left(i) + QStringLiteral("[!") + w.at(i)
                       + QStringLiteral("]*");
        }
        out << p + QStringLiteral(".env.") + w + QStringLiteral("?*");
    }
    out << p + QStringLiteral("*.private.env.json");
    for (const char *k : {"id_rsa", "id_ed25519", "id_ecdsa", "id_dsa"})
        out << p + QLatin1String(k);
    return out;
}

int cloudDriveKind(const QString &path, const QStringList &roots)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString &r : roots) {
        if (r.isEmpty())
            continue;
        QString root = QDir::cleanPath(r);
        root.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (root.isEmpty())
            continue;
        if (p.compare(root, Qt::CaseInsensitive) == 0)
            return OneDrive;
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        if (p.startsWith(prefix, Qt::CaseInsensitive))
            return OneDrive;
    }

    struct Row
    {
        int kind;
        QStringList equal;
        QStringList starts;
    };
    static const QList<Row> rows = {
        {OneDrive,
         {QStringLiteral("OneDrive")},
         {QStringLiteral("OneDrive -"), QStringLiteral("OneDrive-")}},
        {Dropbox,
         {QStringLiteral("Dropbox")},
         {QStringLiteral("Dropbox ("), QStringLiteral("Dropbox-")}},
        {GoogleDrive,
         {QStringLiteral("Google Drive"),
          QStringLiteral("GoogleDrive"),
          QStringLiteral("My Drive"),
          QStringLiteral("Meu Drive"),
          QStringLiteral("Mi unidad"),
          QStringLiteral("Mon Drive"),
          QStringLiteral("Meine Ablage"),
          QStringLiteral("Il mio Drive")},
         {QStringLiteral("GoogleDrive-")}},
        {ICloudDrive,
         {QStringLiteral("iCloud Drive"),
          QStringLiteral("iCloudDrive"),
          QStringLiteral("Mobile Documents"),
          QStringLiteral("com~apple~CloudDocs")},
         {}},
    };
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        for (const Row &row : rows) {
            for (const QString &e : row.equal) {
                if (part.compare(e, Qt::CaseInsensitive) == 0)
                    return row.kind;
            }
            for (const QString &s : row.starts) {
                if (part.startsWith(s, Qt::CaseInsensitive))
                    return row.kind;
            }
        }
    }
    return NoCloudDrive;
}

QStringList oneDriveRoots()
{
    QStringList out;
    for (const char *var : {"OneDrive", "OneDriveCommercial", "OneDriveConsumer"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            out << v;
    }
    return out;
}

QString numberedName(const QString &filePath, const QString &tag)
{
    const QString name = QFileInfo(filePath).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot + 1);
    QString out = QStringLiteral("%1 (%2)").arg(base, tag);
    if (!suffix.isEmpty())
        out += QLatin1Char('.') + suffix;
    return out;
}

QString parseConflictName(const QString &fileName)
{
    static const QRegularExpression re(
        QStringLiteral("^(.+) \\([0-9a-f]{8}(?: [0-9]+)?\\)(\\.[^./\\\\]*)?$"));
    const QRegularExpressionMatch m = re.match(fileName);
    if (!m.hasMatch())
        return QString();
    return m.captured(1) + m.captured(2);
}

bool isReservedDeviceName(const QString &component)
{
    QString stem = component;
    const int dot = stem.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        stem = stem.left(dot);
    while (stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    stem = stem.toLower();
    if (stem == QLatin1String("con") || stem == QLatin1String("prn") || stem == QLatin1String("aux")
        || stem == QLatin1String("nul"))
        return true;
    if (stem.size() != 4)
        return false;
    if (!stem.startsWith(QLatin1String("com")) && !stem.startsWith(QLatin1String("lpt")))
        return false;
    const QChar d = stem.at(3);
    return (d >= QLatin1Char('1') && d <= QLatin1Char('9')) || d == QChar(0x00B9)
           || d == QChar(0x00B2) || d == QChar(0x00B3);
}

int checkPathComponents(const QString &relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        for (QChar c : part) {
            if (isBadNameChar(c))
                return 1;
        }
        if (isReservedDeviceName(part))
            return 2;
        if (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
            return 3;
    }
    return 0;
}

SizeLimitError parseSizeLimitError(const QString &errorText)
{
    static const QRegularExpression any(
        QStringLiteral("GH001|exceeds GitHub's file size limit|which exceed the [\\d.]+ ?[MG]iB "
                       "limit|file that is \\d+ ?MB or larger"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression file(QStringLiteral("File (.+?) is [\\d.]+ ?MB; this exceeds"));
    SizeLimitError out;
    if (!any.match(errorText).hasMatch())
        return out;
    out.matched = true;
    auto it = file.globalMatch(errorText);
    while (it.hasNext()) {
        const QString name = it.next().captured(1).trimmed();
        if (!out.files.contains(name))
            out.files << name;
    }
    return out;
}

int sizeLimitClass(qint64 bytes)
{
    if (bytes > 104857600)
        return 2;
    if (bytes > 52428800)
        return 1;
    return 0;
}

QString caseFoldKey(const QString &path)
{
    return path.toCaseFolded();
}

} // namespace workspacefiles
