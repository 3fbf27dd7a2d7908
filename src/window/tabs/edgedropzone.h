#pragma once

#include <QWidget>

#include <functional>

class TesselTabWidget;

// A hidden drop target of the editor area that takes a tab dragged inside its own window
// and hands it to its action.
class EdgeDropZone : public QWidget
{
    Q_OBJECT

public:
    using Action = std::function<void(TesselTabWidget *source, int index)>;

    explicit EdgeDropZone(Action action, QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Action m_action;
};
