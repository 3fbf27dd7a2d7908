#include "academic/templates/templateplaceholders.h"

#include <QtTest>

using Ranges = QList<QPair<qint32, qint32>>;

class TestTemplatePlaceholders : public QObject
{
    Q_OBJECT

    const QDateTime when{QDate(2025, 3, 4), QTime(14, 5)};

private slots:
    void initTestCase()
    {
        qputenv("TZ", "America/Sao_Paulo");
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    }

    void rendering_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("expected");
        QTest::newRow("names") << "# {{titulo}} / {{title}}\n{{data}} {{date}} {{hora}} {{time}}"
                               << "# Capítulo 02 / Capítulo 02\n2025-03-04 2025-03-04 14:05 14:05";
        QTest::newRow("formats") << "ano: {{data:yyyy}} em {{date:dd/MM/yyyy}} {{data:MMMM}}"
                                 << "ano: 2025 em 04/03/2025 March";
        QTest::newRow("case and blanks kept") << "{{Titulo}} {{ data }} {{data:}}"
                                              << "{{Titulo}} {{ data }} {{data:}}";
        QTest::newRow("inline code kept") << "`{{titulo}}` e {{titulo}}\n{{titulo}}"
                                          << "`{{titulo}}` e Capítulo 02\nCapítulo 02";
        QTest::newRow("fenced code kept") << "```\n{{titulo}}\n```\n{{titulo}}"
                                          << "```\n{{titulo}}\n```\nCapítulo 02";
        QTest::newRow("front matter filled")
            << "---\ntitulo: {{titulo}}\nano: {{data:yyyy}}\n---\ncorpo"
            << "---\ntitulo: Capítulo 02\nano: 2025\n---\ncorpo";
        QTest::newRow("only a description")
            << "---\ndescription: Modelo de ata\n---\n\n# {{titulo}}\n"
            << "# Capítulo 02\n";
        QTest::newRow("empty description and style")
            << "---\ndescription:\nestilo-citacao: abnt\nstatus: rascunho\n---\ntexto"
            << "---\nstatus: rascunho\n---\ntexto";
        QTest::newRow("prompts stay") << "{{pergunta:Quem?}} {{escolha:Sim|Não}}"
                                      << "{{pergunta:Quem?}} {{escolha:Sim|Não}}";
    }

    void rendering()
    {
        QFETCH(QString, templ);
        QFETCH(QString, expected);
        QCOMPARE(notetemplate::render(templ, QStringLiteral("Capítulo 02"), when), expected);
    }

    void insertedTitleIsNotFilledAgain()
    {
        QCOMPARE(notetemplate::render("# {{titulo}}", "{{data}}", when),
                 QStringLiteral("# {{data}}"));
    }

    void datePlaceholders()
    {
        const QString text = "a {{titulo}}\n`{{data}}` {{data:yyyy}}\n```\n{{hora}}\n```\n{{time}}";
        const Ranges ranges = notetemplate::findDatePlaceholders(text);
        QCOMPARE(ranges.size(), 3);
        QCOMPARE(text.mid(ranges[0].first, ranges[0].second - ranges[0].first), "{{titulo}}");
        QCOMPARE(text.mid(ranges[1].first, ranges[1].second - ranges[1].first), "{{data:yyyy}}");
        QCOMPARE(text.mid(ranges[2].first, ranges[2].second - ranges[2].first), "{{time}}");
        QVERIFY(notetemplate::findDatePlaceholders("sem campos").isEmpty());
    }

    void prompts()
    {
        const QString text = "Nome: {{pergunta: Quem assina? }}\n`{{ask:código}}`\n"
                             "{{escolha: Sim | Não }} {{escolha:|}} {{ask:   }}\n{{choice:a||b}}";
        const QList<notetemplate::Prompt> found = notetemplate::findPrompts(text);
        QCOMPARE(found.size(), 3);
        QCOMPARE(found[0].label, QStringLiteral("Quem assina?"));
        QVERIFY(found[0].options.isEmpty());
        QCOMPARE(text.mid(found[0].start, found[0].length), "{{pergunta: Quem assina? }}");
        QCOMPARE(found[1].label, QStringLiteral("Sim"));
        QCOMPARE(found[1].options, (QStringList{"Sim", "Não"}));
        QCOMPARE(found[2].options, (QStringList{"a", "b"}));
        QVERIFY(notetemplate::findPrompts(QString()).isEmpty());
    }

    void nextField_data()
    {
        QTest::addColumn<int>("selection");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("expected");
        QTest::newRow("forward from between") << 25 << true << 1;
        QTest::newRow("backward from between") << 25 << false << 0;
        QTest::newRow("forward wraps") << 60 << true << 0;
        QTest::newRow("backward from the end") << 60 << false << 1;
        QTest::newRow("backward wraps") << 5 << false << 1;
    }

    void nextField()
    {
        QFETCH(int, selection);
        QFETCH(bool, forward);
        QFETCH(int, expected);
        const Ranges ranges{{10, 20}, {40, 50}};
        QCOMPARE(notetemplate::nextFieldIndex(ranges, selection, selection, forward), expected);
        QCOMPARE(notetemplate::nextFieldIndex({}, 0, 0, true), -1);
    }

    void templatizing()
    {
        const notetemplate::PlaceholderSet pt = notetemplate::placeholderSet("pt_BR");
        const QString note
            = "# Reunião\nEm 2025-03-04 (04/03/2025) às 14:05, Reunião.\n`Reunião 14:05`";
        QCOMPARE(notetemplate::templatize(note, "Reunião", when, pt),
                 QStringLiteral("# {{titulo}}\nEm {{data}} ({{data:dd/MM/yyyy}}) às {{hora}}, "
                                "{{titulo}}.\n`Reunião 14:05`"));
        const notetemplate::PlaceholderSet en = notetemplate::placeholderSet("en");
        QCOMPARE(en.title, QStringLiteral("{{title}}"));
        QCOMPARE(notetemplate::templatize("x 2025-03-04", "  ", when, en),
                 QStringLiteral("x {{date}}"));
        QCOMPARE(notetemplate::placeholderSet("PT").title, QStringLiteral("{{title}}"));
    }
};

QTEST_GUILESS_MAIN(TestTemplatePlaceholders)
#include "tst_templateplaceholders.moc"
