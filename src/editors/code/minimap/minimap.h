#pragma once

#include <QPixmap>
#include <QWidget>

class CodeEditor;

// The whole document in miniature at the right edge of a code editor's text area: the first
// characters of each line as bars in their syntax colours, marks for find highlights and
// bookmarks, and a band for the part on screen. Clicking or dragging scrolls the editor.
class Minimap : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Width = 110;

    explicit Minimap(CodeEditor *editor);

    // The picture is drawn again before the next paint.
    void markDirty();
    // Shows, places or hides the minimap after a change of size, settings or content.
    void relayout();
    int linesPerRow() const;
    double rowHeight() const;
    bool isDirty() const { return m_dirty; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void scrollToY(double y);

    CodeEditor *m_editor = nullptr;
    QPixmap m_picture;
    bool m_dirty = true;
    int m_wheelRemainder = 0;
};
