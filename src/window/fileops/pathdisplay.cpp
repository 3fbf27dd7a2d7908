#include "window/fileops/pathdisplay.h"

#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace pathdisplay {

// The event filter behind path labels and path fields; a child of the widget it serves.
class Fitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

void fitLabel(QLabel *label)
{
    const QString full = label->property("zuPathFull").toString();
    const QString frame = label->property("zuPathFrame").toString();
    const QFontMetrics fm = label->fontMetrics();
    const QString fixed = frame.isEmpty() ? QString() : QString(frame).remove(QStringLiteral("%1"));
    const int room
        = label->contentsRect().width() - 2 * label->margin() - fm.horizontalAdvance(fixed);
    const QString shown = elidePath(fm, full, room);
    label->setText(frame.isEmpty() ? shown : QString(frame).replace(QStringLiteral("%1"), shown));
    if (shown == full)
        label->setToolTip(QString());
    else
        label->setToolTip(frame.isEmpty() ? full
                                          : QString(frame).replace(QStringLiteral("%1"), full));
}

QRect fieldTextRect(const QLineEdit *field)
{
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.rect = field->rect();
    opt.lineWidth = field->hasFrame()
                        ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field)
                        : 0;
    QRect r = field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, field);
    r = r.marginsRemoved(field->textMargins());
    r.adjust(2, 0, -2, 0);
    const int middle = field->width() / 2;
    for (QObject *child : field->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || !w->isVisible())
            continue;
        const QRect g = w->geometry();
        if (g.center().x() > middle)
            r.setRight(std::min(r.right(), g.left() - 2 - 1));
        else
            r.setLeft(std::max(r.left(), g.right() + 1 + 2));
    }
    return r;
}

bool overflows(const QLineEdit *field)
{
    return !field->text().isEmpty()
           && field->fontMetrics().horizontalAdvance(field->text()) > fieldTextRect(field).width();
}

void updateTip(QLineEdit *field)
{
    field->setToolTip(overflows(field) ? field->text()
                                       : field->property("zuPathOwnTip").toString());
}

bool paintField(QLineEdit *field)
{
    if (field->hasFocus() || !overflows(field))
        return false;
    QPainter p(field);
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.rect = field->rect();
    opt.lineWidth = field->hasFrame()
                        ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field)
                        : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    field->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, field);
    const QRect r = fieldTextRect(field);
    p.setClipRect(r);
    p.setFont(field->font());
    p.setPen(field->palette().color(field->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                    QPalette::Text));
    p.drawText(r,
               Qt::AlignLeft | Qt::AlignVCenter,
               elidePath(field->fontMetrics(), field->text(), r.width()));
    return true;
}

} // namespace

bool Fitter::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *label = qobject_cast<QLabel *>(watched)) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            fitLabel(label);
    } else if (auto *field = qobject_cast<QLineEdit *>(watched)) {
        switch (event->type()) {
        case QEvent::Paint:
            return paintField(field);
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::FontChange:
            updateTip(field);
            break;
        default:
            break;
        }
    }
    return false;
}

QString elidePath(const QFontMetrics &metrics, const QString &text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    if (width <= 0)
        return kEllipsis;
    const int sep
        = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    if (sep > 0) {
        const QString tail = text.mid(sep);
        const int room = width - metrics.horizontalAdvance(kEllipsis + tail);
        if (room >= metrics.horizontalAdvance(text.left(3))) {
            int n = 0;
            while (n < sep && metrics.horizontalAdvance(text.left(n + 1)) <= room)
                ++n;
            return text.left(n) + kEllipsis + tail;
        }
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

void setPath(QLabel *label, const QString &path, const QString &frame)
{
    if (!label)
        return;
    if (!label->property("zuPathFull").isValid()) {
        auto *fitter = new Fitter(label);
        label->installEventFilter(fitter);
    }
    label->setProperty("zuPathFull", QDir::toNativeSeparators(path));
    label->setProperty("zuPathFrame", frame);
    label->setWordWrap(false);
    label->setTextFormat(Qt::PlainText);
    QSizePolicy sp = label->sizePolicy();
    sp.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(sp);
    fitLabel(label);
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString fromNativePath(const QString &path)
{
    return QDir::fromNativeSeparators(path);
}

} // namespace pathdisplay

namespace pathtip {

void install(QLineEdit *field)
{
    if (!field || field->property("zuPathOwnTip").isValid())
        return;
    field->setProperty("zuPathOwnTip", field->toolTip());
    auto *fitter = new pathdisplay::Fitter(field);
    field->installEventFilter(fitter);
    QObject::connect(
        field, &QLineEdit::textChanged, fitter, [field] { pathdisplay::updateTip(field); });
    pathdisplay::updateTip(field);
}

} // namespace pathtip
