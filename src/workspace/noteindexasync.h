#pragma once

#include "workspace/noteindexcache.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;

// The note index built off the GUI thread and handed back on it, to a context that still
// exists; a context gone before the build ends hears nothing.
namespace noteindexasync {

using Callback
    = std::function<void(const QList<noteindex::Entry> &, const QList<noteindex::CanvasEntry> &)>;
using NotesCallback = std::function<void(const QList<noteindex::Entry> &)>;

// Returns at once; the callback runs later on the GUI thread, at most once. The canvas list
// is empty unless asked for. A failed build delivers two empty lists.
void rebuild(const QString &workspaceRoot, QObject *context, bool withCanvases, Callback callback);
void rebuild(const QString &workspaceRoot, QObject *context, NotesCallback callback);

// For tests: the build that runs on the worker thread; null restores the real one.
void setBuildForTest(
    std::function<QList<noteindex::Entry>(const QString &, QList<noteindex::CanvasEntry> *)> build);

} // namespace noteindexasync
