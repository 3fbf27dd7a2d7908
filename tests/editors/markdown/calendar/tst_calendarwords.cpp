#include "editors/markdown/calendar/calendarblock.h"
#include "editors/markdown/calendar/calendarwords.h"
#include "editors/markdown/calendar/timefmt.h"

#include <QtTest>

using namespace calendarblock;

class TestCalendarWords : public QObject
{
    Q_OBJECT

private slots:
    void normalize()
    {
        QCOMPARE(normalizeWord(QString::fromUtf8(" Título ")), QString("titulo"));
        QCOMPARE(normalizeWord(QString::fromUtf8("Não")), QString("nao"));
        QCOMPARE(normalizeWord(QString::fromUtf8("terça-feira")), QString("terca-feira"));
    }

    void yesNoWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("answer");
        for (const char *w : {"Sim", "SIM", "y", "1", "on", "true"})
            QTest::newRow(w) << QString(w) << 1;
        QTest::newRow("Não") << QString::fromUtf8("Não") << 0;
        for (const char *w : {"nao", "off", "n", "0", "false"})
            QTest::newRow(w) << QString(w) << 0;
        QTest::newRow("talvez") << "talvez" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void yesNoWords()
    {
        QFETCH(QString, word);
        QFETCH(int, answer);
        QCOMPARE(yesNo(word), answer);
    }

    void weekdays_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("day");
        QTest::newRow("terça-feira") << QString::fromUtf8("terça-feira") << 2;
        QTest::newRow("Terça feira") << QString::fromUtf8("Terça feira") << 2;
        QTest::newRow("TER") << "TER" << 2;
        QTest::newRow("tuesday") << "tuesday" << 2;
        QTest::newRow("sáb") << QString::fromUtf8("sáb") << 6;
        QTest::newRow("Sunday") << "Sunday" << 7;
        QTest::newRow("two days") << "segunda-feira-sexta-feira" << 0;
        QTest::newRow("seg.") << "seg." << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void weekdays()
    {
        QFETCH(QString, word);
        QFETCH(int, day);
        QCOMPARE(weekdayFromWord(word), day);
    }

    void dayLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("days");
        QTest::newRow("wrapping range") << "sex-seg" << QList<int>{5, 6, 7, 1};
        QTest::newRow("repeats dropped") << "seg, qua, seg" << QList<int>{1, 3};
        QTest::newRow("range and day") << "seg-qua, ter" << QList<int>{1, 2, 3};
        QTest::newRow("en dash") << QString("seg ") + QChar(0x2013) + " qua" << QList<int>{1, 2, 3};
        QTest::newRow("open range") << "seg-" << QList<int>{};
        QTest::newRow("words between") << "seg a sex" << QList<int>{};
        QTest::newRow("empty") << "" << QList<int>{};
        QTest::newRow("one bad part") << "seg, x" << QList<int>{};
        QTest::newRow("same day range") << "qua-qua" << QList<int>{3};
    }
    void dayLists()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, days);
        QCOMPARE(parseDays(text), days);
    }

    void times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("9") << "9" << 540;
        QTest::newRow("09") << "09" << 540;
        QTest::newRow("9h") << "9h" << 540;
        QTest::newRow("9:30") << " 9:30 " << 570;
        QTest::newRow("9h30") << "9h30" << 570;
        QTest::newRow("14h") << "14h" << 840;
        QTest::newRow("9H") << "9H" << -1;
        QTest::newRow("9:5") << "9:5" << -1;
        QTest::newRow("24:30") << "24:30" << -1;
        QTest::newRow("25") << "25" << -1;
        QTest::newRow("9:60") << "9:60" << -1;
        QTest::newRow("24") << "24" << 1440;
        QTest::newRow("24:00") << "24:00" << 1440;
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(parseTime(text), minutes);
    }

    void steps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("30") << "30" << 30;
        QTest::newRow("30 min") << "30 min" << 30;
        QTest::newRow("30m") << "30m" << 30;
        QTest::newRow("2h") << "2h" << 120;
        QTest::newRow("5") << "5" << 5;
        QTest::newRow("240") << "240" << 240;
        QTest::newRow("4") << "4" << -1;
        QTest::newRow("241") << "241" << -1;
        QTest::newRow("5h") << "5h" << -1;
        QTest::newRow("1 hora") << "1 hora" << -1;
    }
    void steps()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(parseStep(text), minutes);
    }

    void hhmm()
    {
        QCOMPARE(timefmt::hhmm(90), QString("01:30"));
        QCOMPARE(timefmt::hhmm(1440), QString("24:00"));
        QCOMPARE(timefmt::hhmm(0), QString("00:00"));
    }

    void fences()
    {
        QVERIFY(isCalendarFence(QString::fromUtf8("Calendário mês")));
        QVERIFY(isCalendarFence("CALENDAR"));
        QVERIFY(!isCalendarFence("calendars"));
        QVERIFY(!isCalendarFence("my calendar"));
        QVERIFY(!isCalendarFence(""));
    }

    void findBlocks()
    {
        const QString note = QString::fromUtf8("# Nota\r\n"
                                               "~~~~ Calendário\r\n"
                                               "2026-09\r\n"
                                               "~~~\r\n"
                                               "  15: x\r\n"
                                               "~~~~~\r\n"
                                               "```python\n"
                                               "```calendar\n"
                                               "```\n"
                                               "    ```calendar\n"
                                               "```calendar\n"
                                               "semana\n"
                                               "seg: aula");
        const QList<Block> blocks = calendarblock::findBlocks(note);
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks[0].line, 2);
        QCOMPARE(blocks[0].body, QString("2026-09\n~~~\n  15: x"));
        // Open at the end of the note: the lines up to the end are its body.
        QCOMPARE(blocks[1].line, 11);
        QCOMPARE(blocks[1].body, QString("semana\nseg: aula"));
        QVERIFY(calendarblock::findBlocks("text only").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCalendarWords)
#include "tst_calendarwords.moc"
