#include "app/files/ziparchive.h"

#include "app/files/zipmemberdevice.h"
#include "platform/libprobe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint64 kMiB = 1048576;
constexpr quint64 kMaxMember = 512 * kMiB;
constexpr qint64 kReadChunk = 1048576;
constexpr qint64 kStreamChunk = 65536;
constexpr qint64 kReserveAhead = 16 * 1048576;

// The ZIP engine under its Windows name; the probe maps it to the library packaged here.
constexpr char kZipLibrary[] = "zip.dll";

bool zipEngineAvailable()
{
    static const bool available = libprobe::canLoad(QString::fromLatin1(kZipLibrary));
    return available;
}

QString codeText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveText(zip_t *archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

QString tooLarge(quint64 bytes, const QString &name)
{
    return QStringLiteral("membro grande demais (%1 MB): %2").arg(bytes / kMiB).arg(name);
}

QString notFound(const QString &name)
{
    return QStringLiteral("membro não encontrado: %1").arg(name);
}

QString readFailed(const QString &name)
{
    return QStringLiteral("falha ao ler membro: %1").arg(name);
}

bool ratioTooHigh(quint64 size, quint64 compressed, qint64 maxRatio)
{
    return maxRatio > 0 && size > kMiB && size / qMax<quint64>(compressed, 1) > quint64(maxRatio);
}

QString systemError(int code)
{
    return qt_error_string(code);
}

mode_t processUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 022;
}

bool syncPath(const QByteArray &path, int flags)
{
    const int fd = ::open(path.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The file a save really replaces: a symbolic link stays a link to the rewritten file.
QString replaceTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A copy of the archive beside the target; libzip rewrites the copy, never the original.
bool makeWorkingCopy(const QString &target, QString *copyPath, bool *copied, QString *error)
{
    const QFileInfo info(target);
    QTemporaryFile copy(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                        + QStringLiteral(".XXXXXX"));
    copy.setAutoRemove(false);
    if (!copy.open()) {
        *error = copy.errorString();
        return false;
    }
    *copyPath = copy.fileName();
    *copied = info.exists();
    if (*copied) {
        QFile source(target);
        if (!source.open(QIODevice::ReadOnly)) {
            *error = source.errorString();
            copy.remove();
            return false;
        }
        QByteArray chunk;
        while (!(chunk = source.read(kReadChunk)).isEmpty()) {
            if (copy.write(chunk) != chunk.size()) {
                *error = copy.errorString();
                copy.remove();
                return false;
            }
        }
        if (source.error() != QFileDevice::NoError) {
            *error = source.errorString();
            copy.remove();
            return false;
        }
    }
    copy.close();
    return true;
}

// Puts the written copy in place of the target with one rename, keeping the target's mode.
bool replaceWith(const QString &written, const QString &target, QString *error)
{
    const QByteArray from = QFile::encodeName(written);
    const QByteArray to = QFile::encodeName(target);
    struct stat st;
    mode_t mode = 0666 & ~processUmask();
    if (::stat(to.constData(), &st) == 0) {
        if (::access(to.constData(), W_OK) != 0) {
            *error = systemError(errno);
            return false;
        }
        mode = st.st_mode & 07777;
    }
    if (::chmod(from.constData(), mode) != 0 || !syncPath(from, O_RDONLY)) {
        *error = systemError(errno);
        return false;
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        *error = systemError(errno);
        return false;
    }
    syncPath(QFile::encodeName(QFileInfo(target).absolutePath()), O_RDONLY | O_DIRECTORY);
    return true;
}

void reportProgress(zip_t *, double fraction, void *state)
{
    (*static_cast<std::function<void(double)> *>(state))(fraction);
}

int askCancel(zip_t *, void *state)
{
    return (*static_cast<std::function<bool()> *>(state))() ? 1 : 0;
}

} // namespace

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive()
{
    discardHandle();
}

bool ZipArchive::open(const QString &path)
{
    return openWithFlags(path, ZIP_CREATE);
}

bool ZipArchive::openReadOnly(const QString &path)
{
    return openWithFlags(path, ZIP_RDONLY);
}

bool ZipArchive::openWithFlags(const QString &path, int flags)
{
    discardHandle();
    m_entries.clear();
    m_pendingBytes.clear();
    m_pendingFiles.clear();

    if (!zipEngineAvailable()) {
        m_error = QStringLiteral("zip engine unavailable (%1 not found)")
                      .arg(libprobe::displayName(QString::fromLatin1(kZipLibrary)));
        return false;
    }

    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!archive) {
        m_error = code == ZIP_ER_NOENT ? QStringLiteral("arquivo não encontrado: %1").arg(path)
                                       : codeText(code);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count > m_maxEntries) {
        zip_discard(archive);
        m_error = QStringLiteral("o arquivo tem membros demais (mais de %1)").arg(m_maxEntries);
        return false;
    }
    m_zip = archive;
    m_path = path;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        ArchiveEntry entry;
        entry.name = QString::fromUtf8(st.name);
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entry.modified = (st.valid & ZIP_STAT_MTIME) ? qint64(st.mtime) : 0;
        entry.isDir = entry.name.endsWith(u'/');
        entry.encrypted
            = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        m_entries.append(entry);
    }
    return true;
}

void ZipArchive::discardHandle()
{
    for (const QPointer<ZipMemberDevice> &device : std::as_const(m_devices)) {
        if (device)
            device->detach();
    }
    m_devices.clear();
    if (m_zip) {
        zip_discard(m_zip);
        m_zip = nullptr;
    }
}

bool ZipArchive::isOpen() const
{
    return m_zip != nullptr;
}

QString ZipArchive::path() const
{
    return m_path;
}

QList<ArchiveEntry> ZipArchive::entries() const
{
    return m_entries;
}

qint64 ZipArchive::locate(const QString &name) const
{
    return zip_name_locate(m_zip, name.toUtf8().constData(), 0);
}

qint64 ZipArchive::statMember(const QString &name, struct zip_stat *st) const
{
    const qint64 index = locate(name);
    if (index < 0) {
        m_error = notFound(name);
        return -1;
    }
    zip_stat_init(st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, st) != 0) {
        m_error = archiveText(m_zip);
        return -1;
    }
    return index;
}

QByteArray ZipArchive::read(const QString &name) const
{
    if (!m_zip)
        return QByteArray();
    zip_stat_t st;
    const qint64 index = statMember(name, &st);
    if (index < 0)
        return QByteArray();
    const bool sizeKnown = st.valid & ZIP_STAT_SIZE;
    if (sizeKnown) {
        const bool compKnown = st.valid & ZIP_STAT_COMP_SIZE;
        if (st.size > kMaxMember
            || (compKnown && ratioTooHigh(st.size, st.comp_size, m_maxRatio))) {
            m_error = tooLarge(st.size, name);
            return QByteArray();
        }
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        m_error = archiveText(m_zip);
        return QByteArray();
    }
    const qint64 wanted = sizeKnown ? qint64(st.size) : qint64(kMaxMember);
    QByteArray buffer;
    buffer.reserve(qMin(wanted, kReserveAhead));
    qint64 got = 0;
    while (got < wanted) {
        const qint64 chunk = qMin(kReadChunk, wanted - got);
        if (buffer.size() < got + chunk)
            buffer.resize(got + chunk);
        const zip_int64_t n = zip_fread(file, buffer.data() + got, zip_uint64_t(chunk));
        if (n < 0) {
            zip_fclose(file);
            m_error = readFailed(name);
            return QByteArray();
        }
        if (n == 0)
            break;
        got += n;
    }
    // One read past the listed size makes libzip check the member's CRC.
    char probe;
    if (zip_fread(file, &probe, 1) < 0) {
        zip_fclose(file);
        m_error = readFailed(name);
        return QByteArray();
    }
    zip_fclose(file);
    buffer.resize(got);
    if (buffer.isEmpty())
        return QByteArray("");
    return buffer;
}

bool ZipArchive::readTo(const QString &name, QIODevice *device, qint64 maxSize) const
{
    if (!m_zip || !device)
        return false;
    zip_stat_t st;
    const qint64 index = statMember(name, &st);
    if (index < 0)
        return false;
    const bool sizeKnown = st.valid & ZIP_STAT_SIZE;
    const quint64 compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    const quint64 limit = maxSize < 0 ? 0 : quint64(maxSize);
    if (sizeKnown && (st.size > limit || ratioTooHigh(st.size, compressed, m_maxRatio))) {
        m_error = tooLarge(st.size, name);
        return false;
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        m_error = archiveText(m_zip);
        return false;
    }
    const quint64 allowed = sizeKnown ? st.size : limit;
    QByteArray chunk(kStreamChunk, Qt::Uninitialized);
    quint64 delivered = 0;
    while (true) {
        const zip_int64_t n = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0) {
            zip_fclose(file);
            m_error = readFailed(name);
            return false;
        }
        if (n == 0)
            break;
        delivered += quint64(n);
        if (delivered > allowed || ratioTooHigh(delivered, compressed, m_maxRatio)) {
            zip_fclose(file);
            m_error = tooLarge(delivered, name);
            return false;
        }
        if (device->write(chunk.constData(), n) != n) {
            zip_fclose(file);
            m_error = QStringLiteral("falha ao gravar: %1").arg(device->errorString());
            return false;
        }
    }
    zip_fclose(file);
    return true;
}

std::unique_ptr<ZipMemberDevice> ZipArchive::openMember(const QString &name)
{
    if (!m_zip)
        return nullptr;
    zip_stat_t st;
    const qint64 index = statMember(name, &st);
    if (index < 0)
        return nullptr;
    const quint64 size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    const quint64 compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    if (size > kMaxMember || (compressed != 0 && ratioTooHigh(size, compressed, m_maxRatio))) {
        m_error = tooLarge(size, name);
        return nullptr;
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        m_error = archiveText(m_zip);
        return nullptr;
    }
    auto device = std::make_unique<ZipMemberDevice>(file, name, size, compressed, m_maxRatio);
    device->open(QIODevice::ReadOnly);
    m_devices.removeAll(nullptr);
    m_devices.append(device.get());
    return device;
}

QByteArray ZipArchive::readPrefix(const QString &name, qint64 count) const
{
    if (!m_zip)
        return QByteArray();
    const qint64 index = locate(name);
    if (index < 0) {
        m_error = notFound(name);
        return QByteArray();
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        m_error = archiveText(m_zip);
        return QByteArray();
    }
    QByteArray buffer(qMax<qint64>(count, 0), Qt::Uninitialized);
    qint64 got = 0;
    while (got < buffer.size()) {
        const zip_int64_t n
            = zip_fread(file, buffer.data() + got, zip_uint64_t(buffer.size() - got));
        if (n < 0) {
            zip_fclose(file);
            m_error = readFailed(name);
            return QByteArray();
        }
        if (n == 0)
            break;
        got += n;
    }
    zip_fclose(file);
    buffer.resize(got);
    if (buffer.isEmpty())
        return QByteArray("");
    return buffer;
}

bool ZipArchive::extractTo(const QString &name, const QString &filePath, qint64 maxSize)
{
    if (!m_zip)
        return false;
    if (locate(name) < 0) {
        m_error = notFound(name);
        return false;
    }
    // A save file, so a failed extraction leaves an existing file as it was.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("falha ao gravar em %1").arg(filePath);
        return false;
    }
    if (!readTo(name, &file, maxSize)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = QStringLiteral("falha ao gravar em %1").arg(filePath);
        return false;
    }
    return true;
}

void ZipArchive::setPassword(const QString &passphrase)
{
    m_password = passphrase;
    if (m_zip) {
        const QByteArray utf8 = passphrase.toUtf8();
        zip_set_default_password(m_zip, passphrase.isEmpty() ? nullptr : utf8.constData());
    }
}

bool ZipArchive::hasPassword() const
{
    return !m_password.isEmpty();
}

bool ZipArchive::anyEncrypted() const
{
    for (const ArchiveEntry &entry : m_entries) {
        if (entry.encrypted)
            return true;
    }
    return false;
}

bool ZipArchive::isEncrypted(const QString &name) const
{
    for (const ArchiveEntry &entry : m_entries) {
        if (entry.name == name)
            return entry.encrypted;
    }
    return false;
}

bool ZipArchive::canRead(const QString &name) const
{
    return !readPrefix(name, 1).isNull();
}

QString ZipArchive::errorString() const
{
    return m_error;
}

bool ZipArchive::canWrite() const
{
    return true;
}

void ZipArchive::putMember(const QString &name, const QByteArray &bytes)
{
    m_pendingFiles.remove(name);
    m_pendingBytes.insert(name, bytes);
}

void ZipArchive::putMemberFile(const QString &name, const QString &filePath)
{
    m_pendingBytes.remove(name);
    m_pendingFiles.insert(name, filePath);
}

bool ZipArchive::hasPendingChanges() const
{
    return !m_pendingBytes.isEmpty() || !m_pendingFiles.isEmpty();
}

void ZipArchive::setProgressCallback(std::function<void(double)> callback)
{
    m_progress = std::move(callback);
}

void ZipArchive::setCancelCallback(std::function<bool()> callback)
{
    m_cancel = std::move(callback);
}

bool ZipArchive::writeArchive(QString *error)
{
    const QString target = replaceTarget(m_path);
    QString copyPath;
    bool copied = false;
    if (!makeWorkingCopy(target, &copyPath, &copied, error))
        return false;

    int code = 0;
    // The copy of a target that does not exist yet is an empty file: start it as a new archive.
    const int flags = copied ? 0 : ZIP_CREATE | ZIP_TRUNCATE;
    zip_t *out = zip_open(QFile::encodeName(copyPath).constData(), flags, &code);
    if (!out) {
        *error = codeText(code);
        QFile::remove(copyPath);
        return false;
    }
    if (!m_password.isEmpty())
        zip_set_default_password(out, m_password.toUtf8().constData());
    if (m_progress)
        zip_register_progress_callback_with_state(out, 0.01, reportProgress, nullptr, &m_progress);
    if (m_cancel)
        zip_register_cancel_callback_with_state(out, askCancel, nullptr, &m_cancel);

    auto addSource = [&](const QString &name, zip_source_t *source) {
        if (!source)
            return false;
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t existing = zip_name_locate(out, utf8.constData(), 0);
        const bool ok = existing >= 0
                            ? zip_file_replace(out, zip_uint64_t(existing), source, 0) == 0
                            : zip_file_add(out, utf8.constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
        if (!ok)
            zip_source_free(source);
        return ok;
    };

    bool added = true;
    // The buffers stay owned by the pending list, which is not touched until the close.
    for (auto it = m_pendingBytes.cbegin(); added && it != m_pendingBytes.cend(); ++it)
        added = addSource(
            it.key(),
            zip_source_buffer(out, it.value().constData(), zip_uint64_t(it.value().size()), 0));
    for (auto it = m_pendingFiles.cbegin(); added && it != m_pendingFiles.cend(); ++it)
        added = addSource(it.key(),
                          zip_source_file(out, QFile::encodeName(it.value()).constData(), 0, 0));

    if (!added || zip_close(out) != 0) {
        *error = archiveText(out);
        zip_discard(out);
        QFile::remove(copyPath);
        return false;
    }
    if (!replaceWith(copyPath, target, error)) {
        QFile::remove(copyPath);
        return false;
    }
    return true;
}

bool ZipArchive::save()
{
    if (!hasPendingChanges())
        return true;
    if (!m_zip) {
        // Reporting success here would lose the queued members without a word.
        m_error = QStringLiteral("nenhum arquivo aberto para gravar");
        return false;
    }

    QString error;
    const bool written = writeArchive(&error);
    const QHash<QString, QByteArray> pendingBytes = m_pendingBytes;
    const QHash<QString, QString> pendingFiles = m_pendingFiles;
    const QString path = m_path;
    const bool reopened = open(path);
    if (reopened && !m_password.isEmpty())
        zip_set_default_password(m_zip, m_password.toUtf8().constData());
    if (written)
        return reopened;

    // A failed save keeps its queue, so the next save still writes these members.
    m_pendingBytes = pendingBytes;
    m_pendingFiles = pendingFiles;
    m_error = error;
    return false;
}
