#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// Tells the user that the previous run ended unexpectedly and lets them read, copy or send
// the crash report, or open the folder of reports.
class CrashNoticeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CrashNoticeDialog(const QString &reportText, QWidget *parent = nullptr);

    void setDetailsShown(bool shown);

private:
    void copyReport();
    void sendReport();

    const QString m_reportText;
    QToolButton *m_detailsToggle = nullptr;
    QPlainTextEdit *m_reportBox = nullptr;
    QLabel *m_copiedLabel = nullptr;
    QPushButton *m_sendButton = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_folderButton = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QPushButton *m_okButton = nullptr;
};
