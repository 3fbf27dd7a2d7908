#include "platform/globalhotkeys.h"

#include <QtTest>

class TestGlobalHotkeys : public QObject
{
    Q_OBJECT

private slots:
    // Each letter is held once, in registration order; removing drops every occurrence.
    void letterSet()
    {
        globalhotkeys::setRegistered(QLatin1Char('N'), true);
        globalhotkeys::setRegistered(QLatin1Char('P'), true);
        globalhotkeys::setRegistered(QLatin1Char('N'), true);
        QCOMPARE(globalhotkeys::registeredKeys(), QStringLiteral("NP"));
        QVERIFY(globalhotkeys::isRegistered(QLatin1Char('P')));
        QVERIFY(!globalhotkeys::isRegistered(QLatin1Char('p')));
        globalhotkeys::setRegistered(QLatin1Char('N'), false);
        QCOMPARE(globalhotkeys::registeredKeys(), QStringLiteral("P"));
        globalhotkeys::setRegistered(QLatin1Char('P'), false);
        QVERIFY(globalhotkeys::registeredKeys().isEmpty());
    }

    // Without an X11 display nothing can be grabbed, and no event is a hotkey.
    void nothingWithoutX11()
    {
        QVERIFY(!globalhotkeys::grab(1, QLatin1Char('N')));
        globalhotkeys::ungrab(1);
        int dummy = 0;
        QCOMPARE(globalhotkeys::pressedId("windows_generic_MSG", &dummy), -1);
        QCOMPARE(globalhotkeys::pressedId("xcb_generic_event_t", nullptr), -1);
    }
};

QTEST_MAIN(TestGlobalHotkeys)
#include "tst_globalhotkeys.moc"
