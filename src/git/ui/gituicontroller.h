#pragma once

#include "git/nested/gitnested.h"

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

// The window's version control requests that come from the file tree: ignoring paths in
// the repository's root ".gitignore" and taking the program's own lines out again. Rules
// written by hand are explained, never rewritten. GUI thread only; one per window.
class GitUiController : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The repository root of the window's tree; empty when there is none.
        std::function<QString()> repositoryRoot;
        std::function<void(const QString &, int)> showStatus;
        std::function<void()> refreshStatus;
        std::function<void(const QString &path, int line)> openFileAtLine;
        QWidget *dialogParent = nullptr;
    };

    GitUiController(const Hooks &hooks, QObject *parent);

    QString repositoryRoot() const;
    // Returns at once; the lines are written once git said which paths it tracks.
    void ignoreFromTree(const QStringList &absolutePaths);
    void unignoreFromTree(const QList<gitnested::IgnoreHit> &hits);
    // Adds the lines to the root ".gitignore" and refreshes the status.
    bool appendIgnoreRules(const QStringList &relativePaths);

    // The question when some paths are tracked already: true to go on; `untrack` tells
    // whether git should stop tracking them. Replaceable in tests.
    std::function<bool(const QStringList &tracked, bool *untrack)> askTracked;
    // The explanation of hand-written rules: true when the user wants the rule's file open.
    // Replaceable in tests.
    std::function<bool(const QStringList &entries)> explainHandWritten;

signals:
    // The ignore lines were written (and any untracking started).
    void ignoreFinished();

private:
    bool askTrackedBox(const QStringList &tracked, bool *untrack);
    bool explainHandWrittenBox(const QStringList &entries);
    void finishIgnore(const QStringList &relative, const QStringList &tracked);

    Hooks m_hooks;
};
