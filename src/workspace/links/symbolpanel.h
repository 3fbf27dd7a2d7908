#pragma once

#include "codeintel/symbols/codeoutline.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CodeEditor;
class QListWidget;
class QStackedWidget;
class QTimer;

// The symbol column of a code tab: the functions, classes and headings of the followed
// editor, one per row indented by depth, refreshed after a pause in typing. The symbols are
// the editor's override (the language server's) when it has one, else the pattern outline.
class SymbolPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRebuildDelayMs = 400;
    static constexpr int kMaxIndentLevels = 8;

    explicit SymbolPanel(QWidget *parent = nullptr);

    // The editor to follow, or null to go idle.
    void setEditor(CodeEditor *editor);
    CodeEditor *editor() const { return m_editor; }
    QListWidget *list() const { return m_list; }
    bool showsList() const;

    // The pattern outline of a text in a language, as the panel lists it.
    static QList<codeoutline::Symbol> symbolsOf(const QString &text, const QString &language);

public slots:
    void rebuild();

signals:
    void symbolActivated(int line);

private:
    QPointer<CodeEditor> m_editor;
    QList<QMetaObject::Connection> m_connections;
    QListWidget *m_list = nullptr;
    QStackedWidget *m_pages = nullptr;
    QTimer *m_timer = nullptr;
};
