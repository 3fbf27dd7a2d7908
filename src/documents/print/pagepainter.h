#pragma once

#include "window/viewapi/iprintable.h"

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPainter>
#include <QRectF>
#include <QString>

class QPaintDevice;

namespace pageprint {

// The header and footer of printed pages: three templates each (left, centre, right) whose
// placeholders in braces expand per page.
struct HeaderFooter
{
    QString headerLeft;
    QString headerCenter;
    QString headerRight;
    QString footerLeft;
    QString footerCenter;
    QString footerRight;
    // Drawn at 8 pt when it has neither a point size nor a pixel size.
    QFont font;
    // Invalid: the painter's pen colour at alpha 0.55.
    QColor color;
    bool rules = true;
    bool onFirstPage = true;
};

// The one object through which printable views draw their pages on a printer, into the print
// preview or into a PDF writer: a page loop with an optional page limit, the header and footer
// bands, and the print theme the user chose. GUI thread only.
class PagePainter
{
public:
    PagePainter(QPaintDevice *device, const HeaderFooter &bands, const PrintJobInfo &info);
    ~PagePainter();

    PagePainter(const PagePainter &) = delete;
    PagePainter &operator=(const PagePainter &) = delete;

    bool isActive() const { return m_active; }
    QPainter *painter() { return &m_painter; }
    QPaintDevice *device() const { return m_device; }
    int logicalDpiY() const;
    QRectF contentRect() const { return m_content; }
    // The content area moved to the origin; views lay out their page in it.
    QRectF pageRect() const { return QRectF(0, 0, m_content.width(), m_content.height()); }
    // The total of the "páginas" field, never below 1.
    void setPageCount(int count) { m_pageCount = qMax(1, count); }
    int pageCount() const { return m_pageCount; }
    // Pages allowed before beginPage refuses; 0 or less means no limit.
    void setPageLimit(int limit) { m_pageLimit = limit; }
    void setPrintTheme(const QString &theme) { m_printTheme = theme; }
    QString printTheme() const { return m_printTheme; }
    int pagesEnded() const { return m_pagesEnded; }

    // Starts a page with the origin at the content area's corner, clipped to it.
    bool beginPage();
    // Starts a page without moving the origin or clipping.
    bool beginPageInPlace();
    // Ends the page and draws its header and footer.
    void endPage();
    // Ends an open page and the painter; the result of ending the painter.
    bool finish();
    // Drawing into the print preview, which records its pages as pictures.
    bool isPreview() const;

private:
    bool openPage(bool moveOrigin);
    void layoutBands(const QRectF &viewport, int dpi);
    void drawBands(const PrintJobInfo &info);
    void drawBand(const QRectF &band,
                  const QString &left,
                  const QString &center,
                  const QString &right,
                  bool ruleAtBottom,
                  const PrintJobInfo &info);

    QPaintDevice *m_device = nullptr;
    QPainter m_painter;
    HeaderFooter m_bands;
    PrintJobInfo m_info;
    QString m_printTheme;
    QRectF m_content;
    QRectF m_header;
    QRectF m_footer;
    int m_pageCount = 1;
    int m_pagesEnded = 0;
    int m_pageLimit = 0;
    bool m_active = false;
    bool m_pageOpen = false;
};

// "{página} / {páginas}", translated.
QString defaultFooterTemplate();
// Left 20, top 15, right 20, bottom 15 millimetres.
QMarginsF documentMargins();
// Replaces the known placeholders in braces; unknown ones stay as written.
QString expandTemplate(const QString &text, const PrintJobInfo &info);
// The value of one lower-case field key; `known` false for a key outside the table.
QString fieldValue(const QString &key, const PrintJobInfo &info, bool *known);

} // namespace pageprint
