#pragma once

#include <QString>

// What a view may ask of its window. Views find it with dynamic_cast on their window.
class IAppHost
{
public:
    virtual ~IAppHost() = default;

    // Opens the path in a tab; `preview` asks for the reusable preview tab.
    virtual void openInTab(const QString &path, bool preview) = 0;
    // A new comparison tab of two texts; `languagePath` chooses the highlighting.
    virtual void openDiff(const QString &leftText,
                          const QString &leftLabel,
                          const QString &rightText,
                          const QString &rightLabel,
                          const QString &languagePath)
        = 0;
    virtual void openAiSettings() = 0;
    virtual void showHelpTopic(const QString &topic) = 0;
    virtual QString workspaceRoot() const = 0;
    virtual bool isWorkspaceWindow() const = 0;
};
