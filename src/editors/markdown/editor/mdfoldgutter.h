#pragma once

#include <QWidget>

class MarkdownEditor;

// The 14-pixel strip left of the Markdown source: change bars and heading fold triangles.
class MdFoldGutter : public QWidget
{
public:
    explicit MdFoldGutter(MarkdownEditor *editor);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    MarkdownEditor *m_editor = nullptr;
};
