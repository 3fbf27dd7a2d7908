#pragma once

#include "codeintel/lint/diagnostic.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPoint;
class QStackedLayout;
class QTreeWidget;
class QTreeWidgetItem;

// The diagnostics of one file in a four-column table: severity, place, code and message.
// Activating a row asks for the file at the row's line and column.
class ProblemsPanel : public QWidget
{
    Q_OBJECT

public:
    // What the AI is asked about a diagnostic: kind 2 is a linter's finding; `subject` holds
    // the numbered lines around it.
    struct Issue
    {
        int kind = 2;
        QString tool;
        QString subject;
        QString error;
        QString detail;
        QString extra;
    };

    // Stand-in until the AI answer dialog exists: the window installs what asking the AI
    // about a row does; without it the row menu offers no AI entry.
    using AskAiHandler = std::function<void(ProblemsPanel *panel, const Issue &issue)>;
    static void setAskAiHandler(AskAiHandler handler);
    static bool canAskAi();

    explicit ProblemsPanel(QWidget *parent = nullptr);

    void setDiagnostics(const QString &path, const QList<lint::Diagnostic> &diagnostics);
    QString path() const { return m_path; }
    Issue issueForCurrentRow() const;

signals:
    void diagnosticActivated(const QString &path, int line, int column);

public slots:
    void askAi();

private:
    void activate(QTreeWidgetItem *item);
    void showContextMenu(const QPoint &pos);

    QTreeWidget *m_tree = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QStackedLayout *m_stack = nullptr;
    QString m_path;
};
