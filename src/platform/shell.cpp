#include "platform/shell.h"

#include "platform/nativefs.h"
#include "platform/pathcase.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSaveFile>
#include <QUuid>

namespace shell {
namespace {

const QString kGnomeCopied = QStringLiteral("x-special/gnome-copied-files");
const QString kKdeCut = QStringLiteral("application/x-kde-cutselection");
const QString kFileManager = QStringLiteral("org.freedesktop.FileManager1");

bool samePath(const QString &a, const QString &b)
{
    return pathcase::sameName(a, b);
}

bool startsWithFolder(const QString &path, const QString &folder)
{
    return path.startsWith(folder + QLatin1Char('/'), pathcase::sensitivity());
}

QString absolute(const QString &path)
{
    return QFileInfo(QDir(path).absolutePath()).absoluteFilePath();
}

bool fileManagerAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const auto reply = bus.interface()->isServiceRegistered(kFileManager);
    if (reply.isValid() && reply.value())
        return true;
    // Activatable services are not registered until first called.
    const auto names = bus.interface()->activatableServiceNames();
    return names.isValid() && names.value().contains(kFileManager);
}

bool callFileManager(const QString &method, const QString &path)
{
    if (!fileManagerAvailable())
        return false;
    QDBusMessage msg = QDBusMessage::createMethodCall(
        kFileManager, QStringLiteral("/org/freedesktop/FileManager1"), kFileManager, method);
    msg << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(msg, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Copies a file through a save file in the target's folder, so that a target that is
// being replaced is never left half written.
bool copyFile(const QString &source, const QString &target, bool replace)
{
    if (!replace && QFileInfo::exists(target))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            out.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(target, in.permissions());
    return true;
}

bool copyTree(const QString &source, const QString &target, bool replace)
{
    const QFileInfo info(source);
    if (info.isSymLink()) {
        if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
            if (!replace)
                return false;
            QFile::remove(target);
        }
        return QFile::link(info.symLinkTarget(), target);
    }
    if (!info.isDir())
        return copyFile(source, target, replace);
    const QFileInfo t(target);
    if (t.exists() && !t.isDir())
        return false;
    if (t.exists() && !replace)
        return false;
    if (!QDir().mkpath(target))
        return false;
    bool ok = true;
    const QDir dir(source);
    const auto entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries)
        ok = copyTree(e.filePath(), target + QLatin1Char('/') + e.fileName(), replace) && ok;
    return ok;
}

bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool moveOne(const QString &source, const QString &target, bool replace)
{
    if (samePath(source, target))
        return true;
    const QFileInfo t(target);
    const bool targetExists = t.exists() || t.isSymLink();
    if (targetExists) {
        if (!replace)
            return false;
        const QFileInfo s(source);
        if (s.isDir() && !s.isSymLink() && t.isDir()) {
            // Replacing a folder merges into it, as the file managers do.
            bool ok = true;
            const auto entries = QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden
                                                            | QDir::System | QDir::NoDotAndDotDot);
            for (const QFileInfo &e : entries)
                ok = moveOne(e.filePath(), target + QLatin1Char('/') + e.fileName(), true) && ok;
            return ok && QDir().rmdir(source);
        }
        if (t.isDir() && !t.isSymLink())
            return false;
        // Move aside first so that a failed move keeps the old target.
        const QString aside = target + QStringLiteral(".orvelle-")
                              + QUuid::createUuid().toString(QUuid::Id128).left(8);
        if (!nativefs::renameNoReplace(target, aside))
            return false;
        if (!moveOne(source, target, false)) {
            nativefs::renameNoReplace(aside, target);
            return false;
        }
        removeTree(aside);
        return true;
    }
    if (nativefs::renameNoReplace(source, target))
        return true;
    if (QFileInfo::exists(target))
        return false;
    // Another device: copy, then remove the source only when the copy is whole.
    if (!copyTree(source, target, false)) {
        removeTree(target);
        return false;
    }
    if (!removeTree(source))
        return false;
    return true;
}

} // namespace

QMimeData *fileListMimeData(const QStringList &paths, bool cut)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    QByteArray gnome = cut ? QByteArrayLiteral("cut") : QByteArrayLiteral("copy");
    QStringList plain;
    for (const QString &p : paths) {
        const QUrl url = QUrl::fromLocalFile(p);
        urls << url;
        gnome += '\n' + url.toEncoded();
        plain << QDir::toNativeSeparators(p);
    }
    data->setUrls(urls);
    data->setData(kGnomeCopied, gnome);
    if (cut)
        data->setData(kKdeCut, QByteArrayLiteral("1"));
    data->setText(plain.join(QLatin1Char('\n')));
    return data;
}

QStringList filesFromMimeData(const QMimeData *data, bool *cut)
{
    if (cut)
        *cut = false;
    QStringList files;
    if (!data)
        return files;
    QList<QUrl> urls = data->urls();
    const QByteArray gnome = data->data(kGnomeCopied);
    if (!gnome.isEmpty()) {
        const QList<QByteArray> lines = gnome.split('\n');
        if (cut && lines.value(0).trimmed() == "cut")
            *cut = true;
        if (urls.isEmpty()) {
            for (int i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                if (!line.isEmpty())
                    urls << QUrl::fromEncoded(line);
            }
        }
    }
    if (cut && !*cut && data->data(kKdeCut).trimmed() == "1")
        *cut = true;
    for (const QUrl &u : std::as_const(urls))
        if (u.isLocalFile())
            files << u.toLocalFile();
    return files;
}

void copyFilesToClipboard(const QStringList &paths, bool cut, WId)
{
    if (paths.isEmpty())
        return;
    QGuiApplication::clipboard()->setMimeData(fileListMimeData(paths, cut));
}

const QMimeData *clipboardFileData()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return nullptr;
    bool cut = false;
    return filesFromMimeData(data, &cut).isEmpty() ? nullptr : data;
}

QStringList readClipboardFiles(WId, bool *cut)
{
    if (cut)
        *cut = false;
    return filesFromMimeData(clipboardFileData(), cut);
}

bool clipboardHasFiles()
{
    return clipboardFileData() != nullptr;
}

QStringList conflictingSources(const QStringList &sources, const QString &destination)
{
    QStringList out;
    if (destination.isEmpty())
        return out;
    const QDir dest(QDir(destination).absolutePath());
    for (const QString &s : sources) {
        const QFileInfo info(s);
        const QFileInfo there(dest.filePath(info.fileName()));
        if (there.exists() || there.isSymLink())
            out << info.absoluteFilePath();
    }
    return out;
}

QString
uniqueTargetPath(const QString &destination, const QFileInfo &source, const QStringList &reserved)
{
    auto taken = [&](const QString &candidate) {
        const QFileInfo c(candidate);
        if (c.exists() || c.isSymLink())
            return true;
        for (const QString &r : reserved)
            if (samePath(r, candidate))
                return true;
        return false;
    };
    const QString name = source.fileName();
    const QString first = destination + QLatin1Char('/') + name;
    if (!taken(first))
        return first;
    QString base = name;
    QString ending;
    if (!source.isDir() && !source.suffix().isEmpty()) {
        base = source.completeBaseName();
        ending = QLatin1Char('.') + source.suffix();
    }
    for (int n = 2;; ++n) {
        const QString candidate
            = destination + QStringLiteral("/%1 (%2)%3").arg(base).arg(n).arg(ending);
        if (!taken(candidate))
            return candidate;
    }
}

QList<Transfer> planTransfers(const QStringList &sources, const QString &destination, bool replace)
{
    QList<Transfer> plan;
    if (destination.isEmpty())
        return plan;
    const QString dest = QDir(destination).absolutePath();
    QStringList reserved;
    for (const QString &s : sources) {
        const QString abs = absolute(s);
        if (!abs.isEmpty() && (samePath(dest, abs) || startsWithFolder(dest, abs)))
            continue;
        const QFileInfo info(abs);
        QString target = dest + QLatin1Char('/') + info.fileName();
        if (!replace)
            target = uniqueTargetPath(dest, info, reserved);
        else if (samePath(target, abs))
            continue;
        reserved << target;
        plan << Transfer{abs, target};
    }
    return plan;
}

QStringList droppableSources(const QList<QUrl> &urls, const QString &destination)
{
    QStringList out;
    if (destination.isEmpty())
        return out;
    const QString dest = QDir(destination).absolutePath();
    for (const QUrl &u : urls) {
        if (!u.isLocalFile())
            continue;
        const QString abs = absolute(u.toLocalFile());
        const QString parent = QFileInfo(abs).absolutePath();
        if (samePath(parent, dest) || samePath(abs, dest) || startsWithFolder(dest, abs))
            continue;
        out << abs;
    }
    return out;
}

bool transferPairs(const QList<Transfer> &plan, bool move, bool noConfirmation, WId)
{
    if (plan.isEmpty())
        return false;
    bool ok = true;
    for (const Transfer &t : plan) {
        if (!QFileInfo(t.source).exists() && !QFileInfo(t.source).isSymLink()) {
            ok = false;
            continue;
        }
        const bool done = move ? moveOne(t.source, t.target, noConfirmation)
                               : copyTree(t.source, t.target, noConfirmation);
        ok = done && ok;
    }
    return ok;
}

bool transferInto(const QStringList &sources, const QString &destination, bool move, WId)
{
    if (sources.isEmpty() || destination.isEmpty())
        return false;
    const QString dest = QDir(destination).absolutePath();
    bool ok = true;
    for (const QString &s : sources) {
        const QString abs = absolute(s);
        if (samePath(dest, abs) || startsWithFolder(dest, abs)) {
            ok = false;
            continue;
        }
        const QString target = dest + QLatin1Char('/') + QFileInfo(abs).fileName();
        if (samePath(target, abs))
            continue;
        const bool done = move ? moveOne(abs, target, false) : copyTree(abs, target, false);
        ok = done && ok;
    }
    return ok;
}

void execute(WId window, const QString &path, const QString &verb)
{
    if (verb == QLatin1String("openas"))
        openWith(window, path);
    else if (verb == QLatin1String("properties"))
        showProperties(window, path);
    else if (verb == QLatin1String("runas"))
        run(window, path, true);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void open(WId, const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void openDefault(const QString &path, std::function<void(bool ok, const QString &error)> done)
{
    auto *process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({path});
    process->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, done](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->deleteLater();
                         if (done)
                             done(false,
                                  QCoreApplication::translate(
                                      "shell", "o programa xdg-open não foi encontrado (pacote \"xdg-utils\")"));
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, done](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (!done)
                             return;
                         if (status == QProcess::NormalExit && code == 0)
                             done(true, QString());
                         else
                             done(false,
                                  QCoreApplication::translate(
                                      "shell", "nenhum programa do sistema abre este tipo de arquivo"));
                     });
    process->start();
}

void openWith(WId, const QString &path)
{
    // The desktop portal asks the user for the program when "ask" is set.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage msg
            = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                             QStringLiteral("/org/freedesktop/portal/desktop"),
                                             QStringLiteral("org.freedesktop.portal.OpenURI"),
                                             QStringLiteral("OpenURI"));
        QVariantMap options;
        options.insert(QStringLiteral("ask"), true);
        msg << QString() << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) << options;
        const QDBusMessage reply = bus.call(msg, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool run(WId, const QString &path, bool asAdministrator)
{
    if (asAdministrator)
        return false;
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    if (!info.isExecutable())
        return false;
    return QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath());
}

void showProperties(WId, const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    if (!callFileManager(QStringLiteral("ShowItemProperties"), path))
        revealInExplorer(path);
}

void revealInExplorer(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return;
    if (callFileManager(QStringLiteral("ShowItems"), info.absoluteFilePath()))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace shell
