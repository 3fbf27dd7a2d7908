#include "capture/captureregistration.h"

#include "capture/clipboard/clipboardhistory.h"
#include "capture/clipboard/clipboardhistorypopup.h"
#include "editors/code/iedittarget.h"
#include "window/seams/iseamhost.h"
#include "window/seams/windowcommands.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

namespace captureregistration {

namespace {

constexpr int kStatusMs = 4000;

QString text(const char *source)
{
    return QCoreApplication::translate("MainWindow", source);
}

// The window's popup, made on first use and kept for the window's life.
ClipboardHistoryPopup *popupOf(QWidget *window, ISeamHost *host)
{
    if (auto *popup
        = window->findChild<ClipboardHistoryPopup *>(QString(), Qt::FindDirectChildrenOnly))
        return popup;
    auto *popup = new ClipboardHistoryPopup(window);
    QObject::connect(popup, &ClipboardHistoryPopup::chosen, window, [host](const QString &entry) {
        QGuiApplication::clipboard()->setText(entry);
        // Pasted where the user is when choosing, which may be another tab by now.
        if (IEditTarget *target = host->currentEditTarget())
            target->paste();
    });
    return popup;
}

void pasteFromHistory(QWidget *window, ISeamHost &host)
{
    if (!host.currentEditTarget()) {
        host.showStatusMessage(text("Abra um editor de texto para colar do histórico"), kStatusMs);
        return;
    }
    const QStringList entries = ClipboardHistory::instance().entries();
    if (entries.isEmpty()) {
        host.showStatusMessage(text("Histórico da área de transferência vazio"), kStatusMs);
        return;
    }
    popupOf(window, &host)->showEntries(entries, QCursor::pos());
}

} // namespace

void registerAll()
{
    windowcommands::add(WindowCommand::PasteFromHistory, pasteFromHistory);
}

} // namespace captureregistration
