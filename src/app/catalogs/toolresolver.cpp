#include "app/catalogs/toolresolver.h"

#include "app/files/scriptrun.h"
#include "app/files/workspacefiles.h"
#include "platform/executables.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace toolcatalog {

namespace {

QMutex g_mutex;
QHash<QString, QString> g_userPaths;
QList<ExternalTool> g_tools;
bool g_loaded = false;

void ensureLoadedLocked()
{
    if (!g_loaded) {
        g_tools = loadBundledTools(QStringLiteral("en")).externalTools;
        g_loaded = true;
    }
}

bool isProgramName(const QString &exe)
{
    return !exe.isEmpty() && !exe.contains(QLatin1Char('/')) && !exe.contains(QLatin1Char('\\'))
           && !exe.contains(QLatin1Char(':'));
}

} // namespace

void setUserPaths(const QHash<QString, QString> &paths)
{
    QMutexLocker lock(&g_mutex);
    g_userPaths = paths;
}

QHash<QString, QString> userPaths()
{
    QMutexLocker lock(&g_mutex);
    return g_userPaths;
}

QString userPath(const QString &id)
{
    QMutexLocker lock(&g_mutex);
    const QString path = g_userPaths.value(id);
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return path;
    return QString();
}

void setExternalTools(const QList<ExternalTool> &rows)
{
    QMutexLocker lock(&g_mutex);
    g_tools = rows;
    g_loaded = true;
}

QString expandEnvVars(const QString &pathTemplate)
{
#ifdef Q_OS_WIN
    static const QRegularExpression pattern(QStringLiteral("%([^%]+)%"));
#else
    // Unix templates write variables as $NAME or ${NAME}; the Windows form is read too.
    static const QRegularExpression pattern(
        QStringLiteral("%([^%]+)%|\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}|\\$([A-Za-z_][A-Za-z0-9_]*)"));
#endif
    QString out;
    qsizetype last = 0;
    auto it = pattern.globalMatch(pathTemplate);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString name;
        for (int g = 1; g <= m.lastCapturedIndex() && name.isEmpty(); ++g)
            name = m.captured(g);
        const QString value = qEnvironmentVariable(name.toLocal8Bit().constData());
        if (value.isEmpty())
            return QString();
        out += pathTemplate.mid(last, m.capturedStart() - last);
        out += value;
        last = m.capturedEnd();
    }
    out += pathTemplate.mid(last);
    return out;
}

bool isUsablePath(const QString &path)
{
    if (path.isEmpty() || workspacefiles::isNetworkLocation(path) || QDir::isRelativePath(path))
        return false;
    return !path.contains(QLatin1String(".."));
}

QString firstExistingPath(const QStringList &templates)
{
    for (const QString &t : templates) {
        const QString path = expandEnvVars(t);
        if (isUsablePath(path) && executables::isRunnable(path))
            return path;
    }
    return QString();
}

QString resolveExecutable(const QString &id)
{
    QString program = id;
    QStringList fallbacks;
    {
        QMutexLocker lock(&g_mutex);
        const QString own = g_userPaths.value(id);
        if (!own.isEmpty() && QFileInfo(own).isFile())
            return own;
        ensureLoadedLocked();
        for (const ExternalTool &entry : std::as_const(g_tools)) {
            if (entry.id != id)
                continue;
            if (isProgramName(entry.exe))
                program = entry.exe;
            fallbacks = entry.fallbackPaths;
            break;
        }
    }
    const QString found = firstExistingPath(fallbacks);
    if (!found.isEmpty())
        return found;
    return scriptrun::findExecutable(program);
}

} // namespace toolcatalog
