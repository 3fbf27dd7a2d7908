#include "editors/markdown/editor/linkatcursor.h"

#include <QtTest>

class TestLinkAtCursor : public QObject
{
    Q_OBJECT

private slots:
    void hrefAt_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("href");
        const QString note = QStringLiteral("Veja [outra nota](reuniao-semanal.md) hoje");
        QTest::newRow("on the text") << note << 8 << QStringLiteral("reuniao-semanal.md");
        QTest::newRow("on the target") << note << 25 << QStringLiteral("reuniao-semanal.md");
        QTest::newRow("before the link") << note << 2 << QString();
        QTest::newRow("after the link") << note << 40 << QString();
        QTest::newRow("title") << QStringLiteral("[a](b.md \"Título\")") << 1
                               << QStringLiteral("b.md");
        QTest::newRow("angle target")
            << QStringLiteral("[a](<minha nota.md>)") << 1 << QStringLiteral("minha nota.md");
        QTest::newRow("image") << QStringLiteral("![fig](img/a.png)") << 3
                               << QStringLiteral("img/a.png");
        QTest::newRow("autolink") << QStringLiteral("ver <https://exemplo.org/x>") << 8
                                  << QStringLiteral("https://exemplo.org/x");
        QTest::newRow("bare address") << QStringLiteral("em https://exemplo.org. fim") << 6
                                      << QStringLiteral("https://exemplo.org.");
        QTest::newRow("second link")
            << QStringLiteral("[a](1.md) e [b](2.md)") << 14 << QStringLiteral("2.md");
        QTest::newRow("no link") << QStringLiteral("texto [sem] alvo") << 8 << QString();
    }

    void hrefAt()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, href);
        QCOMPARE(linkatcursor::hrefAt(line, column), href);
    }
};

QTEST_MAIN(TestLinkAtCursor)
#include "tst_linkatcursor.moc"
