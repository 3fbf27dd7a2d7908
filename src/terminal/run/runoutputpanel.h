#pragma once

#include "terminal/links/outputlinks.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTextCursor>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QToolBar;

namespace textcodec {
class StreamDecoder;
}

// Runs one program at a time and shows its merged output, exit code and duration; file
// locations printed in the output become links, F8 and Shift+F8 walk them.
class RunOutputPanel : public QWidget
{
    Q_OBJECT

public:
    // What the AI is asked about a failed run.
    struct Question
    {
        QString language;
        QString context; // "file:line" of the first location, else empty
        QString code;    // numbered lines around the first location, else empty
        QString output;
        QString filePath; // the file the question is about, when it exists
        QString workingFolder;
    };
    // The window installs what asking the AI does; without it the action stays hidden.
    using AskAiHandler = std::function<void(RunOutputPanel *panel, const Question &question)>;
    static void setAskAiHandler(AskAiHandler handler);

    explicit RunOutputPanel(QWidget *parent = nullptr);
    ~RunOutputPanel() override;

    void run(const QString &program,
             const QStringList &arguments,
             const QString &workingFolder,
             const QString &displayText,
             const QStringList &environment,
             const QString &nativeArguments);

    bool isRunning() const;
    QString outputText() const;
    QString statusText() const;
    QList<outputlinks::Location> locations() const { return m_locations; }
    int currentLocation() const { return m_current; }
    QPlainTextEdit *outputView() const { return m_view; }
    Question question() const;

signals:
    void runStarted();
    void runFinished(int exitCode);
    void locationActivated(const QString &filePath, int line, int column);

public slots:
    void stop();
    void restart();
    void clearOutput();
    void goToNextError();
    void goToPrevError();
    void askAi();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readOutput();
    void appendText(const QString &text);
    void appendLine(const QString &line);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onError(QProcess::ProcessError error);
    void setStatus(const QString &text, int colour); // 0 none, 1 success, 2 error
    void updateActions();
    void endRun(bool failed);
    void releaseKeepAwake();
    void refreshLinks();
    int scanLine(const QString &text, int position, bool confirmed);
    void goTo(int index);
    int locationAt(int position) const;
    void discardProcess();

    QToolBar *m_bar = nullptr;
    QAction *m_stop = nullptr;
    QAction *m_restart = nullptr;
    QAction *m_clear = nullptr;
    QAction *m_prev = nullptr;
    QAction *m_next = nullptr;
    QAction *m_askAi = nullptr;
    QLabel *m_status = nullptr;
    QPlainTextEdit *m_view = nullptr;
    QProcess *m_process = nullptr;
    std::unique_ptr<textcodec::StreamDecoder> m_decoder;
    QList<outputlinks::Location> m_locations;
    int m_current = -1;
    QTextCursor m_scan;
    QList<QTextCursor> m_marks;
    int m_provisional = 0;
    bool m_pendingBreak = false;
    QHash<QString, bool> m_exists;
    QString m_program;
    QStringList m_arguments;
    QString m_nativeArguments;
    QString m_workingFolder;
    QStringList m_environment;
    QElapsedTimer m_elapsed;
    bool m_keepAwake = false;
    bool m_stopRequested = false;
};
