#include "git/nested/gitnested.h"

#include "app/files/fileio.h"
#include "app/files/gitlocate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace gitnested {

namespace {

QString gitignoreOf(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".gitignore"));
}

QByteArray withoutCarriageReturn(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

void stopProcess(QProcess *process)
{
    process->disconnect();
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(1000);
    }
    process->deleteLater();
}

} // namespace

QByteArray ignoreLine(const QString &relativePath)
{
    QString escaped;
    escaped.reserve(relativePath.size() + 4);
    for (const QChar c : relativePath) {
        if (c == QLatin1Char('*') || c == QLatin1Char('!') || c == QLatin1Char('#')
            || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    if (escaped.endsWith(QLatin1Char(' ')))
        escaped.insert(escaped.size() - 1, QLatin1Char('\\'));
    return QByteArray("/") + escaped.toUtf8();
}

bool appendToGitignore(const QString &folder, const QStringList &relativePaths)
{
    if (folder.isEmpty() || relativePaths.isEmpty())
        return false;
    const QString path = gitignoreOf(folder);
    QByteArray content;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        content = file.readAll();
    }
    QList<QByteArray> existing;
    for (const QByteArray &line : content.split('\n'))
        existing << withoutCarriageReturn(line);
    QByteArray added;
    for (const QString &relative : relativePaths) {
        const QByteArray line = ignoreLine(relative);
        // Only the lines the file held before count, as git reads them.
        if (existing.contains(line))
            continue;
        added += line + '\n';
    }
    if (added.isEmpty())
        return true;
    if (!content.isEmpty() && !content.endsWith('\n'))
        added.prepend('\n');
    return fileio::saveAtomically(path, content + added);
}

bool removeFromGitignore(const QString &folder, const QString &relativePath, bool *changed)
{
    if (changed)
        *changed = false;
    if (folder.isEmpty() || relativePath.isEmpty())
        return false;
    const QString path = gitignoreOf(folder);
    if (!QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    file.close();
    const QByteArray line = ignoreLine(relativePath);
    QList<QByteArray> kept;
    bool removed = false;
    for (const QByteArray &piece : content.split('\n')) {
        if (withoutCarriageReturn(piece) == line)
            removed = true;
        else
            kept << piece;
    }
    if (!removed)
        return true;
    if (!fileio::saveAtomically(path, kept.join('\n')))
        return false;
    if (changed)
        *changed = true;
    return true;
}

QString relativePath(const QString &root, const QString &path)
{
    if (root.isEmpty() || path.isEmpty())
        return {};
    const QString relative
        = QDir::fromNativeSeparators(QDir(root).relativeFilePath(QDir::cleanPath(path)));
    if (relative.isEmpty())
        return QStringLiteral(".");
    if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
        return {};
    return relative;
}

bool isOutsideRequest(const QString &relative)
{
    return relative.isEmpty() || relative == QLatin1String(".")
           || relative.startsWith(QLatin1String("..")) || relative == QLatin1String(".git")
           || relative.startsWith(QLatin1String(".git/"));
}

void runGitAsync(const QString &folder,
                 const QStringList &arguments,
                 QObject *context,
                 RunDone done,
                 const QByteArray &input)
{
    if (!context)
        return;
    QPointer<QObject> guarded(context);
    auto *process = new QProcess;
    process->setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GIT_OPTIONAL_LOCKS"), QStringLiteral("0"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(env);
    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, process, [process] { stopProcess(process); });
    QObject::connect(process,
                     &QProcess::errorOccurred,
                     process,
                     [process, guarded, done](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->disconnect();
                         process->deleteLater();
                         if (guarded && done)
                             done(false, -1, QByteArray());
                     });
    QObject::connect(process,
                     &QProcess::finished,
                     process,
                     [process, guarded, done](int code, QProcess::ExitStatus status) {
                         const QByteArray output = process->readAllStandardOutput();
                         process->disconnect();
                         process->deleteLater();
                         if (guarded && done)
                             done(status == QProcess::NormalExit, code, output);
                     });
    QString git = gitlocate::find();
    if (git.isEmpty())
        git = QStringLiteral("git");
    process->start(git,
                   QStringList{QStringLiteral("-c"), QStringLiteral("core.quotepath=false")}
                       + arguments,
                   QIODevice::ReadWrite);
    if (!input.isEmpty())
        process->write(input);
    process->closeWriteChannel();
    timer->start(5000);
}

QList<IgnoreHit> parseCheckIgnore(const QByteArray &output)
{
    QList<IgnoreHit> hits;
    const QList<QByteArray> fields = output.split('\0');
    for (qsizetype i = 0; i + 3 < fields.size(); i += 4) {
        IgnoreHit hit;
        hit.source = QString::fromUtf8(fields.at(i));
        hit.line = fields.at(i + 1).toInt();
        hit.pattern = QString::fromUtf8(fields.at(i + 2));
        hit.path = QString::fromUtf8(fields.at(i + 3));
        if (hit.pattern.startsWith(QLatin1Char('!')))
            continue;
        hits << hit;
    }
    return hits;
}

void checkIgnoreAsync(const QString &repository,
                      const QStringList &relativePaths,
                      QObject *context,
                      IgnoreDone done)
{
    QByteArray input;
    for (const QString &path : relativePaths)
        input += path.toUtf8() + '\0';
    runGitAsync(
        repository,
        {QStringLiteral("check-ignore"),
         QStringLiteral("-v"),
         QStringLiteral("-z"),
         QStringLiteral("--no-index"),
         QStringLiteral("--stdin")},
        context,
        [done](bool ok, int code, const QByteArray &output) {
            if (!done)
                return;
            if (ok && (code == 0 || code == 1))
                done(true, parseCheckIgnore(output));
            else
                done(false, {});
        },
        input);
}

void trackedAsync(const QString &repository,
                  const QStringList &relativePaths,
                  QObject *context,
                  TrackedDone done)
{
    QStringList arguments{QStringLiteral("--literal-pathspecs"),
                          QStringLiteral("ls-files"),
                          QStringLiteral("-z"),
                          QStringLiteral("--")};
    arguments += relativePaths;
    runGitAsync(repository,
                arguments,
                context,
                [done, relativePaths](bool ok, int code, const QByteArray &output) {
                    if (!done)
                        return;
                    if (!ok || code != 0) {
                        done(false, {});
                        return;
                    }
                    QStringList listed;
                    for (const QByteArray &piece : output.split('\0')) {
                        if (!piece.isEmpty())
                            listed << QString::fromUtf8(piece);
                    }
                    QStringList tracked;
                    for (const QString &wanted : relativePaths) {
                        for (const QString &path : listed) {
                            if (path == wanted || path.startsWith(wanted + QLatin1Char('/'))) {
                                tracked << wanted;
                                break;
                            }
                        }
                    }
                    done(true, tracked);
                });
}

} // namespace gitnested
