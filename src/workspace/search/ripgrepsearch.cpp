#include "workspace/search/ripgrepsearch.h"

#include "app/catalogs/toolresolver.h"
#include "app/store/apppaths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

RipgrepSearch::RipgrepSearch(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<SearchMatch>();
}

RipgrepSearch::~RipgrepSearch()
{
    stop();
}

QString RipgrepSearch::program()
{
    const QString user = toolcatalog::userPath(QStringLiteral("ripgrep"));
    if (!user.isEmpty())
        return user;
    const QDir app(apppaths::appDir());
    for (const QString &candidate :
         {app.filePath(QStringLiteral("rg")), app.filePath(QStringLiteral("tools/rg"))}) {
        if (isProgram(candidate))
            return candidate;
    }
    return toolcatalog::resolveExecutable(QStringLiteral("ripgrep"));
}

void RipgrepSearch::start(const Query &query)
{
    stop();
    const QString exe = program();
    if (exe.isEmpty() || query.pattern.isEmpty() || query.root.isEmpty()) {
        emit finished(0);
        return;
    }
    m_count = 0;
    m_buffer.clear();

    ripgrep::Options options;
    options.pattern = query.pattern;
    options.paths = {query.root};
    options.fixedStrings = !query.regex;
    options.wordRegexp = query.wholeWord;
    options.caseSensitive = query.caseSensitive;
    options.globs = query.globs;
    options.maxFileSizeK = query.maxFileSizeKb;
    options.maxCount = query.maxMatchesPerFile;

    auto *process = new QProcess(this);
    m_process = process;
    process->setProgram(exe);
    process->setArguments(ripgrep::buildArgs(options));
    // Globs with a folder in them ("src/**") are read from the working directory.
    process->setWorkingDirectory(query.root);
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::readyReadStandardOutput, this, &RipgrepSearch::onReadyRead);
    connect(process, &QProcess::finished, this, &RipgrepSearch::onFinished);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            onStartFailed(process);
    });
    process->start(QIODevice::ReadWrite);
}

void RipgrepSearch::stop()
{
    if (m_process) {
        QProcess *process = m_process;
        m_process = nullptr;
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
        process->deleteLater();
    }
    m_buffer.clear();
}

void RipgrepSearch::onReadyRead()
{
    QProcess *process = m_process;
    if (!process)
        return;
    m_buffer += process->readAllStandardOutput();
    qsizetype from = 0;
    for (;;) {
        const qsizetype lf = m_buffer.indexOf('\n', from);
        if (lf < 0)
            break;
        const QByteArray line = m_buffer.mid(from, lf - from);
        from = lf + 1;
        SearchMatch match;
        if (!ripgrep::parseEvent(line, &match))
            continue;
        if (match.text.endsWith(QLatin1Char('\n')))
            match.text.chop(1);
        if (match.text.endsWith(QLatin1Char('\r')))
            match.text.chop(1);
        ++m_count;
        emit matchFound(match);
        // A receiver may have stopped or restarted the search: nothing more of this run.
        if (m_process != process)
            return;
    }
    m_buffer.remove(0, from);
}

void RipgrepSearch::onFinished()
{
    QProcess *process = m_process;
    if (!process)
        return;
    onReadyRead();
    if (m_process == process)
        emit finished(m_count);
}

void RipgrepSearch::onStartFailed(QProcess *process)
{
    if (process != m_process)
        return;
    m_process = nullptr;
    process->disconnect(this);
    process->deleteLater();
    m_buffer.clear();
    emit finished(0);
}
