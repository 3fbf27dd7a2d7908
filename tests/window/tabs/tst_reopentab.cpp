#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"

#include <QMessageBox>
#include <QtTest>

// Ctrl+Shift+T in a narrow pane of the real window: the reopened tab is current and in sight.
class TestReopenTab : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    void reopenedTabIsInSight_data()
    {
        QTest::addColumn<int>("closedIndex");
        QTest::newRow("first of many") << 0;
        QTest::newRow("middle") << 9;
        QTest::newRow("last") << 17;
    }
    void reopenedTabIsInSight()
    {
        QFETCH(int, closedIndex);
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(closedIndex));
        QDir().mkpath(root);
        MainWindow w(root);
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(520, 400);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        TesselTabWidget *tabs = w.mainTabWidget();
        const int before = tabs->count();
        for (int i = 0; i < 18; ++i) {
            const QString path = root + QStringLiteral("/arquivo-com-nome-longo-%1.txt").arg(i);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x\n");
            f.close();
            w.openInTab(path, false);
        }
        QCOMPARE(tabs->count(), before + 18);
        const QString closedPath = tabs->tabToolTip(before + closedIndex);
        // Close it while another end of the bar is shown.
        tabs->setCurrentIndex(closedIndex < 9 ? tabs->count() - 1 : before);
        QVERIFY(w.closeTabAt(static_cast<QTabWidget *>(tabs), before + closedIndex));
        tabs->setCurrentIndex(closedIndex < 9 ? tabs->count() - 1 : before);
        QCoreApplication::processEvents();

        w.reopenClosedTab();
        QTRY_COMPARE(tabs->count(), before + 18);
        QCoreApplication::processEvents();
        QTabBar *bar = tabs->tabBar();
        const QRect shown = bar->tabRect(bar->currentIndex());
        QVERIFY2(bar->rect().intersects(shown) && shown.left() >= 0
                     && shown.right() <= bar->width(),
                 qPrintable(QStringLiteral("tab %1 at %2..%3, bar width %4")
                                .arg(bar->currentIndex())
                                .arg(shown.left())
                                .arg(shown.right())
                                .arg(bar->width())));
        QCOMPARE(tabs->tabToolTip(bar->currentIndex()), closedPath);
    }
};

QTEST_MAIN(TestReopenTab)
#include "tst_reopentab.moc"
