#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

// The menu of the file segment of an editor tab's breadcrumb: the other files of the file's
// folder, read off the GUI thread so a large folder never blocks the window.
namespace siblingfiles {

// At most this many files are listed; the rest is summed up in one line.
constexpr int kMaxEntries = 200;

// The files of the folder in natural order; hidden ones only when `showHidden`. Safe on
// any thread; an unreadable folder gives an empty list.
QStringList list(const QString &folder, bool showHidden);

// Shows "Carregando…" in the menu and fills it when the listing arrives; a later fill of
// the same menu wins over an earlier one still running. `open` gets the chosen full path.
void fill(QMenu *menu,
          const QString &absFile,
          bool showHidden,
          const std::function<void(const QString &)> &open);

// Replaces the menu's entries by the names of the folder, the file's own name checked.
void apply(QMenu *menu,
           const QString &folder,
           const QString &fileName,
           const QStringList &names,
           const std::function<void(const QString &)> &open);

} // namespace siblingfiles
