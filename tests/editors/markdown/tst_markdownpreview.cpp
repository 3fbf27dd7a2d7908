#include "editors/markdown/preview/markdownpreview.h"
#include "editors/markdown/preview/mdpreview.h"
#include "window/viewapi/contenttheme.h"

#include <QtTest>

#include <QTextBlock>

#include <sys/stat.h>

class Probe : public MarkdownPreview
{
public:
    using MarkdownPreview::loadResource;
};

class TestMarkdownPreview : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
    }

    void remoteResourcesAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("http") << "http://example.com/a.png";
        QTest::newRow("https") << "https://example.com/a.png";
        QTest::newRow("ftp") << "ftp://example.com/a.png";
        QTest::newRow("file with host") << "file://server/share/a.png";
        QTest::newRow("scheme-relative") << "//server/share/a.png";
        QTest::newRow("backslashes") << "\\\\server\\share\\a.png";
    }
    void remoteResourcesAreRefused()
    {
        QFETCH(QString, url);
        Probe preview;
        const QVariant v = preview.loadResource(QTextDocument::ImageResource, QUrl(url));
        QVERIFY(v.value<QImage>().isNull());
        QVERIFY(v.toByteArray().isEmpty());
    }

    void localImagesLoad()
    {
        QTemporaryDir dir;
        QImage img(4, 4, QImage::Format_ARGB32);
        img.fill(Qt::red);
        const QString path = dir.filePath("a.png");
        QVERIFY(img.save(path));
        Probe preview;
        const QVariant v
            = preview.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(path));
        QVERIFY(!v.isNull());
    }

    void rawHtmlImageFromTheNetworkIsNotFetched()
    {
        // The document asks its browser for every image; a remote one comes back empty.
        MarkdownPreview preview;
        preview.setMarkdown("<img src=\"http://127.0.0.1:9/x.png\"> <script>alert(1)</script>");
        QVERIFY(!preview.toPlainText().contains("alert"));
        QVERIFY(preview.document()
                    ->resource(QTextDocument::ImageResource, QUrl("http://127.0.0.1:9/x.png"))
                    .value<QImage>()
                    .isNull());
    }

    // Only regular files are read, and only up to a cap: anything else is a broken picture,
    // at once, instead of a frozen window or a process that eats all memory.
    void onlyRegularFilesUnderTheCapLoad_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("endless device") << "device";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("over the cap") << "huge";
    }
    void onlyRegularFilesUnderTheCapLoad()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath("x.png");
        if (kind == "device") {
            path = "/dev/zero";
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(60) * 1024 * 1024));
        }
        Probe preview;
        const QVariant v
            = preview.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(path));
        QVERIFY(v.value<QImage>().isNull());
        preview.setSearchPaths({dir.path()});
        if (kind != "device")
            QVERIFY(preview.loadResource(QTextDocument::ImageResource, QUrl("x.png"))
                        .value<QImage>()
                        .isNull());
    }

    void relativeImagesLoadFromTheNoteFolder()
    {
        QTemporaryDir dir;
        QImage img(4, 4, QImage::Format_ARGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(dir.filePath("pic one.png")));
        Probe preview;
        preview.setSearchPaths({dir.path()});
        const QVariant v
            = preview.loadResource(QTextDocument::ImageResource, QUrl("pic%20one.png"));
        QCOMPARE(v.value<QImage>().size(), QSize(4, 4));
    }

    // Ten thousand nested list items render at a bounded depth.
    void deepNestingIsCapped()
    {
        const QString note = QString("- ").repeated(10000) + "x";
        const QString html = mdpreview::render(note, mdpreview::Source::Text, Qt::white, {}, 600);
        QVERIFY(html.contains("x"));
        QVERIFY2(html.count("<ul") <= 32, qPrintable(QString::number(html.count("<ul"))));
        QCOMPARE(html.count("<ul"), html.count("</ul>"));
        MarkdownPreview preview;
        preview.setMarkdown(note);
        QVERIFY(preview.toPlainText().contains("x"));
    }

    // A huge note is built off the GUI thread: the call returns with the old page still shown,
    // the new page replaces it once ready, and a later, smaller note is never overwritten by it.
    void hugeNoteRendersInTheBackground()
    {
        QTemporaryDir dir;
        QImage img(4, 4, QImage::Format_ARGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(dir.filePath("pic.png")));
        QString huge;
        for (int i = 0; huge.size() < 1100 * 1024; ++i)
            huge += QStringLiteral("Parágrafo %1 com **negrito** e `código`.\n\n").arg(i);
        huge += QStringLiteral("![p](pic.png)\n\nFIM-DA-NOTA\n");

        Probe preview;
        preview.setSearchPaths({dir.path()});
        preview.setMarkdown(QStringLiteral("# antes"));
        preview.setMarkdown(huge);
        QCOMPARE(preview.toPlainText().trimmed(), QStringLiteral("antes"));
        QTRY_VERIFY_WITH_TIMEOUT(
            preview.toPlainText().trimmed().endsWith(QStringLiteral("FIM-DA-NOTA")), 60000);
        // The new page still finds its pictures through the browser.
        QCOMPARE(preview.document()
                     ->resource(QTextDocument::ImageResource, QUrl("pic.png"))
                     .value<QImage>()
                     .size(),
                 QSize(4, 4));
        // Restyling and a small note afterwards work on the adopted page.
        preview.setZoomFactor(1.5);
        preview.setMarkdown(huge + QStringLiteral("\nMAIS\n"));
        preview.setMarkdown(QStringLiteral("# depois"));
        QCOMPARE(preview.toPlainText().trimmed(), QStringLiteral("depois"));
        QTest::qWait(3000);
        QCoreApplication::processEvents();
        QCOMPARE(preview.toPlainText().trimmed(), QStringLiteral("depois"));
    }

    void inlineSvgShowsAsAnImage()
    {
        MarkdownPreview preview;
        preview.resize(400, 300);
        preview.setMarkdown("Before\n\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                            "height=\"20\"><rect width=\"40\" height=\"20\" fill=\"red\"/></svg>"
                            "\n\nAfter");
        QString source;
        for (QTextBlock block = preview.document()->begin(); block.isValid();
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    source = format.toImageFormat().name();
            }
        }
        QVERIFY2(source.startsWith("data:image/svg+xml;base64,"), qPrintable(source));
        const QVariant resource
            = preview.document()->resource(QTextDocument::ImageResource, QUrl(source));
        QImage image = resource.value<QImage>();
        if (image.isNull())
            image.loadFromData(resource.toByteArray());
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(40, 20));
    }

    void zoomKeysAndWheel()
    {
        MarkdownPreview preview;
        QSignalSpy spy(&preview, &MarkdownPreview::zoomChanged);
        QTest::keyClick(&preview, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(spy.count(), 0);
        QTest::keyClick(&preview, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), 1.1);
        QTest::keyClick(&preview, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(spy.last().at(0).toDouble(), 1.0);
        preview.setZoomFactor(3.0);
        spy.clear();
        QTest::keyClick(&preview, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(spy.count(), 0);

        preview.setZoomFactor(1.0);
        spy.clear();
        auto wheel = [&](int dy) {
            QWheelEvent e(QPointF(5, 5),
                          QPointF(5, 5),
                          QPoint(),
                          QPoint(0, dy),
                          Qt::NoButton,
                          Qt::ControlModifier,
                          Qt::NoScrollPhase,
                          false);
            QApplication::sendEvent(preview.viewport(), &e);
        };
        wheel(60);
        wheel(60);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(preview.zoom(), 1.1);
        wheel(60);
        wheel(-60);
        QCOMPARE(spy.count(), 1);
    }

    void copyAndTagLinks()
    {
        MarkdownPreview preview;
        QSignalSpy tags(&preview, &MarkdownPreview::tagActivated);
        const QString code = QString::fromUtf8("ação <b>\n");
        const QByteArray b64 = code.toUtf8().toBase64(QByteArray::Base64UrlEncoding
                                                      | QByteArray::OmitTrailingEquals);
        emit preview.anchorClicked(QUrl("copy:" + b64));
        QCOMPARE(QGuiApplication::clipboard()->text(), code);
        emit preview.anchorClicked(QUrl("tag:cHJvamV0by9hbGZh"));
        QCOMPARE(tags.count(), 1);
        QCOMPARE(tags.at(0).at(0).toString(), QString("projeto/alfa"));
        emit preview.anchorClicked(QUrl("note:x"));
        emit preview.anchorClicked(QUrl("outra.md"));
        QCOMPARE(preview.source(), QUrl());
    }

    void sameThemeTwiceRendersNothing()
    {
        MarkdownPreview preview;
        preview.setMarkdown("# x");
        ContentTheme theme;
        theme.group = 1;
        preview.applyContentTheme(theme);
        QSignalSpy changes(preview.document(), &QTextDocument::contentsChanged);
        preview.applyContentTheme(theme);
        QCOMPARE(changes.count(), 0);
    }
};

QTEST_MAIN(TestMarkdownPreview)
#include "tst_markdownpreview.moc"
