#include "app/themes/busybar.h"

#include <QProgressBar>

namespace busybar {

QProgressBar *make(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setFixedHeight(4);
    setBusy(bar, false);
    return bar;
}

void setBusy(QProgressBar *bar, bool busy, const QColor &color)
{
    if (!bar)
        return;
    bar->setRange(0, busy ? 0 : 1);
    const QString chunk = !busy ? QStringLiteral("transparent")
                          : color.isValid()
                              ? color.name(QColor::HexRgb)
                              : bar->palette().color(QPalette::Link).name(QColor::HexRgb);
    bar->setStyleSheet(QStringLiteral("QProgressBar{background:transparent;border:none;}"
                                      "QProgressBar::chunk{background:%1;border-radius:2px;}")
                           .arg(chunk));
}

} // namespace busybar
