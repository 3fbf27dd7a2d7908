#include "diagnostics/crash/reportfiles.h"

#include "app/store/apppaths.h"
#include "diagnostics/crash/anonymizer.h"
#include "diagnostics/crash/reportbuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace crashreport {

namespace {

BuildInfo g_buildInfo;
char g_folder[kPathBufferSize] = {};
std::size_t g_folderLength = 0;
std::atomic<std::uint64_t> g_warnings{0};

// Our own small text files; anything else (a folder, a pipe, a huge file) is not read.
constexpr qint64 kMaxReadBytes = 1024 * 1024;

QByteArray readSmallFile(const QString &path, bool *existed)
{
    const QFileInfo info(path);
    *existed = info.exists() || info.isSymLink();
    if (!info.isFile() || info.size() > kMaxReadBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(kMaxReadBytes);
}

const QRegularExpression &namePattern()
{
    static const QRegularExpression pattern(QString::fromLatin1(kReportNamePattern));
    return pattern;
}

// folder + name into out; false when it does not fit.
bool joinFolder(const char *name, char *out, std::size_t capacity)
{
    const std::size_t nameLength = std::strlen(name);
    if (g_folderLength + nameLength + 1 > capacity)
        return false;
    std::memcpy(out, g_folder, g_folderLength);
    std::memcpy(out + g_folderLength, name, nameLength + 1);
    return true;
}

} // namespace

BuildInfo &buildInfo()
{
    return g_buildInfo;
}

const char *reportFolder()
{
    return g_folder;
}

std::size_t reportFolderLength()
{
    return g_folderLength;
}

std::atomic<std::uint64_t> &warningCounter()
{
    return g_warnings;
}

QString folder()
{
    const QString profile = apppaths::profileDir();
    return profile.isEmpty() ? QString() : profile + QLatin1Char('/') + QLatin1String(kFolderName);
}

bool isReportName(const QString &fileName)
{
    return namePattern().match(fileName).hasMatch();
}

bool prepareReportFolder()
{
    const QString base = folder();
    QString path = QDir::toNativeSeparators(base);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    if (base.isEmpty() || path.size() >= 220)
        return false;
    const QByteArray encoded = QFile::encodeName(path);
    // A report name and the marker must still fit after the folder.
    if (std::size_t(encoded.size()) + 64 >= kPathBufferSize)
        return false;
    std::memcpy(g_folder, encoded.constData(), std::size_t(encoded.size()));
    g_folder[encoded.size()] = '\0';
    g_folderLength = std::size_t(encoded.size());
    QDir().mkpath(path);
    return true;
}

ORVELLE_CRASH_CODE bool
writeReport(const CrashRecord &record, char *text, char *path, bool marker, bool rewrite)
{
    if (g_folderLength == 0 || !text)
        return false;
    const std::size_t length = buildReport(record, text, kReportBufferSize);

    char written[kPathBufferSize];
    char name[64];
    bool formed = false;
    int fd = -1;
    if (rewrite && path && path[0]) {
        fd = crashprobe::createFile(path, false, nullptr);
        if (fd < 0)
            return false;
    } else {
        for (int attempt = 1; attempt <= 9 && fd < 0; ++attempt) {
            reportFileName(record, attempt, name, sizeof name);
            if (!joinFolder(name, written, sizeof written))
                return false;
            bool existed = false;
            fd = crashprobe::createFile(written, true, &existed);
            if (fd < 0 && !existed)
                return false;
        }
        if (fd < 0)
            return false;
        formed = true;
    }
    const bool ok = crashprobe::writeAll(fd, text, length);
    crashprobe::closeFile(fd);
    if (path && formed)
        copyText(path, kPathBufferSize, written);
    if (marker && formed) {
        char markerPath[kPathBufferSize];
        if (joinFolder(kPendingMarker, markerPath, sizeof markerPath)) {
            const int markerFd = crashprobe::createFile(markerPath, false, nullptr);
            if (markerFd >= 0) {
                crashprobe::writeAll(markerFd, name, std::strlen(name));
                crashprobe::closeFile(markerFd);
            }
        }
    }
    return ok;
}

void removePendingMarker()
{
    char markerPath[kPathBufferSize];
    if (g_folderLength && joinFolder(kPendingMarker, markerPath, sizeof markerPath))
        crashprobe::removeFile(markerPath);
}

QString takePending()
{
    const QString profile = apppaths::profileDir();
    if (profile.isEmpty())
        return QString();
    QString fallback;
    const QString lastCrash = profile + QLatin1Char('/') + QLatin1String(kLastCrashFile);
    bool existed = false;
    const QByteArray old = readSmallFile(lastCrash, &existed);
    if (existed) {
        fallback = anonymize(QString::fromUtf8(old));
        QFile::remove(lastCrash);
    }

    QString report;
    const QString dir = folder();
    const QString markerPath = dir + QLatin1Char('/') + QLatin1String(kPendingMarker);
    const QByteArray marker = readSmallFile(markerPath, &existed);
    if (existed) {
        QFile::remove(markerPath);
        const QString name = QString::fromLatin1(marker).trimmed();
        if (isReportName(name)) {
            bool present = false;
            report = QString::fromUtf8(readSmallFile(dir + QLatin1Char('/') + name, &present));
        }
    }
    return report.isEmpty() ? fallback : report;
}

QStringList prune()
{
    return pruneFolder(folder(), QDateTime::currentDateTime(), 14, 10);
}

QStringList pruneFolder(const QString &folderPath, const QDateTime &now, int maxAgeDays, int keep)
{
    QStringList removed;
    if (folderPath.isEmpty() || !QFileInfo(folderPath).isDir())
        return removed;
    const QDir dir(folderPath);
    const QDateTime cutoff = now.addDays(-maxAgeDays);
    struct Kept
    {
        QString name;
        QDateTime time;
    };
    QList<Kept> kept;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = namePattern().match(name);
        if (!m.hasMatch())
            continue;
        const QDateTime time
            = QDateTime::fromString(m.captured(2), QStringLiteral("yyyyMMdd-HHmmss"));
        if (!time.isValid())
            continue;
        if (time < cutoff) {
            if (QFile::remove(dir.filePath(name)))
                removed << name;
            continue;
        }
        kept.append({name, time});
    }
    std::sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) {
        if (a.time != b.time)
            return a.time > b.time;
        return a.name > b.name;
    });
    for (int i = qMax(keep, 0); i < kept.size(); ++i) {
        if (QFile::remove(dir.filePath(kept[i].name)))
            removed << kept[i].name;
    }
    return removed;
}

void setHeaderText()
{
    const QByteArray header
        = QCoreApplication::translate(
              "crashreport",
              "Relatório de falha do Orvelle. Este arquivo tem só dados técnicos: onde a falha "
              "aconteceu (módulo e deslocamento), o tipo das ações recentes (classe do botão, "
              "atalho), números de memória e as bibliotecas carregadas. Ele não tem texto de "
              "notas, nomes de arquivo, caminhos, títulos de janela nem o nome do usuário ou do "
              "computador. Você pode lê-lo antes de mandar.")
              .toUtf8();
    copyText(g_buildInfo.headerText, sizeof g_buildInfo.headerText, header.constData());
}

} // namespace crashreport
