#include "app/core/welcome/welcomeworkspace.h"

#include "app/store/store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace welcomeworkspace {

namespace {

struct Language
{
    const char *code;
    const char *folder;
    const char *name; // UTF-8
};

constexpr Language kLanguages[] = {
    {"pt", "pt_BR", "Orvelle - Bem-Vindo"},
    {"en", "en", "Orvelle - Welcome"},
    {"es", "es", "Orvelle - Bienvenida"},
    {"de", "de", "Orvelle - Willkommen"},
    {"fr", "fr", "Orvelle - Bienvenue"},
    {"it", "it", "Orvelle - Benvenuto"},
    {"ja", "ja", "Orvelle - ようこそ"},
    {"zh", "zh", "Orvelle - 欢迎"},
    {"ko", "ko", "Orvelle - 환영합니다"},
    {"ru", "ru", "Orvelle - Добро пожаловать"},
};

constexpr const char *kStartPages[] = {
    "Start here.md",    "Comece aqui.md",   "Empieza aquí.md", "Hier starten.md",
    "Commencez ici.md", "はじめに.md",      "从这里开始.md",   "Inizia qui.md",
    "여기서 시작.md",   "Начните здесь.md", "Welcome.html",    "Bem Vindo.html",
    "Bienvenida.html",  "Willkommen.html",  "Bienvenue.html",  "ようこそ.html",
    "欢迎.html",        "Benvenuto.html",   "환영합니다.html", "Добро пожаловать.html",
};

constexpr char kLastFolderKey[] = "lastFolder";

QString templateFolder(const QString &appDir, const char *folder)
{
    return appDir + QStringLiteral("/data/welcome/") + QString::fromUtf8(folder);
}

} // namespace

QString source(const QString &language, const QString &appDir, QString *name)
{
    const QString prefix = language.left(2);
    const Language *row = &kLanguages[1];
    for (const Language &l : kLanguages) {
        if (prefix == QLatin1String(l.code)) {
            row = &l;
            break;
        }
    }
    QString folder = templateFolder(appDir, row->folder);
    QString folderName = QString::fromUtf8(row->name);
    if (!QFileInfo(folder).isDir()) {
        folder = templateFolder(appDir, kLanguages[0].folder);
        folderName = QString::fromUtf8(kLanguages[0].name);
    }
    if (appDir.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    if (name)
        *name = folderName;
    return folder;
}

bool copyFolderTree(const QString &source, const QString &destination)
{
    const QDir from(source);
    if (source.isEmpty() || !from.exists() || !QDir().mkpath(destination))
        return false;
    const QDir to(destination);
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString target = to.filePath(from.relativeFilePath(entry.absoluteFilePath()));
        if (entry.isDir()) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        if (QFileInfo::exists(target) && !QFile::remove(target))
            return false;
        if (!QFile::copy(entry.absoluteFilePath(), target))
            return false;
        // An installed template may be read-only; the user's copy is theirs to edit.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    return true;
}

QString prepare(const QString &templateDir, const QString &destDir)
{
    if (destDir.isEmpty())
        return QString();
    if (QFileInfo(destDir).isDir())
        return destDir;
    return copyFolderTree(templateDir, destDir) ? destDir : QString();
}

QString pageIn(const QString &dir)
{
    const QDir folder(dir);
    for (const char *page : kStartPages) {
        const QString path = folder.filePath(QString::fromUtf8(page));
        if (QFileInfo(path).isFile())
            return QFileInfo(path).absoluteFilePath();
    }
    return QString();
}

QString
firstRun(Store &store, const QString &language, const QString &appDir, const QString &documentsDir)
{
    if (store.contains(QLatin1String(kLastFolderKey)))
        return QString();
    QString name;
    const QString templateDir = source(language, appDir, &name);
    if (templateDir.isEmpty() || documentsDir.isEmpty())
        return QString();
    const QString destination = prepare(templateDir, QDir(documentsDir).filePath(name));
    if (destination.isEmpty())
        return QString();
    store.setValue(QLatin1String(kLastFolderKey), destination);
    store.touchWorkspace(destination);
    return destination;
}

} // namespace welcomeworkspace
