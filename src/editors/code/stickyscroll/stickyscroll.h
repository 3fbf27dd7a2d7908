#pragma once

#include <QList>
#include <QWidget>

class CodeEditor;

// A strip over the top of a code editor's text area that keeps the headers of the blocks
// enclosing the first visible line in view, with their numbers and colours; a click on one
// scrolls the editor to it.
class StickyScroll : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxLines = 5;

    explicit StickyScroll(CodeEditor *editor);

    void refreshSticky();
    QList<int> computeStickyLines() const;
    int rowHeight() const;
    QList<int> lines() const { return m_lines; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CodeEditor *m_editor = nullptr;
    QList<int> m_lines;
    int m_wheelRemainder = 0;
};
