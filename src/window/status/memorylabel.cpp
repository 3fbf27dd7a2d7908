#include "window/status/memorylabel.h"

#include <QFontMetrics>
#include <QLocale>

MemoryLabel::MemoryLabel(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QSize MemoryLabel::widen(QSize base) const
{
    const QFontMetrics fm = fontMetrics();
    QChar widest = QLatin1Char('0');
    int widestAdvance = -1;
    for (char c = '0'; c <= '9'; ++c) {
        const int advance = fm.horizontalAdvance(QLatin1Char(c));
        if (advance > widestAdvance) {
            widestAdvance = advance;
            widest = QLatin1Char(c);
        }
    }
    const QLocale locale;
    QStringList samples = {QStringLiteral("%1 MB").arg(locale.toString(999.9, 'f', 1)),
                           QStringLiteral("%1 MB").arg(locale.toString(9999))};
    const QRect area(0, 0, 2000, 2000);
    int sampleWidth = 0;
    for (QString &sample : samples) {
        for (QChar &c : sample) {
            if (c.isDigit())
                c = widest;
        }
        sampleWidth
            = std::max(sampleWidth, fm.boundingRect(area, int(alignment()), sample).width());
    }
    const int textWidth = fm.boundingRect(area, int(alignment()), text()).width();
    base.setWidth(base.width() + sampleWidth - textWidth);
    return base;
}

QSize MemoryLabel::sizeHint() const
{
    return widen(QLabel::sizeHint());
}

QSize MemoryLabel::minimumSizeHint() const
{
    return widen(QLabel::minimumSizeHint());
}
