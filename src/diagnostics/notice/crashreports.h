#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class CrashNoticeDialog;
class QMessageBox;
class QWidget;

// The crash notice shown at the start after a crash, and the help menus' access to the
// folder of crash reports. GUI thread only.
namespace crashreports {

// Shows the notice for the report text of the previous run; null when the text is empty.
QPointer<CrashNoticeDialog> showNotice(const QString &reportText);
// Creates the crash folder when missing and opens it in the file browser.
bool openFolder();
// Opens the crash folder when it holds a report, else explains that there is none (the box
// is returned, null when the folder was opened).
QMessageBox *showList(QWidget *parent);

// Hands a report to the dialog that sends it to the developers. Set by that dialog's
// subsystem; while none is set, the notice offers no sending.
using SendReport = std::function<void(QWidget *parent, const QString &reportText)>;
void setSendReport(SendReport send);
const SendReport &sendReport();

} // namespace crashreports
