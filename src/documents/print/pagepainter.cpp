#include "documents/print/pagepainter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QRegularExpression>

namespace pageprint {

PagePainter::PagePainter(QPaintDevice *device, const HeaderFooter &bands, const PrintJobInfo &info)
    : m_device(device)
    , m_bands(bands)
    , m_info(info)
{
    if (!device || !m_painter.begin(device))
        return;
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    layoutBands(QRectF(m_painter.viewport()), device->logicalDpiY());
    m_active = true;
}

PagePainter::~PagePainter()
{
    finish();
}

int PagePainter::logicalDpiY() const
{
    return m_device ? m_device->logicalDpiY() : 96;
}

void PagePainter::layoutBands(const QRectF &viewport, int dpi)
{
    m_content = viewport;
    m_header = QRectF();
    m_footer = QRectF();
    const bool anyHeader = !m_bands.headerLeft.isEmpty() || !m_bands.headerCenter.isEmpty()
                           || !m_bands.headerRight.isEmpty();
    const bool anyFooter = !m_bands.footerLeft.isEmpty() || !m_bands.footerCenter.isEmpty()
                           || !m_bands.footerRight.isEmpty();
    if (viewport.isEmpty() || dpi <= 0 || (!anyHeader && !anyFooter))
        return;
    // The bands are sized for 8-point text whatever the font.
    const double unit = dpi * 8.0 / 72.0;
    const double lineHeight = 1.3 * unit;
    const double step = lineHeight + 0.6 * unit;
    double top = viewport.top();
    double bottom = viewport.bottom();
    QRectF header;
    QRectF footer;
    if (anyHeader) {
        header = QRectF(viewport.left(), viewport.top(), viewport.width(), lineHeight);
        top += step;
    }
    if (anyFooter) {
        footer
            = QRectF(viewport.left(), viewport.bottom() - lineHeight, viewport.width(), lineHeight);
        bottom -= step;
    }
    if (lineHeight > bottom - top)
        return;
    m_header = header;
    m_footer = footer;
    m_content = QRectF(viewport.left(), top, viewport.width(), bottom - top);
}

bool PagePainter::openPage(bool moveOrigin)
{
    if (!m_active || m_pageOpen)
        return false;
    if (m_pageLimit >= 1 && m_pagesEnded >= m_pageLimit)
        return false;
    if (m_pagesEnded > 0) {
        auto *paged = dynamic_cast<QPagedPaintDevice *>(m_device);
        if (!paged || !paged->newPage())
            return false;
    }
    m_painter.save();
    m_pageOpen = true;
    if (moveOrigin) {
        m_painter.translate(m_content.topLeft());
        m_painter.setClipRect(QRectF(0, 0, m_content.width(), m_content.height()), Qt::ReplaceClip);
    }
    return true;
}

bool PagePainter::beginPage()
{
    return openPage(true);
}

bool PagePainter::beginPageInPlace()
{
    return openPage(false);
}

void PagePainter::endPage()
{
    if (!m_pageOpen)
        return;
    m_painter.restore();
    PrintJobInfo info = m_info;
    info.pageNumber = m_pagesEnded + 1;
    info.pageTotal = qMax(m_pageCount, info.pageNumber);
    drawBands(info);
    ++m_pagesEnded;
    m_pageOpen = false;
}

bool PagePainter::finish()
{
    if (!m_active)
        return false;
    endPage();
    m_active = false;
    return m_painter.end();
}

bool PagePainter::isPreview() const
{
    const QPaintEngine *engine = m_painter.isActive() ? m_painter.paintEngine() : nullptr;
    return engine && engine->type() == QPaintEngine::Picture;
}

void PagePainter::drawBands(const PrintJobInfo &info)
{
    const HeaderFooter &b = m_bands;
    if (b.headerLeft.isEmpty() && b.headerCenter.isEmpty() && b.headerRight.isEmpty()
        && b.footerLeft.isEmpty() && b.footerCenter.isEmpty() && b.footerRight.isEmpty())
        return;
    if (!b.onFirstPage && info.pageNumber == 1)
        return;
    drawBand(m_header, b.headerLeft, b.headerCenter, b.headerRight, true, info);
    drawBand(m_footer, b.footerLeft, b.footerCenter, b.footerRight, false, info);
}

void PagePainter::drawBand(const QRectF &band,
                           const QString &left,
                           const QString &center,
                           const QString &right,
                           bool ruleAtBottom,
                           const PrintJobInfo &info)
{
    if (band.isNull() || band.isEmpty())
        return;
    const QString texts[3]
        = {expandTemplate(left, info), expandTemplate(center, info), expandTemplate(right, info)};
    m_painter.save();
    QFont font = m_bands.font;
    if (font.pointSizeF() <= 0 && font.pixelSize() <= 0)
        font.setPointSizeF(8);
    QColor colour = m_bands.color;
    if (!colour.isValid()) {
        colour = m_painter.pen().color();
        if (!colour.isValid())
            colour = Qt::black;
        colour.setAlphaF(0.55f);
    }
    m_painter.setFont(font);
    m_painter.setPen(colour);
    const QFontMetricsF metrics(font, m_device);
    const int dpi = logicalDpiY();
    int shown = 0;
    for (const QString &t : texts)
        shown += t.isEmpty() ? 0 : 1;
    if (shown > 0) {
        const double gap = dpi * 8.0 / 72.0 * 0.75;
        const double column = (band.width() - gap * (shown - 1)) / shown;
        const Qt::Alignment aligns[3] = {Qt::AlignLeft | Qt::AlignVCenter,
                                         Qt::AlignHCenter | Qt::AlignVCenter,
                                         Qt::AlignRight | Qt::AlignVCenter};
        for (int i = 0; i < 3; ++i) {
            if (texts[i].isEmpty())
                continue;
            m_painter.drawText(
                band, int(aligns[i]), metrics.elidedText(texts[i], Qt::ElideMiddle, column));
        }
    }
    if (m_bands.rules) {
        QPen pen(colour);
        pen.setWidthF(qMax(1.0, dpi * 8.0 / 72.0 * 0.05));
        m_painter.setPen(pen);
        const double y = ruleAtBottom ? band.bottom() : band.top();
        m_painter.drawLine(QPointF(band.left(), y), QPointF(band.right(), y));
    }
    m_painter.restore();
}

QString defaultFooterTemplate()
{
    return QCoreApplication::translate("pageprint", "{página} / {páginas}");
}

QMarginsF documentMargins()
{
    return QMarginsF(20, 15, 20, 15);
}

QString fieldValue(const QString &key, const PrintJobInfo &info, bool *known)
{
    if (known)
        *known = true;
    if (key == u"página" || key == u"pagina" || key == u"page")
        return QString::number(info.pageNumber);
    if (key == u"páginas" || key == u"paginas" || key == u"pages")
        return QString::number(info.pageTotal);
    if (key == u"arquivo" || key == u"file")
        return info.fileName;
    if (key == u"caminho" || key == u"path")
        return info.path;
    if (key == u"pasta" || key == u"folder")
        return info.folderName;
    if (key == u"espaço" || key == u"espaco" || key == u"workspace")
        return info.workspaceName;
    if (key == u"título" || key == u"titulo" || key == u"title")
        return info.title;
    if (key == u"data" || key == u"date")
        return QLocale().toString(info.printedAt.date(), QLocale::ShortFormat);
    if (key == u"hora" || key == u"time")
        return QLocale().toString(info.printedAt.time(), QLocale::ShortFormat);
    if (known)
        *known = false;
    return {};
}

QString expandTemplate(const QString &text, const PrintJobInfo &info)
{
    if (text.isEmpty() || !text.contains(QLatin1Char('{')))
        return text;
    static const QRegularExpression field(QStringLiteral("\\{([^{}]+)\\}"));
    QString out;
    qsizetype pos = 0;
    auto it = field.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(pos, m.capturedStart() - pos);
        bool known = false;
        const QString value = fieldValue(m.captured(1).trimmed().toLower(), info, &known);
        out += known ? value : m.captured(0);
        pos = m.capturedEnd();
    }
    out += QStringView(text).mid(pos);
    return out;
}

} // namespace pageprint
