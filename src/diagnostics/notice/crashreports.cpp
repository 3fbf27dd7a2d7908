#include "diagnostics/notice/crashreports.h"

#include "diagnostics/crash/reportfiles.h"
#include "diagnostics/notice/crashnoticedialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QUrl>

namespace crashreports {

namespace {

SendReport &sendSlot()
{
    static SendReport send;
    return send;
}

} // namespace

QPointer<CrashNoticeDialog> showNotice(const QString &reportText)
{
    if (reportText.isEmpty())
        return nullptr;
    auto *dialog = new CrashNoticeDialog(reportText);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

bool openFolder()
{
    const QString path = crashreport::folder();
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QMessageBox *showList(QWidget *parent)
{
    int reports = 0;
    const QString path = crashreport::folder();
    if (!path.isEmpty()) {
        for (const QString &name : QDir(path).entryList(QDir::Files | QDir::Hidden)) {
            if (crashreport::isReportName(name))
                ++reports;
        }
    }
    if (reports > 0) {
        openFolder();
        return nullptr;
    }
    auto *box = new QMessageBox(
        QMessageBox::Information,
        QCoreApplication::translate("crashreports", "Relatórios de falha"),
        QCoreApplication::translate("crashreports",
                                    "Não há nenhum relatório de falha. Quando o %1 é encerrado "
                                    "inesperadamente ou trava, ele guarda um relatório técnico, "
                                    "mantido por 14 dias.")
            .arg(QStringLiteral("Orvelle")),
        QMessageBox::Ok,
        parent ? parent->window() : nullptr);
    box->setObjectName(QStringLiteral("crashReportsEmpty"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

void setSendReport(SendReport send)
{
    sendSlot() = std::move(send);
}

const SendReport &sendReport()
{
    return sendSlot();
}

} // namespace crashreports
