#include "editors/markdown/calendar/calendarblock.h"

#include <QtTest>

using namespace calendarblock;

class TestCalendarBlock : public QObject
{
    Q_OBJECT

private slots:
    void errors_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("detail");
        QTest::newRow("empty body") << "" << int(NoHeader) << -1 << "";
        QTest::newRow("blank and comment lines") << "\n  \n%% nota\n" << int(NoHeader) << -1 << "";
        QTest::newRow("bad first line")
            << "%% c\nolá" << int(NoHeader) << 1 << QString::fromUtf8("olá");
        QTest::newRow("month 13") << "2026-13" << int(BadMonth) << 0 << "2026-13";
        QTest::newRow("year 0") << "0000-05" << int(BadMonth) << 0 << "0000-05";
        QTest::newRow("30 February") << "2026-02-30" << int(BadDate) << 0 << "2026-02-30";
        QTest::newRow("day 31 of September") << "2026-09\n31: x" << int(BadDay) << 1 << "31";
        QTest::newRow("reversed range") << "2026-09\n26-22: x" << int(BadDay) << 1 << "26-22";
        QTest::newRow("day 0") << "2026-09\n0: x" << int(BadDay) << 1 << "0";
        QTest::newRow("bad yes/no") << "2026-09\nhoje: talvez" << int(BadValue) << 1 << "talvez";
        QTest::newRow("bad week start") << "2026-09\nsemana: x" << int(BadValue) << 1 << "x";
        QTest::newRow("week option in a month")
            << "2026-09\nhoras: 8-18" << int(WeekOnlyOption) << 1 << "horas";
        QTest::newRow("unknown option") << "2026-09\ncor: azul" << int(UnknownOption) << 1 << "cor";
        QTest::newRow("day name in a month")
            << "2026-09\nseg: aula" << int(WrongDayForm) << 1 << "seg";
        QTest::newRow("day number in a week") << "semana\n15: x" << int(WrongDayForm) << 1 << "15";
        QTest::newRow("not understood") << "semana\n???" << int(NotUnderstood) << 1 << "???";
        QTest::newRow("reversed times")
            << "semana\nseg 18:00-17:00: x" << int(BadTime) << 1 << "18:00-17:00";
        QTest::newRow("start at 24:00") << "semana\nseg 24:00: x" << int(BadTime) << 1 << "24:00";
        QTest::newRow("outside the hours")
            << "semana\nhoras: 8-12\n\nseg 13:00: x" << int(OutsideHours) << 3 << "13:00";
        QTest::newRow("end outside the hours")
            << "semana\nhoras: 8-12\nseg 11:00-12:30: x" << int(OutsideHours) << 2 << "11:00-12:30";
        QTest::newRow("day left out")
            << "semana\ndias: seg-sex\nsab 10h: x" << int(DayLeftOut) << 2 << "sab";
        QTest::newRow("too many rows")
            << "semana\nhoras: 0-24\npasso: 5" << int(TooManyRows) << 1 << "96";
        QTest::newRow("too many rows, step line")
            << "semana\npasso: 5\nseg 0h-23h: x" << int(TooManyRows) << 1 << "96";
        QTest::newRow("step 4") << "semana\npasso: 4" << int(BadValue) << 1 << "4";
        QTest::newRow("step 5h") << "semana\npasso: 5h" << int(BadValue) << 1 << "5h";
        QTest::newRow("hours reversed") << "semana\nhoras: 18-8" << int(BadValue) << 1 << "18-8";
        QTest::newRow("empty day list") << "semana\ndias: x" << int(BadValue) << 1 << "x";
    }
    void errors()
    {
        QFETCH(QString, body);
        QFETCH(int, error);
        QFETCH(int, line);
        QFETCH(QString, detail);
        const Calendar c = parse(body);
        QCOMPARE(c.error, error);
        QCOMPARE(c.errorLine, line);
        QCOMPARE(c.errorDetail, detail);
    }

    void monthCalendar()
    {
        const Calendar c = parse(QString::fromUtf8("%% setembro\r\n"
                                                   "2026-09\r\n"
                                                   "título: Reunião\n"
                                                   "hoje: Não\n"
                                                   "semana: segunda\n"
                                                   "15: Prova\n"
                                                   "22 \u2013 26: Semana acadêmica\n"
                                                   "30:\n"));
        QCOMPARE(c.error, int(NoError));
        QCOMPARE(c.mode, int(Month));
        QCOMPARE(c.year, 2026);
        QCOMPARE(c.month, 9);
        QCOMPARE(c.title, QString::fromUtf8("Reunião"));
        QVERIFY(!c.highlightToday);
        QCOMPARE(c.weekStart, 1);
        QCOMPARE(c.events.size(), 3);
        QCOMPARE(c.events[0].firstDay, 15);
        QCOMPARE(c.events[0].lastDay, 15);
        QCOMPARE(c.events[1].firstDay, 22);
        QCOMPARE(c.events[1].lastDay, 26);
        QCOMPARE(c.events[1].text, QString::fromUtf8("Semana acadêmica"));
        QCOMPARE(c.events[2].text, QString());
    }

    void englishTitle()
    {
        QCOMPARE(parse("2026-09\nTitle: Meeting").title, QString("Meeting"));
        // A later line of the same option replaces the earlier value.
        QCOMPARE(parse("2026-09\ntitle: a\ntitulo: b").title, QString("b"));
    }

    void weekCalendar()
    {
        const Calendar c = parse(QString::fromUtf8("2026-09-24\n"
                                                   "terça-feira 9h: x\n"
                                                   "Ter 09:00: x\n"
                                                   "sáb-dom: fim de semana\n"
                                                   "sex-seg 10:00-11:30: plantão"));
        QCOMPARE(c.error, int(NoError));
        QCOMPARE(c.mode, int(WeekOfDate));
        QCOMPARE(c.date, QDate(2026, 9, 24));
        QCOMPARE(c.year, 2026);
        QCOMPARE(c.month, 9);
        QCOMPARE(c.weekEntries.size(), 4);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(c.weekEntries[i].days, QList<int>{2});
            QCOMPARE(c.weekEntries[i].start, 540);
            QCOMPARE(c.weekEntries[i].end, -1);
            QCOMPARE(c.weekEntries[i].text, QString("x"));
        }
        QCOMPARE(c.weekEntries[2].days, QList<int>({6, 7}));
        QCOMPARE(c.weekEntries[2].start, -1);
        QCOMPARE(c.weekEntries[3].days, QList<int>({5, 6, 7, 1}));
        QCOMPARE(c.weekEntries[3].end, 690);
    }

    void timetableHeaders()
    {
        QCOMPARE(parse("Semana").mode, int(Timetable));
        QCOMPARE(parse("WEEK").mode, int(Timetable));
        QCOMPARE(parse("semana\nseg 23:00-24:00: x").error, int(NoError));
    }

    void hourRangeGrowsWithoutHours()
    {
        const Calendar c = parse("semana\nseg 06:30: a\nter 19:00-20:10: b");
        QCOMPARE(c.error, int(NoError));
        QCOMPARE(c.dayStart, 360);
        QCOMPARE(c.dayEnd, 1260);
        QVERIFY(!c.hoursGiven);

        const Calendar late = parse("semana\nseg 23:30-24:00: a");
        QCOMPARE(late.dayEnd, 1440);

        const Calendar given = parse("semana\nhoras: 7h30-12\nseg 8h: a");
        QVERIFY(given.hoursGiven);
        QCOMPARE(given.dayStart, 450);
        QCOMPARE(given.dayEnd, 720);
    }

    void steps()
    {
        for (const char *step : {"30 min", "30m", "2h"})
            QCOMPARE(parse(QString("semana\npasso: ") + step).error, int(NoError));
        QCOMPARE(parse("semana\npasso: 30 min").step, 30);
    }

    void entryLimit()
    {
        QString body = "2026-09\n";
        for (int i = 0; i < 200; ++i)
            body += "1: x\n";
        QCOMPARE(parse(body).error, int(NoError));
        body += "2: y";
        const Calendar c = parse(body);
        QCOMPARE(c.error, int(TooManyEntries));
        QCOMPARE(c.errorLine, 201);
        QCOMPARE(c.errorDetail, QString("200"));
        QCOMPARE(c.events.size(), 200);
    }

    void keepsWhatWasReadBeforeAnError()
    {
        const Calendar c = parse("2026-09\n1: a\n2: b\n40: c\n3: d");
        QCOMPARE(c.error, int(BadDay));
        QCOMPARE(c.events.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCalendarBlock)
#include "tst_calendarblock.moc"
