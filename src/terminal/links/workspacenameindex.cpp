#include "terminal/links/workspacenameindex.h"

#include "app/runtime/inflight.h"
#include "database/connections/buildfolders.h"
#include "workspace/search/vaultwalk.h"

#include <QCoreApplication>
#include <QFileInfo>

WorkspaceNameIndex::WorkspaceNameIndex()
    : m_alive(std::make_shared<std::atomic<bool>>(true))
{}

WorkspaceNameIndex::~WorkspaceNameIndex()
{
    m_alive->store(false);
}

QString WorkspaceNameIndex::normalise(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

void WorkspaceNameIndex::setRoot(const QString &folder)
{
    const QString root = normalise(folder);
    if (root == m_root)
        return;
    m_root = root;
    m_ready = false;
    m_names.reset();
    ++m_generation;
    m_scanning = false;
}

QStringList WorkspaceNameIndex::lookup(const QString &fileName)
{
    if (m_root.isEmpty() || fileName.isEmpty())
        return {};
    if (!m_ready || !m_age.isValid() || m_age.elapsed() > maxAgeMs)
        startScan();
    if (!m_names)
        return {};
    return m_names->value(fileName.toLower());
}

void WorkspaceNameIndex::startScan()
{
    if (m_scanning || m_root.isEmpty())
        return;
    const quint64 generation = ++m_generation;
    m_scanning = true;
    const QString root = m_root;
    const std::shared_ptr<std::atomic<bool>> alive = m_alive;
    WorkspaceNameIndex *self = this;
    const bool started
        = inflight::start("WorkspaceNameIndex::scan", [root, generation, alive, self] {
              Names names = scan(root);
              QCoreApplication *app = QCoreApplication::instance();
              if (!app)
                  return;
              QMetaObject::invokeMethod(
                  app,
                  [names = std::move(names), generation, alive, self]() mutable {
                      if (!alive->load() || self->m_generation != generation)
                          return;
                      self->m_scanning = false;
                      self->m_names = std::move(names);
                      self->m_ready = true;
                      self->m_age.start();
                  },
                  Qt::QueuedConnection);
          });
    if (!started)
        m_scanning = false;
}

WorkspaceNameIndex::Names WorkspaceNameIndex::scan(const QString &root)
{
    Names names;
    int count = 0;
    vaultwalk::Options options;
    vaultwalk::walk(
        root,
        options,
        [&](const QFileInfo &file) {
            names[file.fileName().toLower()].append(normalise(file.absoluteFilePath()));
            return ++count < maxFiles;
        },
        [](const QFileInfo &folder) { return !buildfolders::isSkipped(folder.fileName()); });
    return names;
}

QString WorkspaceNameIndex::bestMatch(const QStringList &paths, const QString &preferredFolder)
{
    if (paths.isEmpty())
        return {};
    if (paths.size() == 1)
        return paths.front();
    const QStringList preferred
        = normalise(preferredFolder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString best;
    int bestCount = -1;
    for (const QString &path : paths) {
        const QString folder = normalise(QFileInfo(path).path());
        const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        int n = 0;
        while (n < parts.size() && n < preferred.size()
               && parts[n].compare(preferred[n], Qt::CaseInsensitive) == 0)
            ++n;
        if (n > bestCount || (n == bestCount && path.size() < best.size())) {
            best = path;
            bestCount = n;
        }
    }
    return best;
}
