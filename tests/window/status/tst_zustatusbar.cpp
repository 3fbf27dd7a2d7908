#include "window/status/zustatusbar.h"

#include <QLabel>
#include <QMainWindow>
#include <QtTest>

class TestZuStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void plainMessageFits();
    void lineFeedBecomesSpaceWithTooltip();
    void alertUsesShortText();
    void alertColourFollowsText();
    void messageStopsBeforeSegments();

private:
    QMainWindow *m_window = nullptr;
    ZuStatusBar *m_bar = nullptr;
    QLabel *m_segment = nullptr;
};

void TestZuStatusBar::init()
{
    m_window = new QMainWindow;
    m_bar = new ZuStatusBar(m_window);
    m_window->setStatusBar(m_bar);
    m_bar->setSizeGripEnabled(false);
    m_bar->setFixedHeight(22);
    m_segment = new QLabel("Ln 1, Col 1");
    m_bar->addPermanentWidget(m_segment);
    m_window->resize(600, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestZuStatusBar::cleanup()
{
    delete m_window;
}

void TestZuStatusBar::plainMessageFits()
{
    m_bar->showMessage("Salvo");
    m_bar->repaint();
    QCOMPARE(m_bar->displayedMessage(), QString("Salvo"));
    QCOMPARE(m_bar->toolTip(), QString());
    QCOMPARE(m_bar->messageColor(), m_bar->palette().color(QPalette::WindowText));
}

void TestZuStatusBar::lineFeedBecomesSpaceWithTooltip()
{
    m_bar->showMessage("um\ndois");
    m_bar->repaint();
    QCOMPARE(m_bar->displayedMessage(), QString("um dois"));
    QCOMPARE(m_bar->toolTip(), QString("um\ndois"));
    m_bar->clearMessage();
    m_bar->repaint();
    QCOMPARE(m_bar->toolTip(), QString());
}

void TestZuStatusBar::alertUsesShortText()
{
    const QString longText(400, u'e');
    m_bar->showAlert(longText, 10000, "JSON inválido (3:4)");
    QVERIFY(m_bar->isAlertShown());
    QCOMPARE(m_bar->displayedMessage(), QString("JSON inválido (3:4)"));
    m_bar->showMessage(longText);
    QVERIFY(m_bar->isAlertShown()); // the same text counts as the alert
    m_bar->showMessage(longText + "x");
    QVERIFY(!m_bar->isAlertShown());
    QVERIFY(m_bar->displayedMessage().endsWith(QChar(0x2026)));
}

void TestZuStatusBar::alertColourFollowsText()
{
    m_bar->showAlert("erro", 10000);
    QCOMPARE(m_bar->messageColor(), QColor(198, 40, 40));
    QPalette dark = m_bar->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    m_bar->setPalette(dark);
    QCOMPARE(m_bar->messageColor(), QColor(229, 115, 115));
}

void TestZuStatusBar::messageStopsBeforeSegments()
{
    m_bar->showMessage("x");
    QCoreApplication::processEvents();
    QCOMPARE(statusMessageRect(m_bar).right(), m_segment->x() - 2 - 1);
    m_segment->hide();
    QCoreApplication::processEvents();
    QCOMPARE(statusMessageRect(m_bar).width(), m_bar->width() - 18);
}

QTEST_MAIN(TestZuStatusBar)
#include "tst_zustatusbar.moc"
