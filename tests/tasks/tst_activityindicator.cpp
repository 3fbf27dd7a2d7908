#include "support/quietplatform.h"
#include "tasks/activitycenter.h"
#include "tasks/activityindicator.h"
#include "tasks/activitypanel.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

ActivityCenter *center()
{
    return ActivityCenter::instance();
}

void resetCenter()
{
    for (const ActivityCenter::Job &job : center()->jobs())
        center()->finish(job.id, true);
    center()->clear();
}

void postUnread(int count)
{
    for (int i = 0; i < count; ++i)
        center()->notify(
            activityfeed::Info, QStringLiteral("feedback"), QStringLiteral("m%1").arg(i));
}

// Columns of the bell's picture that hold the badge's red.
QPair<int, int> badgeColumns(QWidget *bell)
{
    const QImage image = bell->grab().toImage();
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - 229) < 6 && qAbs(c.green() - 72) < 6 && qAbs(c.blue() - 77) < 6) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

class TestActivityIndicator : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    ActivityIndicator *bell = nullptr;

    QTimer *spinTimer() { return bell->findChild<QTimer *>(); }
    ActivityPanel *panel() { return window->findChild<ActivityPanel *>(); }

private slots:
    void initTestCase() { installQuietPlatformMessages(); }

    void init()
    {
        resetCenter();
        window = std::make_unique<QWidget>();
        auto *layout = new QHBoxLayout(window.get());
        layout->addStretch(1);
        bell = new ActivityIndicator(window.get());
        layout->addWidget(bell);
        window->resize(300, 40);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        window.reset();
        resetCenter();
    }

    void summary_data()
    {
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("text");
        QTest::newRow("idle") << 0 << 0 << "Atividades: nada em andamento, nenhuma mensagem nova";
        QTest::newRow("jobs") << 2 << 0 << "Atividades: 2 tarefa(s) em andamento";
        QTest::newRow("messages") << 0 << 1 << "Atividades: 1 mensagem(ns) não lida(s)";
        QTest::newRow("both")
            << 3 << 4 << "Atividades: 3 tarefa(s) em andamento \u00b7 4 mensagem(ns) não lida(s)";
    }

    void summary()
    {
        QFETCH(int, running);
        QFETCH(int, unread);
        QTEST(ActivityIndicator::summaryText(running, unread), "text");
    }

    void toolTipFollowsTheCentre()
    {
        const QString shortcut
            = QKeySequence(QStringLiteral("Ctrl+Shift+A")).toString(QKeySequence::NativeText);
        QCOMPARE(bell->toolTip(),
                 QStringLiteral(
                     "Atividades: nada em andamento, nenhuma mensagem nova\nClique para ver (%1)")
                     .arg(shortcut));
        const quint64 a = center()->begin(QStringLiteral("pdf"), QStringLiteral("A"));
        center()->begin(QStringLiteral("pdf"), QStringLiteral("B"));
        QCOMPARE(bell->accessibleName(), QStringLiteral("Atividades: 2 tarefa(s) em andamento"));
        center()->finish(a, true);
        QCOMPARE(bell->accessibleName(), QStringLiteral("Atividades: 1 tarefa(s) em andamento"));
        QCOMPARE(bell->sizeHint().width(), bell->QToolButton::sizeHint().width() + 14);
    }

    void badge()
    {
        QCOMPARE(badgeColumns(bell).first, -1);
        postUnread(5);
        const auto small = badgeColumns(bell);
        QVERIFY(small.first >= 0);
        // At least 12 px wide; the round ends' outer columns are only partly covered.
        QVERIFY(small.second - small.first + 1 >= 10);
        QVERIFY(small.second < bell->width());
        postUnread(95);
        const auto wide = badgeColumns(bell);
        QVERIFY(wide.second - wide.first > small.second - small.first);
        QVERIFY(wide.second < bell->width());

        // Opening the panel marks everything read and the badge goes.
        bell->openPanel(false);
        QCOMPARE(center()->unreadCount(), 0);
        QCOMPARE(badgeColumns(bell).first, -1);
    }

    void spinnerFollowsJobsAndWindowState()
    {
        QVERIFY(!spinTimer()->isActive());
        const quint64 id = center()->begin(QStringLiteral("pdf"), QStringLiteral("A"));
        QVERIFY(spinTimer()->isActive());

        window->showMinimized();
        QTRY_VERIFY(!spinTimer()->isActive());
        window->showNormal();
        QTRY_VERIFY(spinTimer()->isActive());

        bell->hide();
        QVERIFY(!spinTimer()->isActive());
        bell->show();
        QVERIFY(spinTimer()->isActive());

        center()->finish(id, true);
        QVERIFY(!spinTimer()->isActive());
    }

    void panelPlacement()
    {
        postUnread(3);
        window->move(200, 300);
        QTRY_COMPARE(window->pos(), QPoint(200, 300));
        QCoreApplication::processEvents();
        bell->openPanel(false);
        ActivityPanel *p = panel();
        QVERIFY(p && p->isVisible());
        const QPoint bellTopRight = bell->mapToGlobal(QPoint(bell->width(), 0));
        // The offscreen platform shifts every window by its 2 px frame margin, popups included.
        const QPoint wanted(bellTopRight.x() - p->width(), bellTopRight.y() - p->height() - 4);
        QVERIFY((p->pos() - wanted).manhattanLength() <= 4);

        // Near the screen's corner the panel is kept inside the available area.
        p->hide();
        window->move(0, 0);
        QTRY_COMPARE(window->pos(), QPoint(0, 0));
        QCoreApplication::processEvents();
        bell->openPanel(false);
        const QRect area = bell->screen()->availableGeometry();
        QVERIFY(area.contains(QRect(p->pos(), p->size())));
        QCOMPARE(window->findChildren<ActivityPanel *>().size(), 1);
    }

    void focusOnlyFromTheKeyboard()
    {
        center()->notify(activityfeed::Info,
                         QStringLiteral("feedback"),
                         QStringLiteral("m"),
                         QString(),
                         QStringLiteral("app:z"));
        QSignalSpy actions(bell, &ActivityIndicator::actionRequested);
        QTest::mouseClick(bell, Qt::LeftButton);
        ActivityPanel *p = panel();
        QVERIFY(p && p->isVisible());
        QTest::qWait(20);
        QVERIFY(!QApplication::focusWidget() || !p->isAncestorOf(QApplication::focusWidget()));
        p->hide();

        bell->setFocus();
        QTest::keyClick(bell, Qt::Key_Space);
        QVERIFY(p->isVisible());
        QTRY_VERIFY(QApplication::focusWidget() && p->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget()->objectName(),
                 QStringLiteral("activityMessageAction"));

        // Actions are forwarded unchanged.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first().first().toString(), QStringLiteral("app:z"));
        QVERIFY(!p->isVisible());
    }
};

QTEST_MAIN(TestActivityIndicator)
#include "tst_activityindicator.moc"
