#include "window/icons/colorlabels.h"
#include "window/icons/glyphicons.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

QPixmap pixmapOf(const QIcon &icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.isEmpty() ? QPixmap() : icon.pixmap(QSize(16, 16));
}

int maxAlpha(const QImage &image)
{
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            most = qMax(most, qAlpha(image.pixel(x, y)));
    }
    return most;
}

} // namespace

// The button glyphs and the label palette; the application runs at a scale of 1.5.
class TestGlyphIcons : public QObject
{
    Q_OBJECT

private slots:
    void glyphsAreDrawn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("painted");
        for (int kind = 0; kind <= 10; ++kind)
            QTest::addRow("kind %d", kind) << kind << true;
        QTest::newRow("above the table") << 11 << false;
        QTest::newRow("negative") << -1 << false;
    }

    // Every kind paints something; kinds outside the table give a transparent icon of the
    // same size, not an error.
    void glyphsAreDrawn()
    {
        QFETCH(int, kind);
        QFETCH(bool, painted);
        const QIcon icon = glyphicons::icon(kind, QColor(Qt::black));
        QVERIFY(!icon.isNull());
        const QPixmap pixmap = pixmapOf(icon);
        const qreal ratio = qApp->devicePixelRatio();
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        QCOMPARE(pixmap.width(), int(std::lround(16 * ratio)));
        QCOMPARE(maxAlpha(pixmap.toImage()) > 0, painted);
    }

    // At 1.5 the pixmap holds 24 x 24 device pixels.
    void pixelRatio()
    {
        QCOMPARE(qApp->devicePixelRatio(), 1.5);
        const QPixmap pixmap = pixmapOf(glyphicons::icon(glyphicons::Plus, Qt::red));
        QCOMPARE(pixmap.size(), QSize(24, 24));
        QCOMPARE(pixmap.devicePixelRatio(), 1.5);
    }

    // The dots carry no outline: a half-transparent colour never gets darker at a rim.
    void dotsHaveNoRim()
    {
        QColor half(0, 0, 0, 128);
        const QImage image = pixmapOf(glyphicons::icon(glyphicons::More, half)).toImage();
        QVERIFY(maxAlpha(image) > 100);
        QVERIFY(maxAlpha(image) <= 129);
        // Where strokes overlap they do get darker, so the test above would see a rim.
        const QImage stroked = pixmapOf(glyphicons::icon(glyphicons::Close, half)).toImage();
        QVERIFY(maxAlpha(stroked) > 129);
    }

    // The glyph takes the caller's colour.
    void colourFollowsCaller()
    {
        const QImage image
            = pixmapOf(glyphicons::icon(glyphicons::Minus, QColor(0, 0, 255))).toImage();
        const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
        QVERIFY(centre.alpha() > 0);
        QVERIFY(centre.blue() > 240);
        QVERIFY(centre.red() < 10);
    }

    void palette()
    {
        const auto palette = colorlabels::palette();
        QCOMPARE(palette.size(), 6);
        QCOMPARE(palette.first(), qMakePair(QStringLiteral("red"), QStringLiteral("#e57373")));
        QCOMPARE(palette.last(), qMakePair(QStringLiteral("purple"), QStringLiteral("#ba68c8")));
        auto changed = colorlabels::palette();
        changed.removeFirst();
        changed[0].second = QStringLiteral("#000000");
        QCOMPARE(colorlabels::palette(), palette);
    }

    void displayNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("display");
        QTest::newRow("red") << "red"
                             << "Vermelho";
        QTest::newRow("orange") << "orange"
                                << "Laranja";
        QTest::newRow("yellow") << "yellow"
                                << "Amarelo";
        QTest::newRow("green") << "green"
                               << "Verde";
        QTest::newRow("blue") << "blue"
                              << "Azul";
        QTest::newRow("purple") << "purple"
                                << "Roxo";
        QTest::newRow("case counts") << "Red"
                                     << "Red";
        QTest::newRow("hex unchanged") << "#e57373"
                                       << "#e57373";
        QTest::newRow("empty") << ""
                               << "";
    }

    void displayNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, display);
        QCOMPARE(colorlabels::displayName(name), display);
    }

    void hexCodes()
    {
        QCOMPARE(colorlabels::hexFor(QStringLiteral("blue")), QStringLiteral("#64b5f6"));
        QCOMPARE(colorlabels::hexFor(QStringLiteral("yellow")), QStringLiteral("#fff176"));
        QCOMPARE(colorlabels::hexFor(QStringLiteral("pink")), QString());
        QCOMPARE(colorlabels::hexFor(QStringLiteral("Blue")), QString());
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    TestGlyphIcons test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_glyphicons.moc"
