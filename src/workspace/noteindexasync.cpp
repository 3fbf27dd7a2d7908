#include "workspace/noteindexasync.h"

#include "app/runtime/inflight.h"
#include "workspace/noteindexbuild.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>

#include <memory>

namespace noteindexasync {

namespace {

using BuildFn
    = std::function<QList<noteindex::Entry>(const QString &, QList<noteindex::CanvasEntry> *)>;

QMutex buildMutex;
BuildFn testBuild;

BuildFn currentBuild()
{
    QMutexLocker lock(&buildMutex);
    return testBuild;
}

void deliver(const QPointer<QObject> &context,
             const std::shared_ptr<Callback> &holder,
             const QList<noteindex::Entry> &entries,
             const QList<noteindex::CanvasEntry> &canvases)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [context, holder, entries, canvases] {
            if (context && *holder)
                (*holder)(entries, canvases);
        },
        Qt::QueuedConnection);
}

} // namespace

void rebuild(const QString &workspaceRoot, QObject *context, bool withCanvases, Callback callback)
{
    const QPointer<QObject> guard(context);
    auto holder = std::make_shared<Callback>(std::move(callback));
    const BuildFn build = currentBuild();
    const bool started = inflight::start(
        "note-index-rebuild", [workspaceRoot, withCanvases, guard, holder, build] {
            QList<noteindex::Entry> entries;
            QList<noteindex::CanvasEntry> canvases;
            const bool ran = inflight::runLabelled("note-index-rebuild-scan", [&] {
                QList<noteindex::CanvasEntry> *wanted = withCanvases ? &canvases : nullptr;
                entries = build ? build(workspaceRoot, wanted)
                                : noteindex::build(workspaceRoot, wanted);
            });
            if (!ran) {
                entries.clear();
                canvases.clear();
            }
            deliver(guard, holder, entries, canvases);
        });
    if (!started)
        deliver(guard, holder, {}, {});
}

void rebuild(const QString &workspaceRoot, QObject *context, NotesCallback callback)
{
    rebuild(workspaceRoot,
            context,
            false,
            [callback = std::move(callback)](const QList<noteindex::Entry> &entries,
                                             const QList<noteindex::CanvasEntry> &) {
                if (callback)
                    callback(entries);
            });
}

void setBuildForTest(BuildFn build)
{
    QMutexLocker lock(&buildMutex);
    testBuild = std::move(build);
}

} // namespace noteindexasync
