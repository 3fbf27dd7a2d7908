#pragma once

#include <QLabel>

// The status bar's memory figure. Its size hints keep the width of the widest figure it can
// show, so the segments beside it do not move as the number changes.
class MemoryLabel : public QLabel
{
public:
    explicit MemoryLabel(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize widen(QSize base) const;
};
