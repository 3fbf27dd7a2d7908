#pragma once

#include <QSizeGrip>

// The sticky note's resize grip: three short diagonal strokes in the bottom-right corner.
class CornerGrip : public QSizeGrip
{
    Q_OBJECT

public:
    explicit CornerGrip(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
