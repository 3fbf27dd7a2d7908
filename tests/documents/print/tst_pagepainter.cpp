#include "documents/print/pagepainter.h"

#include <QImage>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>
#include <QtTest>

namespace {

PrintJobInfo sampleInfo()
{
    PrintJobInfo info;
    info.fileName = QStringLiteral("nota.md");
    info.path = QStringLiteral("/w/pasta/nota.md");
    info.folderName = QStringLiteral("pasta");
    info.workspaceName = QStringLiteral("w");
    info.title = QStringLiteral("Nota");
    info.printedAt = QDateTime(QDate(2024, 3, 9), QTime(14, 5));
    info.pageNumber = 3;
    info.pageTotal = 12;
    return info;
}

pageprint::HeaderFooter footerOnly()
{
    pageprint::HeaderFooter bands;
    bands.footerCenter = pageprint::defaultFooterTemplate();
    return bands;
}

} // namespace

class TestPagePainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("pt_BR"))); }

    void expandTemplate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default footer") << "{página} / {páginas}"
                                        << "3 / 12";
        QTest::newRow("capitals and spaces") << "{Página}-{ página }-{PAGE}"
                                             << "3-3-3";
        QTest::newRow("english keys") << "{file} {path} {folder} {workspace} {title}"
                                      << "nota.md /w/pasta/nota.md pasta w Nota";
        QTest::newRow("portuguese keys") << "{arquivo}|{caminho}|{pasta}|{espaço}|{titulo}"
                                         << "nota.md|/w/pasta/nota.md|pasta|w|Nota";
        QTest::newRow("unknown and empty stay") << "{páginaX} {} x"
                                                << "{páginaX} {} x";
        QTest::newRow("doubled braces") << "{{página}}"
                                        << "{3}";
        QTest::newRow("no braces") << "plain"
                                   << "plain";
        QTest::newRow("date and time") << "{data} {hora}"
                                       << "09/03/2024 14:05";
    }

    void expandTemplate()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(pageprint::expandTemplate(text, sampleInfo()), expected);
    }

    void inactiveWithoutDevice()
    {
        pageprint::PagePainter painter(nullptr, footerOnly(), sampleInfo());
        QVERIFY(!painter.isActive());
        QCOMPARE(painter.logicalDpiY(), 96);
        QVERIFY(!painter.beginPage());
        QVERIFY(!painter.beginPageInPlace());
        painter.endPage();
        QVERIFY(!painter.finish());
    }

    void bands()
    {
        QImage image(400, 600, QImage::Format_ARGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterY(3780); // 96 dpi
        image.setDotsPerMeterX(3780);
        {
            pageprint::PagePainter painter(&image, footerOnly(), sampleInfo());
            QVERIFY(painter.isActive());
            const double unit = 96 * 8.0 / 72.0;
            // Only a footer: no header band, the footer takes 1.3 u plus 0.6 u of space.
            QCOMPARE(painter.contentRect().top(), 0.0);
            QVERIFY(qAbs(painter.contentRect().height() - (600 - 1.9 * unit)) < 0.01);
            QCOMPARE(painter.pageRect().topLeft(), QPointF(0, 0));
            QVERIFY(painter.beginPage());
            QVERIFY(!painter.beginPage()); // one page at a time
            painter.painter()->fillRect(QRectF(0, 0, 10, 10), Qt::black);
            painter.endPage();
            QCOMPARE(painter.pagesEnded(), 1);
            // An image is no paged device: no second page.
            QVERIFY(!painter.beginPage());
            QVERIFY(painter.finish());
        }
        // The footer text and rule are drawn near the bottom, nothing in the top band.
        bool inkBelow = false;
        for (int y = 560; y < 600 && !inkBelow; ++y) {
            for (int x = 0; x < 400; ++x) {
                if (image.pixelColor(x, y) != Qt::white) {
                    inkBelow = true;
                    break;
                }
            }
        }
        QVERIFY(inkBelow);
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::black));
    }

    void tooLowForBands()
    {
        QImage image(200, 10, QImage::Format_ARGB32);
        image.setDotsPerMeterY(3780);
        pageprint::PagePainter painter(&image, footerOnly(), sampleInfo());
        QCOMPARE(painter.contentRect(), QRectF(0, 0, 200, 10));
    }

    void pageCountAndLimitInPdf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.pdf"));
        {
            QPdfWriter writer(path);
            pageprint::PagePainter painter(&writer, footerOnly(), sampleInfo());
            QVERIFY(painter.isActive());
            QVERIFY(!painter.isPreview());
            painter.setPageCount(3);
            painter.setPageLimit(5);
            for (int i = 0; i < 5; ++i) {
                QVERIFY(painter.beginPage());
                painter.painter()->drawText(QPointF(10, 100),
                                            QStringLiteral("corpo %1").arg(i + 1));
                painter.endPage();
            }
            // The limit refuses a sixth page without asking the device.
            QVERIFY(!painter.beginPage());
        }
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 5);
        QVERIFY(pdf.getAllText(0).text().contains(QStringLiteral("1 / 3")));
        QVERIFY(pdf.getAllText(2).text().contains(QStringLiteral("3 / 3")));
        QVERIFY(pdf.getAllText(3).text().contains(QStringLiteral("4 / 4")));
        QVERIFY(pdf.getAllText(4).text().contains(QStringLiteral("5 / 5")));
    }

    void firstPageWithoutBands()
    {
        pageprint::HeaderFooter bands = footerOnly();
        bands.onFirstPage = false;
        bands.headerLeft = QStringLiteral("{arquivo}");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.pdf"));
        {
            QPdfWriter writer(path);
            pageprint::PagePainter painter(&writer, bands, sampleInfo());
            for (int i = 0; i < 2; ++i) {
                QVERIFY(painter.beginPage());
                painter.endPage();
            }
        }
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QVERIFY(!pdf.getAllText(0).text().contains(QStringLiteral("nota.md")));
        QVERIFY(pdf.getAllText(1).text().contains(QStringLiteral("nota.md")));
        QVERIFY(pdf.getAllText(1).text().contains(QStringLiteral("2 / 2")));
    }

    void previewIsAPicture()
    {
        QPicture picture;
        pageprint::PagePainter painter(&picture, footerOnly(), sampleInfo());
        QVERIFY(painter.isPreview());
    }
};

QTEST_MAIN(TestPagePainter)
#include "tst_pagepainter.moc"
