#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;
class Store;

// The start-up questions about a settings database that is damaged (or could not be
// opened) or was written by a newer version.
namespace storecheck {

// Shows the box modally and tells whether the user chose to go on (the accept button).
using Ask = std::function<bool(QMessageBox &box)>;

// The default Ask: runs the box and checks the role of the button clicked.
bool execBox(QMessageBox &box);

// Builds the two boxes, texts translated in the context "main".
void setUpDamagedBox(QMessageBox &box, const QString &databasePath);
void setUpNewerBox(QMessageBox &box, const QString &storedVersion);
// Three buttons: "Esperar" (accept), "Abrir em modo leitura" and "Sair" (reject).
void setUpLockedBox(QMessageBox &box, const QString &databasePath);
void setUpDamagedInUseBox(QMessageBox &box, const QString &databasePath, bool backedUp);

// What the user chose in the locked box.
enum class LockChoice { Wait, ReadOnly, Quit };
using AskLock = std::function<LockChoice(QMessageBox &box)>;
LockChoice execLockBox(QMessageBox &box);

// Asks what the store's state calls for. Returns false when the user chose to quit
// (the store is then closed); true to go on, with a damaged store left closed and a
// newer one read-only.
bool confirmStore(Store &store,
                  const Ask &ask = execBox,
                  QWidget *parent = nullptr,
                  const AskLock &askLock = execLockBox);

// From now on, a write that finds the file corrupt backs it up, makes the store read-only
// and tells the user, who may go on without saving or quit (`quit` is then called).
void watchForCorruption(Store &store, const Ask &ask, const std::function<void()> &quit);

} // namespace storecheck
