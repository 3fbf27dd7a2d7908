#include "window/icons/icons.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QWidget>
#include <QtTest>

class TestIcons : public QObject
{
    Q_OBJECT

    static QColor centreColour(const QPixmap &pm)
    {
        // The first opaque pixel: strokes do not cross the centre of every picture.
        const QImage img = pm.toImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(img.pixel(x, y)) == 255)
                    return img.pixelColor(x, y);
        return {};
    }

private slots:
    void aliasTableAndResources()
    {
        const auto &table = icons::aliases();
        QCOMPARE(table.size(), 381);
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            QVERIFY2(QFile::exists(":/icons/tabler/" + it.value() + ".svg"), qPrintable(it.key()));
        QCOMPARE(table.value("field-phone"), QString("phone"));
        QCOMPARE(table.value("phone"), QString("device-mobile"));
        QVERIFY(QFile::exists(":/notices/tabler-icons-LICENSE"));
    }

    void lookupRules()
    {
        const QIcon a = icons::icon("folder-open");
        const QIcon b = icons::icon("folder-open.PNG");
        QCOMPARE(a.cacheKey(), b.cacheKey());
        QVERIFY(icons::isScalable(a));
        QVERIFY(!icons::isScalable(icons::icon("Folder-open")));
        QVERIFY(!icons::isScalable(icons::icon("folder-open.svg")));
        // A picture of the set that is not a key is never drawn from the set.
        QVERIFY(!icons::isScalable(icons::icon("copy")));
        QVERIFY(icons::isScalable(icons::icon("document-copy")));
    }

    void tintedRendering()
    {
        const QIcon red = icons::tinted("document-copy", QColor(200, 0, 0, 128));
        const QPixmap pm = red.pixmap(QSize(32, 32));
        QCOMPARE(centreColour(pm).rgb(), QColor(200, 0, 0).rgb());
        const QPixmap hi = icons::renderSvg(":/icons/tabler/copy.svg", Qt::black, {16, 16}, 1.25);
        QCOMPARE(hi.size(), QSize(20, 20));
        QCOMPARE(hi.devicePixelRatio(), 1.25);
        // Disabled mode of a fixed colour: light colours darken, dark colours lighten.
        const QColor light = QColor::fromHsl(0, 0, 128);
        const QPixmap off
            = icons::tinted("document-copy", light).pixmap(QSize(32, 32), QIcon::Disabled);
        QCOMPARE(centreColour(off).rgb(), light.darker(160).rgb());
    }

    void widgetTintProperties()
    {
        QWidget parent;
        QWidget child(&parent);
        icons::setWidgetTint(&parent, QColor("#112233"), QColor("#445566"));
        QCOMPARE(icons::propertyTint(&child, false), QColor("#112233"));
        QCOMPARE(icons::tintColor(&child, true), QColor("#445566"));
        icons::setWidgetTint(&parent, QColor("#112233"), QColor());
        QVERIFY(!parent.property("zuIconTintDisabled").isValid());
        icons::setWidgetTint(&parent, QColor(), QColor("#445566"));
        QVERIFY(!parent.property("zuIconTint").isValid());
        QVERIFY(!icons::propertyTint(&child, false).isValid());
    }

    void pixmapInsidePaintTakesWidgetTint()
    {
        struct Painted : QWidget
        {
            QColor seen;
            void paintEvent(QPaintEvent *) override
            {
                const QPixmap pm = icons::icon("document-copy").pixmap(QSize(32, 32));
                seen = centreColour(pm);
            }
        } w;
        w.setProperty("zuIconTint", QColor("#00a000"));
        w.resize(40, 40);
        icons::icon("document-copy"); // creates the paint tracker
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.repaint();
        QCOMPARE(w.seen.rgb(), QColor("#00a000").rgb());
    }

    void fileKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // resource path, empty for a null icon
        QTest::newRow("Dockerfile") << "Dockerfile"
                                    << ":/icons/ft-docker.png";
        QTest::newRow("dockerfile.dev") << "/a/dockerfile.dev"
                                        << ":/icons/ft-docker.png";
        QTest::newRow("x.dockerfile") << "x.dockerfile"
                                      << ":/icons/ft-docker.png";
        QTest::newRow("Dockerfile-dev") << "Dockerfile-dev"
                                        << "";
        QTest::newRow("Containerfile") << "Containerfile"
                                       << "";
        QTest::newRow("MAKEFILE") << "MAKEFILE"
                                  << ":/icons/ft-makefile.png";
        QTest::newRow("Makefile.am") << "Makefile.am"
                                     << "";
        QTest::newRow("CMakeLists") << "/p/CMakeLists.txt"
                                    << ":/icons/ft-cmake.png";
        QTest::newRow("notes.txt") << "notes.txt"
                                   << ":/icons/ft-document.png";
        QTest::newRow(".gitignore") << ".gitignore"
                                    << ":/icons/ft-git.png";
        QTest::newRow(".env") << ".env"
                              << ":/icons/ft-tune.png";
        QTest::newRow("README") << "README"
                                << "";
        QTest::newRow("trailing dot") << "notes."
                                      << "";
        QTest::newRow("Data.JSON") << "Data.JSON"
                                   << ":/icons/ft-json.png";
        QTest::newRow("photo.SVG") << "photo.SVG"
                                   << ":/icons/ft-image.png";
        QTest::newRow("tar.gz") << "archive.tar.gz"
                                << ":/icons/ft-zip.png";
        QTest::newRow("sqlite") << "data.sqlite"
                                << ":/icons/ft-database.png";
        QTest::newRow("canvas") << "x.canvas"
                                << ":/icons/ft-canvas.svg";
        QTest::newRow("vhdl") << "x.vhdl"
                              << ":/icons/ft-verilog.svg";
        QTest::newRow("dot in folder") << "/a/docs.old/readme"
                                       << "";
    }

    void fileKinds()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        const QIcon icon = icons::forFile(name);
        if (path.isEmpty()) {
            QVERIFY(icon.isNull());
            return;
        }
        QVERIFY(QFile::exists(path));
        QCOMPARE(icon.cacheKey(), icons::cachedFileIcon(path).cacheKey());
    }

    void ownFormatsAndFolders()
    {
        QCOMPARE(icons::forFile("conn.ZUC").cacheKey(), icons::cachedIcon("database").cacheKey());
        QCOMPARE(icons::forFile("board.zut").cacheKey(),
                 icons::cachedIcon("clipboard-task").cacheKey());
        QCOMPARE(icons::forFile("dockerfile.zuc").cacheKey(),
                 icons::cachedIcon("database").cacheKey());
        QCOMPARE(icons::forFile("x.zusm").cacheKey(), icons::cachedIcon("lock").cacheKey());
        QCOMPARE(icons::svgFileTypeKinds().size(), 24);
        QVERIFY(icons::svgFileTypeKinds().contains("folder-template"));
        QVERIFY(!icons::folderNoteIcon().isNull());
        QVERIFY(!icons::folderTemplateIcon().isNull());
        QTemporaryDir dir;
        QVERIFY(!icons::hasFolderNote(dir.path()));
        QFile f(dir.filePath("index.md"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(icons::hasFolderNote(dir.path()));
    }
};

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
