#include "app/config/appconfig.h"
#include "app/core/subsystemregistry.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/menus/iwindowcommands.h"
#include "window/seams/localaisessions.h"
#include "window/status/memorylabel.h"
#include "window/status/statusbarcontroller.h"
#include "window/status/zustatusbar.h"
#include "window/viewapi/iimagetab.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

namespace {

class Commands : public IWindowCommands
{
public:
    QWidget *page = nullptr;
    QStringList messages;
    QWidget *currentTabPage() const override { return page; }
    void showStatusMessage(const QString &text, int) override { messages << text; }
};

// The image tab as the status bar sees it.
class ImagePage : public QWidget, public IImageTab
{
    Q_OBJECT
    Q_INTERFACES(IImageTab)

public:
    QSize size{640, 480};
    QRect selection;
    bool hasImage = true;
    int copies = 0;
    QSize imageSize() const override { return size; }
    QRect selectionRect() const override { return selection; }
    bool copyToClipboard() override
    {
        if (!hasImage)
            return false;
        ++copies;
        return true;
    }

signals:
    void cursorMoved(const QPoint &imagePixel, const QColor &color, bool valid);
    void selectionChanged(const QRect &imageRect);
    void imageChanged(const QSize &size);
    void copyRequested();
};

struct Harness
{
    QMainWindow window;
    Commands commands;
    StatusBarController *status = nullptr;

    Harness()
    {
        auto *bar = new ZuStatusBar(&window);
        window.setStatusBar(bar);
        status = new StatusBarController(&window, &commands);
        status->build(bar);
        window.show();
    }
};

} // namespace

// The image segments, the memory figure and the local AI indicator of the status bar.
class TestStatusIndicators : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void colourNotations_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        const QColor red(255, 0, 0);
        QTest::newRow("hex") << red << "HEX"
                             << "#FF0000";
        QTest::newRow("hexa") << red << "HEXA"
                              << "#FFFF0000";
        QTest::newRow("rgb") << red << "RGB"
                             << "rgb(255, 0, 0)";
        QTest::newRow("hsl") << red << "HSL"
                             << "hsl(0, 100%, 50%)";
        QTest::newRow("grey has no hue") << QColor(128, 128, 128) << "HSL"
                                         << "hsl(-1, 0%, 50%)";
        QTest::newRow("rgba") << QColor(10, 20, 30, 128) << "RGBA"
                              << "rgba(10, 20, 30, 128)";
        QTest::newRow("hex ignores alpha") << QColor(10, 20, 30, 128) << "HEX"
                                           << "#0A141E";
        QTest::newRow("unknown is hex") << red << "CMYK"
                                        << "#FF0000";
        QTest::newRow("invalid") << QColor() << "HEX"
                                 << "";
    }
    void colourNotations()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(StatusBarController::formatColour(colour, format), text);
    }

    void imageTabBindsTheSegments()
    {
        Harness h;
        ImagePage image;
        QWidget text;
        h.commands.page = &image;
        h.status->refreshImageBindings();
        QVERIFY(h.status->imageSizeLabel->isVisibleTo(&h.window));
        QCOMPARE(h.status->imageSizeLabel->text(), QStringLiteral("640 × 480"));
        QCOMPARE(h.status->pointerLabel->text(), QStringLiteral("—"));
        QVERIFY(!h.status->imageSelectionLabel->isVisibleTo(&h.window));

        emit image.cursorMoved(QPoint(3, 4), QColor(255, 0, 0), true);
        QCOMPARE(h.status->pointerLabel->text(), QStringLiteral("3, 4"));
        QCOMPARE(h.status->colourButton->text(), QStringLiteral("#FF0000"));
        QVERIFY(!h.status->colourButton->icon().isNull());
        h.status->setColourFormat(QStringLiteral("RGB"));
        QCOMPARE(h.status->colourButton->text(), QStringLiteral("rgb(255, 0, 0)"));

        emit image.selectionChanged(QRect(0, 0, 20, 10));
        QCOMPARE(h.status->imageSelectionLabel->text(), QStringLiteral("Sel 20 x 10"));
        QVERIFY(h.status->imageSelectionLabel->isVisibleTo(&h.window));
        emit image.selectionChanged(QRect());
        QVERIFY(!h.status->imageSelectionLabel->isVisibleTo(&h.window));
        emit image.imageChanged(QSize(10, 20));
        QCOMPARE(h.status->imageSizeLabel->text(), QStringLiteral("10 × 20"));

        // Another tab hides the segments and leaves the image unbound.
        h.commands.page = &text;
        h.status->refreshImageBindings();
        QVERIFY(!h.status->imageSizeLabel->isVisibleTo(&h.window));
        QVERIFY(!h.status->colourButton->isVisibleTo(&h.window));
        emit image.imageChanged(QSize(1, 1));
        QCOMPARE(h.status->imageSizeLabel->text(), QStringLiteral("10 × 20"));
    }

    void notationChangeOutsideTheImageWaitsForThePointer()
    {
        Harness h;
        ImagePage image;
        h.commands.page = &image;
        h.status->refreshImageBindings();
        emit image.cursorMoved(QPoint(), QColor(), false);
        h.status->setColourFormat(QStringLiteral("HSL"));
        QCOMPARE(h.status->colourButton->text(), QString());
        emit image.cursorMoved(QPoint(1, 1), QColor(255, 0, 0), true);
        QCOMPARE(h.status->colourButton->text(), QStringLiteral("hsl(0, 100%, 50%)"));
    }

    void copyRequests()
    {
        Harness h;
        ImagePage image;
        h.commands.page = &image;
        h.status->refreshImageBindings();

        // Pointer over the image, nothing selected: the colour text.
        emit image.cursorMoved(QPoint(1, 1), QColor(0, 255, 0), true);
        emit image.copyRequested();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("#00FF00"));
        QCOMPARE(h.commands.messages.last(), QStringLiteral("Cor copiada"));

        // A selection wins even with the pointer over the image.
        image.selection = QRect(0, 0, 5, 5);
        emit image.copyRequested();
        QCOMPARE(image.copies, 1);
        QCOMPARE(h.commands.messages.last(), QStringLiteral("Seleção copiada"));

        // Pointer off the image: the whole image.
        image.selection = QRect();
        emit image.cursorMoved(QPoint(), QColor(), false);
        QCOMPARE(h.status->pointerLabel->text(), QStringLiteral("—"));
        QVERIFY(h.status->colourButton->icon().isNull());
        emit image.copyRequested();
        QCOMPARE(image.copies, 2);
        QCOMPARE(h.commands.messages.last(), QStringLiteral("Imagem copiada"));

        // Without an image there is nothing to say.
        image.hasImage = false;
        const int before = int(h.commands.messages.size());
        emit image.copyRequested();
        QCOMPARE(h.commands.messages.size(), before);
    }

    void memoryFigure()
    {
        Harness h;
        h.status->updateMemory();
        const QString text = h.status->memoryLabel->text();
        QVERIFY2(text.endsWith(QStringLiteral(" MB")), qPrintable(text));
        QVERIFY(h.status->memoryLabel->toolTip().startsWith(
            QStringLiteral("Memória do Orvelle (processo inteiro)\nPrivada (commit): ")));
        QCOMPARE(h.status->memoryLabel->objectName(), QStringLiteral("statusMemory"));
    }

    void memoryLabelKeepsItsWidth()
    {
        MemoryLabel label;
        label.setText(QStringLiteral("1,0 MB"));
        const int small = label.sizeHint().width();
        label.setText(QStringLiteral("9.999 MB"));
        QCOMPARE(label.sizeHint().width(), small);
        label.setText(QStringLiteral("12,5 MB"));
        QCOMPARE(label.sizeHint().width(), small);
    }

    void localAiIndicator()
    {
        Harness h;
        QVERIFY(h.status->localAiButton->isHidden());

        QProcess server;
        server.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(server.waitForStarted());
        QObject session;
        QObject *unloaded = nullptr;
        int state = 1;
        // While loading the server's memory is not counted yet: a small process such as sleep can
        // already hold more than the 1 MiB below which the indicator says it is loading.
        qint64 pid = 0;
        // A failed check must not leave the lister of this test's locals registered.
        const auto reset = qScopeGuard([] { localaisessions::set({}, {}); });
        localaisessions::set(
            [&] {
                QList<localaisessions::Session> list;
                if (unloaded)
                    return list;
                localaisessions::Session s;
                s.handle = &session;
                s.state = state;
                s.modelPath = QStringLiteral("/modelos/qwen2.5-7b.gguf");
                s.pid = pid;
                list.append(s);
                return list;
            },
            [&](QObject *s) { unloaded = s; });

        h.status->updateMemory();
        QVERIFY(!h.status->localAiButton->isHidden());
        QVERIFY(h.status->appIndicatorArea->isVisibleTo(&h.window));
        QCOMPARE(h.status->localAiButton->text(),
                 QStringLiteral("IA local: qwen2.5-7b · carregando…"));
        QVERIFY(
            h.status->localAiButton->toolTip().contains(QStringLiteral("qwen2.5-7b — privada: ")));
        state = 2;
        pid = server.processId();
        h.status->updateLocalAi();
        QVERIFY(
            h.status->localAiButton->text().startsWith(QStringLiteral("IA local: qwen2.5-7b · ")));

        QMenu *menu = h.status->localAiButton->menu();
        emit menu->aboutToShow();
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Descarregar agora"));
        menu->actions().first()->trigger();
        QCOMPARE(unloaded, &session);
        QVERIFY(h.status->localAiButton->isHidden());

        localaisessions::set({}, {});
        server.kill();
        server.waitForFinished();
    }

    // The real window shows its memory from the start and hides the local AI indicator while no
    // model server runs.
    void realWindowSegments()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws"));
        QDir().mkpath(root);
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *memory = w.statusBar()->findChild<QLabel *>(QStringLiteral("statusMemory"));
        QVERIFY(memory);
        QVERIFY(memory->isVisible());
        QVERIFY(memory->text().endsWith(QStringLiteral(" MB")));
        auto *localAi = w.findChild<QToolButton *>(QStringLiteral("statusLocalAi"));
        QVERIFY(localAi);
        QVERIFY(localAi->isHidden());
        QVERIFY(
            !w.statusBar()->findChild<QLabel *>(QStringLiteral("statusImageSize"))->isVisible());
    }
};

QTEST_MAIN(TestStatusIndicators)
#include "tst_statusindicators.moc"
