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

// Asks what the store's state calls for. Returns false when the user chose to quit
// (the store is then closed); true to go on, with a damaged store left closed and a
// newer one read-only.
bool confirmStore(Store &store, const Ask &ask = execBox, QWidget *parent = nullptr);

} // namespace storecheck
