#pragma once

#include <QDateTime>
#include <QString>

namespace pageprint {
class PagePainter;
}

// What a printable page gives the print service for headers, footers and the job name.
struct PrintJobInfo
{
    QString fileName;
    QString path;
    QString folderName;
    QString workspaceName;
    QString title;
    QDateTime printedAt;
    int pageNumber = 1;
    int pageTotal = 1;
};

// A page printed or written to PDF through the print service.
class IPrintable
{
public:
    virtual ~IPrintable() = default;

    // When the page cannot print and `reason` is given, it receives a sentence for the user.
    virtual bool canPrint(QString *reason) const
    {
        Q_UNUSED(reason);
        return true;
    }
    virtual PrintJobInfo printInfo() const = 0;
    // QPageLayout::Orientation values: 0 portrait, 1 landscape.
    virtual int pageOrientation() const { return 0; }
    virtual bool useMargins() const { return true; }
    // 0 no themes, 1 document themes, 2 code themes.
    virtual int printThemeKind() const { return 0; }
    virtual bool isPrintThemeInUse(const QString &themeId) const
    {
        Q_UNUSED(themeId);
        return false;
    }
    // -1 when the page does not know in advance.
    virtual int pageCount() const { return -1; }
    virtual bool render(pageprint::PagePainter &painter) = 0;
    virtual bool printsItself() { return false; }
};
