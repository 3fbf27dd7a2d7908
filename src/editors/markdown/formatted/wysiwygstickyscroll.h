#pragma once

#include <QList>
#include <QWidget>

class QTimer;
class WysiwygEditor;

// A strip over the top of the formatted editor's viewport with the chain of headings above the
// visible text (at most four); a click takes the caret to one of them.
class WysiwygStickyScroll : public QWidget
{
public:
    explicit WysiwygStickyScroll(WysiwygEditor *editor);

    void refresh();
    // Heading indexes shown, outermost first.
    QList<int> rows() const { return m_rows; }
    int rowHeight() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    WysiwygEditor *m_editor;
    QTimer *m_timer;
    QList<int> m_rows;
    int m_wheelRemainder = 0;
};
