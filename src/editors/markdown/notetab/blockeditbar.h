#pragma once

#include "editors/code/iedittarget.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QList>
#include <QPair>
#include <QString>

class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

// The panel under the formatted editor that holds the Markdown of one drawn block while it is
// edited: its kind, its source, delete and close-and-apply, and a row for asking the AI. It
// knows nothing of notes: it holds texts and emits signals, and the note tab drives it.
class BlockEditBar : public QFrame, public IEditTarget
{
    Q_OBJECT
    Q_INTERFACES(IEditTarget)

public:
    struct AiChoice
    {
        QString id;
        QString name;
        QString group;
    };

    explicit BlockEditBar(QWidget *parent = nullptr);

    void open(const QString &title,
              const QString &prefix,
              const QString &source,
              const QString &suffix,
              const QList<QPair<QString, QString>> &kinds,
              const QString &currentKind);
    QString source() const;
    // Prefix + source + suffix; empty when the source is blank.
    QString blockText() const;
    void replaceSource(const QString &text);
    void focusSource();

    void setAiAvailable(bool on);
    void setAiChoices(const QList<AiChoice> &choices, const QString &preferred);
    QString aiBackend() const { return m_aiBackend; }
    QString aiInstruction() const;
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    void setStatus(const QString &text);
    void setError(const QString &text);

    // IEditTarget: the AI input while it has the focus, else the source.
    void undo() override;
    void redo() override;
    void cut() override;
    void copy() override;
    void paste() override;

signals:
    void aiBackendChosen(const QString &id);
    void sourceEdited(const QString &fonte);
    void closeRequested();
    void deleteRequested();
    void kindChangeRequested(const QString &kind);
    void aiEditRequested(const QString &instrucao);
    void aiPromptPreviewRequested();
    void aiConnectRequested();
    void aiCancelRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitSourceHeight();
    void setAiRowVisible(bool show);
    void toggleAiRow();
    void send();
    void updateSendButton();
    void rebuildAiMenu();
    void updateAiMenuLabel();
    void showStatusText();
    void showText(const QString &text, bool error);
    void stop();

    QLabel *m_title = nullptr;
    QToolButton *m_kind = nullptr;
    QMenu *m_kindMenu = nullptr;
    QToolButton *m_ai = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_delete = nullptr;
    QToolButton *m_close = nullptr;
    QPlainTextEdit *m_source = nullptr;
    QWidget *m_aiRow = nullptr;
    QLineEdit *m_aiInput = nullptr;
    QToolButton *m_aiMenuButton = nullptr;
    QToolButton *m_aiSend = nullptr;
    QToolButton *m_aiStop = nullptr;
    QToolButton *m_aiClose = nullptr;
    QProgressBar *m_progress = nullptr;
    QMenu *m_aiMenu = nullptr;
    QActionGroup *m_aiGroup = nullptr;
    QList<AiChoice> m_choices;
    QString m_aiBackend;
    bool m_busy = false;
    QElapsedTimer m_clock;
    QTimer *m_secondsTimer = nullptr;
    QString m_statusBase;
    QString m_prefix;
    QString m_suffix;
    QTimer *m_editTimer = nullptr;
};
