#pragma once

#include "academic/binders/binderlisting.h"
#include "editors/markdown/mdoutline.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The outline column of a note tab: the note's headings as a tree that follows the caret, and,
// for a chapter of a binder, the binder's chapters in order with the note's headings under its
// own chapter. The host hands it the text or the headings and the chapter list; the panel
// computes nothing about binders.
class OutlinePanel : public QWidget
{
    Q_OBJECT

public:
    explicit OutlinePanel(QWidget *parent = nullptr);

    // The note's Markdown; the headings are computed from it (coalesced while typing).
    void setText(const QString &text);
    // Headings taken from a rendered document.
    void setHeadings(const QList<mdoutline::Heading> &headings);
    // The binder's chapters and the note's path relative to the binder folder; both empty
    // when the note is in no binder.
    void setChapters(const QList<binder::Entry> &chapters, const QString &currentFile);
    // Marks the last heading at or before the 0-based line.
    void highlightLine(int line);
    void highlightHeading(int ordinal);

    const QList<mdoutline::Heading> &headings() const { return m_headings; }
    QTreeWidget *tree() const { return m_tree; }

signals:
    void headingActivated(int line, int ordinal);
    void chapterActivated(const QString &fileName);
    void createMissingRequested();

private:
    void recompute();
    void rebuild();
    void addHeadings(QTreeWidgetItem *parent, bool merge);
    void activate(QTreeWidgetItem *item);

    QString m_text;
    bool m_headingsGiven = false;
    QList<mdoutline::Heading> m_headings;
    QList<QTreeWidgetItem *> m_items;
    QTreeWidgetItem *m_highlighted = nullptr;
    QTreeWidgetItem *m_currentChapterItem = nullptr;
    QList<binder::Entry> m_chapters;
    QString m_currentFile;
    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_createMissing = nullptr;
    QTimer *m_timer = nullptr;
};
