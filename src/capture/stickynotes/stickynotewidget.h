#pragma once

#include "capture/stickynotes/stickynotes.h"

#include <QColor>
#include <QFrame>
#include <QTextBlock>

#include <functional>

class CornerGrip;
class DoneHighlighter;
class DragBar;
class QKeyEvent;
class QMenu;
class QPushButton;
class QTextEdit;

// One sticky note on the desktop: a frameless tool window kept above other windows, with a
// coloured card, a title bar to drag it by, a plain-text editor whose lines can be checklist
// items, and a resize grip. Once the manager has placed it, every change of content, colour,
// size, position or collapse state is reported through `changed`.
class StickyNoteWidget : public QFrame
{
    Q_OBJECT

public:
    explicit StickyNoteWidget(const stickynotes::Note &note, QWidget *parent = nullptr);

    QString noteId() const { return m_id; }
    QString color() const { return m_color; }
    bool isCollapsed() const { return m_collapsed; }
    bool isPlaced() const { return m_placed; }
    // Set by the manager once the window sits where it belongs.
    void setPlaced(bool placed) { m_placed = placed; }
    QTextEdit *editor() const { return m_editor; }

    stickynotes::Note toNote() const;
    void setColor(const QString &color);
    void chooseCustomColor();
    void setCollapsed(bool collapsed);
    void showMenu();
    // The actions menu as showMenu runs it; the caller owns it.
    QMenu *buildMenu();
    void showAndFocus();
    void applyStyle();
    void applyFont();

    // The editor's content from and to the stored text, with checklist items.
    void setText(const QString &text);
    QString toText() const;

    void toggleCheckedInSelection();
    void toggleChecklist();
    void removeDoneItems();
    // The item whose check box lies under a point of the editor's viewport, else invalid.
    QTextBlock markerBlockAt(const QPoint &point) const;

    // Asks for a custom colour; an invalid colour means the user cancelled. Tests replace it.
    std::function<QColor(const QColor &initial)> askColor;

signals:
    void newRequested();
    void deleteRequested(const QString &id);
    void sendToDailyRequested(const QString &id);
    void changed(const QString &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi(const QString &text);
    bool handleEditorKey(QKeyEvent *event);
    bool handleViewportMouse(QEvent *event);
    void updateCollapseButton();
    bool hasCheckedItem() const;

    QString m_id;
    QString m_color;
    bool m_collapsed = false;
    bool m_placed = false;
    bool m_markerPressConsumed = false;
    bool m_hoverOnMarker = false;
    int m_expandedHeight = 0;

    QFrame *m_card = nullptr;
    DragBar *m_dragBar = nullptr;
    QTextEdit *m_editor = nullptr;
    DoneHighlighter *m_highlighter = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_checklistButton = nullptr;
    QPushButton *m_collapseButton = nullptr;
    QPushButton *m_menuButton = nullptr;
    CornerGrip *m_grip = nullptr;
};
