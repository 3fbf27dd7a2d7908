#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// A small panel kept above other windows in which the user jots a thought that is appended,
// with the time of day, to today's daily note. An unsent text stays as a draft in the settings
// store, across closing the popup and restarting the program.
class QuickCapturePopup : public QFrame
{
    Q_OBJECT

public:
    static constexpr char kDraftKey[] = "quickCapture/draft";
    static constexpr int kDraftDelayMs = 600;

    explicit QuickCapturePopup(const QString &root, QWidget *parent = nullptr);

    void showFor(const QString &root, const QString &folder);
    void save();
    void saveDraft();
    void updateTarget();

    QPlainTextEdit *editor() const { return m_edit; }
    QLabel *targetLabel() const { return m_target; }
    bool draftPending() const;

signals:
    void captured(const QString &fileName);

protected:
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_root;
    QString m_folder;
    QPlainTextEdit *m_edit = nullptr;
    QLabel *m_target = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTimer *m_draftTimer = nullptr;
};
