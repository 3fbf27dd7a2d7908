#include "diagrams/paint/colorutil.h"

#include <QtTest>

class TestColorUtil : public QObject
{
    Q_OBJECT

private slots:
    void textColours()
    {
        QCOMPARE(colorutil::textColorFor(QColor(43, 43, 43)), QColor(253, 253, 251));
        QCOMPARE(colorutil::textColorFor(QColor(220, 220, 220)), QColor(30, 30, 30));
    }

    void blending()
    {
        const QColor a(10, 20, 30, 100);
        const QColor b(210, 220, 230);
        QCOMPARE(colorutil::blend(a, b, 0), QColor(10, 20, 30));
        QCOMPARE(colorutil::blend(a, b, 1), b);
        QCOMPARE(colorutil::blend(QColor(0, 0, 0), QColor(200, 100, 50), 0.5), QColor(100, 50, 25));
    }

    void flattening()
    {
        QCOMPARE(colorutil::over(QColor(1, 2, 3), Qt::white), QColor(1, 2, 3));
        QCOMPARE(colorutil::over(QColor(1, 2, 3, 0), QColor(9, 9, 9)), QColor(9, 9, 9));
    }

    void contrast()
    {
        QCOMPARE(colorutil::luminance(Qt::white), 1.0);
        QCOMPARE(colorutil::luminance(Qt::black), 0.0);
        QCOMPARE(colorutil::readableOn(QColor(0, 0, 0), Qt::white), QColor(0, 0, 0));
        QCOMPARE(colorutil::readableOn(QColor(250, 250, 250), Qt::white), QColor(Qt::black));
        QCOMPARE(colorutil::blackOrWhite(QColor(20, 20, 20)), QColor(Qt::white));
    }

    void fromText()
    {
        QCOMPARE(colorutil::fromText(QStringLiteral("NONE"), Qt::red).alpha(), 0);
        QCOMPARE(colorutil::fromText(QStringLiteral("#12"), Qt::blue), QColor(Qt::blue));
        QCOMPARE(colorutil::fromText(QStringLiteral("red"), Qt::blue), QColor(Qt::red));
        QCOMPARE(colorutil::fromText(QString(), Qt::green), QColor(Qt::green));
    }
};

QTEST_MAIN(TestColorUtil)
#include "tst_colorutil.moc"
