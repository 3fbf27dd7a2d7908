#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class IAppHost;
class QMainWindow;

// The window command "Gerar arquivo de contexto do espaço": writes a context file for AI
// coding assistants ("AGENTS.md" unless the user names another) into the workspace root,
// drafted by the user's AI assistant from a shallow listing and the README, or a skeleton
// when no assistant answers, and opens it in a tab.
class AgentContextCommand : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(bool ok, const QString &text)>;

    AgentContextCommand(QMainWindow *window, IAppHost *host);

    // Asks for the file name, confirms an overwrite, then generates.
    void run();
    // Generates and writes the file at the path.
    void generateTo(const QString &path);

    // The assistant that can answer now (the configured default while usable, else the first
    // usable one); empty when none. Left empty until the AI hub provides it, so the skeleton
    // is written.
    std::function<QString()> chooseAssistant;
    // Runs one prompt on the assistant with the folder as working folder; `done` is called
    // once, on the GUI thread.
    std::function<void(
        const QString &assistant, const QString &prompt, const QString &folder, const Done &done)>
        runAssistant;

    // The questions the command asks; tests replace them. The name question returns false on
    // cancel; the other two return true for "Sobrescrever" and "Usar esqueleto".
    std::function<bool(QString *name)> askName;
    std::function<bool(const QString &name)> confirmOverwrite;
    std::function<bool(const QString &error)> offerSkeleton;

    static constexpr int kStatusMs = 4000;
    static constexpr int kMaxTreeLines = 200;
    static constexpr qint64 kReadmeBytes = 2000;

private:
    void write(const QString &path, const QString &text);
    void answered(const QString &path, const QString &projectName, bool ok, const QString &text);
    void showStatus(const QString &text, int timeoutMs);

    QPointer<QMainWindow> m_window;
    IAppHost *m_host = nullptr;
};
