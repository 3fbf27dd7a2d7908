#include "editors/markdown/calendar/calendarlayout.h"

#include <QtTest>

#include <ctime>

using namespace calendarblock;

using Ranges = QList<QPair<int, int>>;

namespace {

const QLocale ptBR(QStringLiteral("pt_BR"));

Calendar parsed(const QString &body)
{
    const Calendar c = parse(body);
    if (c.error != NoError)
        qWarning() << "calendar did not parse:" << c.error << c.errorDetail;
    return c;
}

} // namespace

class TestCalendarLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        QLocale::setDefault(ptBR);
    }

    void names()
    {
        QCOMPARE(capitalizeFirst(QString()), QString());
        QCOMPARE(capitalizeFirst("setembro"), QString("Setembro"));
        QCOMPARE(dayName(ptBR, 1), QString("Seg"));
        QCOMPARE(dayName(QLocale("en_US"), 7), QString("Sun"));
    }

    void monthTitles_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::newRow("pt") << "pt_BR"
                            << "Setembro de 2026";
        QTest::newRow("es") << "es_ES"
                            << "Septiembre de 2026";
        QTest::newRow("en") << "en_US"
                            << "September 2026";
        QTest::newRow("zh") << "zh_CN" << QString::fromUtf8("2026年9月");
        QTest::newRow("ja") << "ja_JP" << QString::fromUtf8("2026年9月");
        QTest::newRow("ko") << "ko_KR" << QString::fromUtf8("2026년 9월");
    }
    void monthTitles()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        QCOMPARE(monthTitle(QLocale(locale), 2026, 9), title);
    }

    void weekTitles()
    {
        const QChar dash(0x2013);
        QCOMPARE(weekTitle(ptBR, QDate(2026, 9, 28), QDate(2026, 10, 4)),
                 QString("Setembro %1 Outubro de 2026").arg(dash));
        QCOMPARE(weekTitle(ptBR, QDate(2026, 12, 28), QDate(2027, 1, 3)),
                 QString("Dezembro de 2026 %1 Janeiro de 2027").arg(dash));
        QCOMPARE(weekTitle(ptBR, QDate(2026, 9, 7), QDate(2026, 9, 13)),
                 QString("Setembro de 2026"));
        QCOMPARE(weekTitle(QLocale("en_US"), QDate(2026, 9, 28), QDate(2026, 10, 4)),
                 QString("September %1 October 2026").arg(dash));
        QCOMPARE(weekTitle(QLocale("ja_JP"), QDate(2026, 9, 28), QDate(2026, 10, 4)),
                 QString::fromUtf8("2026年9月–10月"));
        QCOMPARE(weekTitle(QLocale("ko_KR"), QDate(2026, 9, 28), QDate(2026, 10, 4)),
                 QString::fromUtf8("2026년 9월–10월"));
        QVERIFY(weekTitle(ptBR, QDate(), QDate(2026, 1, 1)).isEmpty());
    }

    void lanes_data()
    {
        QTest::addColumn<Ranges>("ranges");
        QTest::addColumn<QList<int>>("lanes");
        QTest::newRow("overlap") << Ranges{{22, 26}, {26, 28}} << QList<int>{0, 1};
        QTest::newRow("adjacent") << Ranges{{22, 25}, {26, 28}} << QList<int>{0, 1};
        QTest::newRow("gap") << Ranges{{22, 23}, {25, 28}} << QList<int>{0, 0};
        QTest::newRow("four on one day")
            << Ranges{{5, 5}, {5, 5}, {5, 5}, {5, 5}} << QList<int>{0, 1, 2, 0};
        QTest::newRow("ordered by first day") << Ranges{{10, 12}, {1, 11}} << QList<int>{1, 0};
        QTest::newRow("none") << Ranges{} << QList<int>{};
    }
    void lanes()
    {
        QFETCH(Ranges, ranges);
        QFETCH(QList<int>, lanes);
        QCOMPARE(eventLanes(ranges), lanes);
    }

    void monthGridStartsOnTheWeekStart()
    {
        // pt_BR weeks start on Sunday.
        MonthGrid g = monthGrid(parsed("2026-09"), ptBR, QDate(2026, 9, 10));
        QCOMPARE(g.title, QString("Setembro de 2026"));
        QCOMPARE(g.headers.first(), QString("Dom"));
        QCOMPARE(g.weeks.size(), 5);
        QCOMPARE(g.weeks[0][0].date, QDate(2026, 8, 30));
        QVERIFY(!g.weeks[0][0].inMonth);
        QVERIFY(!g.weeks[0][1].inMonth);
        QVERIFY(g.weeks[0][2].inMonth);
        QVERIFY(g.weeks[0][0].weekend);
        QVERIFY(!g.weeks[0][1].weekend);
        QVERIFY(g.weeks[1][4].today);
        QCOMPARE(g.weeks[1][4].date, QDate(2026, 9, 10));

        g = monthGrid(parsed("2026-09\nsemana: seg\ntitulo: Aulas"), ptBR, QDate());
        QCOMPARE(g.title, QString("Aulas"));
        QCOMPARE(g.headers.first(), QString("Seg"));
        QCOMPARE(g.weeks[0][0].date, QDate(2026, 8, 31));

        g = monthGrid(parsed("2026-02"), ptBR, QDate());
        QCOMPARE(g.weeks.size(), 4);
    }

    void monthGridTodayCanBeSwitchedOff()
    {
        const MonthGrid g = monthGrid(parsed("2026-09\nhoje: não"), ptBR, QDate(2026, 9, 10));
        for (const QList<DayCell> &week : g.weeks)
            for (const DayCell &cell : week)
                QVERIFY(!cell.today);
    }

    void monthGridChips()
    {
        const MonthGrid g = monthGrid(parsed("2026-09\nsemana: seg\n5-12: x\n7: y"), ptBR, QDate());
        auto cellOf = [&g](int day) {
            for (const QList<DayCell> &week : g.weeks)
                for (const DayCell &cell : week)
                    if (cell.inMonth && cell.date.day() == day)
                        return cell;
            return DayCell();
        };
        const DayCell fifth = cellOf(5);
        QCOMPARE(fifth.chips.size(), 1);
        QVERIFY(fifth.chips[0].starts);
        QVERIFY(!fifth.chips[0].continues);
        const DayCell seventh = cellOf(7); // Monday, first cell of its week
        QCOMPARE(seventh.chips.size(), 2);
        QCOMPARE(seventh.chips[0].text, QString("x"));
        QVERIFY(seventh.chips[0].continues);
        QVERIFY(!seventh.chips[0].starts);
        QCOMPARE(seventh.chips[0].lane, 0);
        QCOMPARE(seventh.chips[1].lane, 1);
        QVERIFY(cellOf(8).chips[0].continues == false);
        QVERIFY(cellOf(12).chips[0].ends);
        QVERIFY(cellOf(13).chips.isEmpty());
        // Days outside the month carry no chips.
        QVERIFY(g.weeks[0][0].chips.isEmpty());
    }

    void monthGridOfOtherCalendarsIsEmpty()
    {
        QVERIFY(monthGrid(parsed("semana"), ptBR, QDate()).weeks.isEmpty());
        QVERIFY(monthGrid(parse("2026-09\n40: x"), ptBR, QDate()).weeks.isEmpty());
        QVERIFY(weekView(parsed("2026-09"), ptBR, QDate()).headers.isEmpty());
    }

    void weekViewRowsAndLabels()
    {
        const WeekView v = weekView(parsed("2026-09-24\n"
                                           "seg 09:00-10:00: Aula\n"
                                           "seg 09:30: x\n"
                                           "ter 09:00-11:00: y\n"
                                           "qua: Feriado\n"
                                           "qua: \n"),
                                    ptBR,
                                    QDate(2026, 9, 22));
        QCOMPARE(v.rowLabels.size(), 10);
        QCOMPARE(v.rowLabels.first(), QString("08:00"));
        QCOMPARE(v.rowLabels.last(), QString("17:00"));
        // pt_BR starts on Sunday: the week of 24 September 2026 begins on the 20th.
        QCOMPARE(v.dates.first(), QDate(2026, 9, 20));
        QCOMPARE(v.headers.first(), QString("Dom 20"));
        QCOMPARE(v.headers[1], QString("Seg 21"));
        QCOMPARE(v.title, QString("Setembro de 2026"));
        QVERIFY(v.weekend[0]);
        QVERIFY(!v.weekend[1]);
        QVERIFY(v.today[2]);
        QVERIFY(!v.today[1]);

        const int monday = 1;
        const int tuesday = 2;
        const int wednesday = 3;
        QCOMPARE(v.grid[1][monday].lines, QStringList({"Aula", "09:30 x"}));
        QCOMPARE(v.grid[1][monday].lane, 0);
        QCOMPARE(v.grid[2][monday].lane, -1);
        QCOMPARE(v.grid[1][tuesday].lines,
                 QStringList{QString("09:00") + QChar(0x2013) + "11:00 y"});
        QCOMPARE(v.grid[1][tuesday].lane, 0);
        QCOMPARE(v.grid[2][tuesday].lane, 0);
        QCOMPARE(v.grid[3][tuesday].lane, -1);
        QVERIFY(v.hasAllDay);
        QCOMPARE(v.allDay[wednesday].lane, 0);
        QCOMPARE(v.allDay[wednesday].lines, QStringList{"Feriado"});
        QCOMPARE(v.allDay[monday].lane, -1);
    }

    void weekViewLanesPerColumn()
    {
        const WeekView v = weekView(parsed("semana\nseg 9h-11h: a\nseg 10h: b"), ptBR, QDate());
        const int monday = 1;
        QCOMPARE(v.grid[1][monday].lane, 0);
        QCOMPARE(v.grid[2][monday].lane, 0);
        QCOMPARE(v.grid[2][monday].lines, QStringList{"b"});
    }

    void weekViewDayList()
    {
        const WeekView v = weekView(parsed("2026-09-24\ndias: sex, seg"), ptBR, QDate());
        QCOMPARE(v.headers.size(), 2);
        QCOMPARE(v.dates[0], QDate(2026, 9, 18));
        QCOMPARE(v.dates[1], QDate(2026, 9, 21));
        QCOMPARE(v.headers[0], QString("Sex 18"));
    }

    void timetable()
    {
        const WeekView v = weekView(
            parsed("semana\nsemana: seg\nhoras: 8-10\npasso: 30"), ptBR, QDate(2026, 9, 24));
        QCOMPARE(v.headers.first(), QString("Seg"));
        QVERIFY(v.title.isEmpty());
        QVERIFY(!v.dates.first().isValid());
        QCOMPARE(v.rowLabels, QStringList({"08:00", "08:30", "09:00", "09:30"}));
        QVERIFY(v.today[3]); // Thursday
        QVERIFY(!v.today[2]);
        QCOMPARE(weekView(parsed("semana\ntitulo: Grade"), ptBR, QDate()).title, QString("Grade"));
    }

    void entriesOfAMonth()
    {
        const QList<Entry> list = entries(parsed("2026-09\n5-7: a\n30: b"), ptBR);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].from, QDate(2026, 9, 5));
        QCOMPARE(list[0].to, QDate(2026, 9, 7));
        QCOMPARE(list[0].start, -1);
        QCOMPARE(list[1].text, QString("b"));
    }

    void entriesOfAWeek()
    {
        const QList<Entry> list = entries(parsed("2026-09-24\nseg, qua 10h-11h: a\nsex: b"), ptBR);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].from, QDate(2026, 9, 21));
        QCOMPARE(list[0].start, 600);
        QCOMPARE(list[0].end, 660);
        QCOMPARE(list[1].from, QDate(2026, 9, 23));
        QCOMPARE(list[2].from, QDate(2026, 9, 25));
        QCOMPARE(list[2].start, -1);
        QVERIFY(entries(parsed("semana\nseg: a"), ptBR).isEmpty());
        QVERIFY(entries(parse("2026-09\n40: x"), ptBR).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCalendarLayout)
#include "tst_calendarlayout.moc"
