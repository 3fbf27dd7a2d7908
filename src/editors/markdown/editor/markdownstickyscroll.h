#pragma once

#include "editors/markdown/mdoutline.h"

#include <QList>
#include <QWidget>

class MarkdownEditor;
class QTimer;

// The strip over the top of the Markdown editor that shows the headings enclosing the first
// visible line, innermost last, at most four. A click on a row goes to that heading.
class MarkdownStickyScroll : public QWidget
{
    Q_OBJECT

public:
    explicit MarkdownStickyScroll(MarkdownEditor *editor);

    void refresh();
    void invalidate();
    QList<int> rows() const { return m_rows; }
    int rowHeight() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> computeRows();

    MarkdownEditor *m_editor = nullptr;
    QList<mdoutline::Heading> m_headings;
    QTimer *m_refreshTimer = nullptr;
    bool m_headingsDirty = true;
    QList<int> m_rows;
};
