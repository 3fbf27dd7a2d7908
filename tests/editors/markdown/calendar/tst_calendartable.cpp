#include "app/config/appconfig.h"
#include "app/themes/markdowncolors.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/richtext/writestate.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include <ctime>

using namespace calendartable;

namespace {

const QLocale ptBR(QStringLiteral("pt_BR"));

Colors lightColors()
{
    MarkdownColors m;
    m.text = QColor(43, 43, 43);
    m.codeBg = QColor(240, 240, 240);
    return colorsFrom(m);
}

QString errorOf(const QString &body)
{
    return errorText(calendarblock::parse(body));
}

QStringList cellBlocks(QTextTable *table, int row, int column)
{
    QStringList out;
    const QTextTableCell cell = table->cellAt(row, column);
    for (QTextBlock b = cell.firstCursorPosition().block();
         b.isValid() && b.position() <= cell.lastCursorPosition().position();
         b = b.next())
        out.append(b.text());
    return out;
}

} // namespace

class TestCalendarTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        QLocale::setDefault(ptBR);
    }

    void colourSets()
    {
        const Colors light = lightColors();
        QCOMPARE(light.base, QColor(253, 253, 251));
        QCOMPARE(light.accent, QColor(9, 105, 218));
        QCOMPARE(light.onAccent, QColor(Qt::white));
        QCOMPARE(light.grid.alpha(), 90);
        MarkdownColors dark;
        dark.text = QColor(220, 220, 220);
        const Colors d = colorsFrom(dark);
        QCOMPARE(d.base, QColor(30, 30, 30));
        QCOMPARE(d.accent, QColor(68, 147, 248));
        QCOMPARE(d.onAccent, QColor(26, 26, 26));
    }

    void errorTexts_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "\n%% só comentário\n"
                               << QString::fromUtf8(
                                      "Calendário: a primeira linha tem de ser o mês "
                                      "(2026-09), uma data (2026-09-24) ou \"semana\".");
        QTest::newRow("bad month")
            << "2026-13" << QString::fromUtf8("Calendário: mês inválido: 2026-13.");
        QTest::newRow("day outside month")
            << "2026-09\n31: texto"
            << QString::fromUtf8("Calendário, linha 2: o dia \"31\" não existe neste mês.");
        QTest::newRow("week option in a month")
            << "2026-09\nhoras: 9-18"
            << QString::fromUtf8(
                   "Calendário, linha 2: a opção \"horas\" só vale no calendário da semana.");
        QTest::newRow("unknown option, month")
            << "2026-09\ncor: azul"
            << QString::fromUtf8("Calendário, linha 2: opção desconhecida \"cor\". As opções são "
                                 "\"hoje\", \"semana\" e \"título\".");
        QTest::newRow("bad value")
            << "2026-09\nhoje: talvez"
            << QString::fromUtf8("Calendário, linha 2: valor inválido \"talvez\".");
        QTest::newRow("too many rows")
            << "semana\npasso: 5"
            << QString::fromUtf8(
                   "Calendário: com esse passo, a faixa de horas passa de 96 linhas.");
        QTest::newRow("outside the hours")
            << "semana\nhoras: 8-12\nseg 11:30-12:30: aula"
            << QString::fromUtf8(
                   "Calendário, linha 3: o horário 11:30-12:30 fica fora da faixa de "
                   "horas (08:00–12:00). Aumente a faixa ou apague a opção das horas.");
        QTest::newRow("numeric day in a week")
            << "semana\n15: texto"
            << QString::fromUtf8("Calendário, linha 2: na semana o dia se escreve pelo nome, como "
                                 "\"seg 09:00: texto\".");
        QTest::newRow("line numbers count comments")
            << "2026-09\n%% nota\n40: x"
            << QString::fromUtf8("Calendário, linha 3: o dia \"40\" não existe neste mês.");
        QTest::newRow("no error") << "2026-09\n15: ok" << QString();
    }
    void errorTexts()
    {
        QFETCH(QString, body);
        QFETCH(QString, message);
        QCOMPARE(errorOf(body), message);
    }

    void exampleBlocks()
    {
        const QString saved = AppConfig::instance().language;
        AppConfig::instance().language = QStringLiteral("pt_BR");
        const QString month = exampleBlock(0, QDate(2026, 9, 24));
        QVERIFY(month.startsWith(QStringLiteral("```calendar\n2026-09\n")));
        QVERIFY(month.contains(
            QString::fromUtf8("%% outras opções: hoje: não · semana: domingo · título: …")));
        QVERIFY(month.endsWith(QStringLiteral("```\n")));
        const QString week = exampleBlock(1, QDate(2026, 9, 24));
        QVERIFY(week.contains(QStringLiteral("\n2026-09-24\ndias: seg-sex\n")));
        AppConfig::instance().language = QStringLiteral("en");
        const QString timetable = exampleBlock(2, QDate(2026, 9, 24));
        QVERIFY(timetable.contains(QStringLiteral("\nweek\n")));
        QVERIFY(timetable.contains(QStringLiteral("mon,wed 7-9: ")));
        AppConfig::instance().language = saved;
        for (const QString &block : {month, week, timetable}) {
            const QString body = block.section(u'\n', 1, -3);
            QCOMPARE(calendarblock::parse(body).error, int(calendarblock::NoError));
        }
        QVERIFY(exampleBlock(0, QDate())
                    .contains(QStringLiteral("%1-%2")
                                  .arg(QDate::currentDate().year())
                                  .arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0'))));
    }

    void html()
    {
        const Colors c = lightColors();
        const QString month
            = toHtml(QStringLiteral("2026-09\n15: <b>Reunião</b>"), ptBR, QDate(2026, 9, 15), c);
        QVERIFY(month.startsWith(
            QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"5\"")));
        QVERIFY(month.contains(QStringLiteral("colspan=\"7\"")));
        QVERIFY(month.contains(QStringLiteral("&lt;b&gt;Reunião&lt;/b&gt;")));
        QVERIFY(month.contains(QStringLiteral("border:2px solid rgb(9,105,218);")));
        const QString week
            = toHtml(QStringLiteral("2026-09-24\ndias: seg-sex\nseg 9-10: aula"), ptBR, QDate(), c);
        QVERIFY(week.contains(QStringLiteral("width=\"18%\"")));
        QVERIFY(week.contains(QStringLiteral("<b>Seg 21</b>")));
        const QString timetable = toHtml(QStringLiteral("semana\nseg 9: x"), ptBR, QDate(), c);
        QVERIFY(!timetable.contains(QStringLiteral("colspan")));
        QVERIFY(timetable.contains(QStringLiteral("<b>Seg</b>")));
        QVERIFY(toHtml(QStringLiteral("2026-13"), ptBR, QDate(), c).isEmpty());
    }

    void monthTable()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextTable *table = insert(cursor,
                                   QStringLiteral("2026-08\nsemana: seg\n22-26: viagem"),
                                   ptBR,
                                   QDate(2026, 8, 10),
                                   lightColors());
        QVERIFY(table);
        QVERIFY(isCalendarTable(table));
        // August 2026 starts on a Saturday: six week rows from Monday 27 July.
        QCOMPARE(table->rows(), 8);
        QCOMPARE(table->columns(), 7);
        QCOMPARE(table->format().headerRowCount(), 2);
        QCOMPARE(table->format().property(CalendarToday).toLongLong(),
                 QDate(2026, 8, 10).toJulianDay());
        QCOMPARE(cellBlocks(table, 0, 0), QStringList{QStringLiteral("Agosto de 2026")});
        QCOMPARE(cellBlocks(table, 1, 0), QStringList{QStringLiteral("Seg")});
        // Saturday 22 shows the event, Sunday 23 only its colour, Monday 24 the continuation.
        QCOMPARE(cellBlocks(table, 5, 5),
                 (QStringList{QStringLiteral("22"), QStringLiteral("viagem")}));
        QCOMPARE(cellBlocks(table, 5, 6), QStringList{QStringLiteral("23")});
        QCOMPARE(table->cellAt(5, 6).format().background().color(), lightColors().event0);
        QCOMPARE(cellBlocks(table, 6, 0),
                 (QStringList{QStringLiteral("24"), QString::fromUtf8("… viagem")}));
        QTextCursor entry(table->cellAt(6, 0).firstCursorPosition().block().next());
        entry.movePosition(QTextCursor::NextCharacter);
        QVERIFY(entry.charFormat().fontItalic());
        QCOMPARE(cellBlocks(table, 2, 0), QStringList{QString()});
        QCOMPARE(table->cellAt(2, 0).format().background().color(), lightColors().outside);
        QCOMPARE(table->cellAt(4, 0).format().toTableCellFormat().topBorder(), 2.0);
    }

    void weekTables()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextTable *week
            = insert(cursor,
                     QStringLiteral("2026-09-24\ndias: seg-sex\nhoje: não\nseg 9-10: aula"),
                     ptBR,
                     QDate(2026, 9, 21),
                     lightColors());
        QVERIFY(week);
        QCOMPARE(week->columns(), 6);
        QCOMPARE(week->format().property(CalendarToday).toLongLong(), qint64(0));
        const QList<QTextLength> widths = week->format().columnWidthConstraints();
        QCOMPARE(widths.size(), 6);
        QCOMPARE(widths[0].rawValue(), 9.0);
        QCOMPARE(widths[1].rawValue(), 18.2);
        QCOMPARE(week->format().headerRowCount(), 2);

        QTextDocument plain;
        QTextCursor c2(&plain);
        QTextTable *timetable = insert(
            c2, QStringLiteral("semana\ndias: seg-qua\nseg 8: x"), ptBR, QDate(), lightColors());
        QVERIFY(timetable);
        QCOMPARE(timetable->format().headerRowCount(), 1);
        QCOMPARE(cellBlocks(timetable, 0, 1), QStringList{QStringLiteral("Seg")});
        QVERIFY(!insert(c2, QStringLiteral("2026-13"), ptBR, QDate(), lightColors()));
        QVERIFY(!isCalendarTable(nullptr));
    }

    void documentCodeBlocks()
    {
        QTextDocument doc;
        wysiwyg::fillDocument(QStringLiteral("Antes\n\n```calendario\n2026-09\n15: prova\n```\n\n"
                                             "```calendar\n2026-13\n```\n\n| a | b |\n| --- | --- "
                                             "|\n| 1 | 2 |\n"),
                              &doc,
                              {});
        QCOMPARE(replaceCodeBlocks(&doc, ptBR, QDate(2026, 9, 1), lightColors()), 1);
        int calendars = 0;
        int pipes = 0;
        for (QTextFrame *f : doc.rootFrame()->childFrames()) {
            auto *t = qobject_cast<QTextTable *>(f);
            calendars += isCalendarTable(t) ? 1 : 0;
            pipes += t && !isCalendarTable(t) ? 1 : 0;
        }
        QCOMPARE(calendars, 1);
        QCOMPARE(pipes, 1);
        bool note = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            note = note
                   || (b.text() == QString::fromUtf8("Calendário: mês inválido: 2026-13.")
                       && b.begin().fragment().charFormat().fontItalic());
        QVERIFY(note);
        // Nothing marked the drawn calendar for writing back: the block comes back as written.
        QVERIFY(wysiwyg::toMarkdown(&doc).contains(
            QStringLiteral("```calendar\n2026-09\n15: prova\n```")));
    }

    void todayMovesOnlyWhenWanted()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextTable *on
            = insert(cursor, QStringLiteral("2026-09"), ptBR, QDate(2026, 9, 1), lightColors());
        QTextCursor end(&doc);
        end.movePosition(QTextCursor::End);
        QTextTable *off = insert(
            end, QStringLiteral("2026-09\nhoje: não"), ptBR, QDate(2026, 9, 1), lightColors());
        refreshToday(&doc, QDate(2026, 9, 2), lightColors());
        QCOMPARE(on->format().property(CalendarToday).toLongLong(),
                 QDate(2026, 9, 2).toJulianDay());
        QCOMPARE(off->format().property(CalendarToday).toLongLong(), qint64(0));
    }

    void restyleFollowsTheColours()
    {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        QTextTable *table = insert(cursor, QStringLiteral("2026-09"), ptBR, QDate(), lightColors());
        MarkdownColors dark;
        dark.text = QColor(220, 220, 220);
        dark.codeBg = QColor(40, 40, 40);
        const Colors d = colorsFrom(dark);
        restyle(table, d);
        QCOMPARE(table->format().background().color(), d.base);
        QCOMPARE(table->cellAt(0, 0).format().background().color(), d.accent);
        QVERIFY(table->cellAt(3, 3).firstCursorPosition().block().blockFormat().boolProperty(
            CalendarCellBlock));
    }
};

QTEST_MAIN(TestCalendarTable)
#include "tst_calendartable.moc"
