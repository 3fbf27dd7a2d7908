#include "documents/export/exporttheme.h"

#include <QtTest>

using exporttheme::NoteTheme;

class TestExportTheme : public QObject
{
    Q_OBJECT

private slots:
    void readNamed_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<uint>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("mixed case")
            << "---\ntheme: Serif-Book\n---\nx" << uint(NoteTheme::Named) << "serif-book";
        QTest::newRow("double quotes") << "---\ntheme: \"padrao-dark\"\n---\n"
                                       << uint(NoteTheme::Named) << "padrao-dark";
        QTest::newRow("single quotes") << "---\ntema: 'a_b'\n---\n"
                                       << uint(NoteTheme::Named) << "a_b";
        QTest::newRow("blank inside") << "---\ntheme: serif book\n---\n"
                                      << uint(NoteTheme::None) << "";
        QTest::newRow("leading dash") << "---\ntheme: -x\n---\n" << uint(NoteTheme::None) << "";
        QTest::newRow("leading underscore") << "---\ntheme: _x\n---\n"
                                            << uint(NoteTheme::None) << "";
        QTest::newRow("65 characters") << "---\ntheme: " + QString(65, u'a') + "\n---\n"
                                       << uint(NoteTheme::None) << "";
        QTest::newRow("64 characters") << "---\ntheme: " + QString(64, u'a') + "\n---\n"
                                       << uint(NoteTheme::Named) << QString(64, u'a');
        QTest::newRow("theme wins over tema") << "---\ntema: b\ntheme: a\n---\n"
                                              << uint(NoteTheme::Named) << "a";
        QTest::newRow("tema when theme is absent") << "---\ntema: b\n---\n"
                                                   << uint(NoteTheme::Named) << "b";
        QTest::newRow("last entry counts") << "---\ntheme: a\ntheme: b\n---\n"
                                           << uint(NoteTheme::Named) << "b";
        QTest::newRow("no front matter") << "theme: a\n" << uint(NoteTheme::None) << "";
        QTest::newRow("no entry") << "---\ntitle: a\n---\n" << uint(NoteTheme::None) << "";
    }
    void readNamed()
    {
        QFETCH(QString, note);
        QFETCH(uint, kind);
        QFETCH(QString, name);
        const NoteTheme theme = exporttheme::fromFrontMatter(note);
        QCOMPARE(theme.kind, kind);
        QCOMPARE(theme.name, name);
    }

    void readInline()
    {
        const QString note = "---\n"
                             "title: x\n"
                             "theme:\n"
                             "  text: \"#111111\"\n"
                             "  # a comment\n"
                             "\tlink: '#2222ff'\n"
                             "  fontSize: 15\n"
                             "  font: Georgia\n"
                             "  text: \"#333333\"\n"
                             "  unknown: 1\n"
                             "---\n"
                             "body\n";
        const NoteTheme theme = exporttheme::fromFrontMatter(note);
        QCOMPARE(theme.kind, quint32(NoteTheme::Inline));
        QVERIFY(theme.name.isEmpty());
        QCOMPARE(theme.theme.colors.text, QString("#333333"));
        QCOMPARE(theme.theme.colors.link, QString("#2222ff"));
        QCOMPARE(theme.theme.font, QString("Georgia"));
        QCOMPARE(theme.theme.fontSize, 15);
        QVERIFY(theme.theme.colors.heading.isEmpty());
        QVERIFY(theme.theme.key.isEmpty());
    }

    void inlineLinesPassedOver_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("size zero") << "  fontSize: 0";
        QTest::newRow("size with unit") << "  fontSize: 12pt";
        QTest::newRow("capital F") << "  FontSize: 12";
        QTest::newRow("empty font") << "  font:";
        QTest::newRow("empty quoted font") << "  font: \"\"";
        QTest::newRow("unknown name") << "  colour: red";
        QTest::newRow("no colon") << "  text";
    }
    void inlineLinesPassedOver()
    {
        QFETCH(QString, line);
        const QString note = "---\ntheme:\n" + line + "\n---\n";
        QCOMPARE(exporttheme::fromFrontMatter(note).kind, quint32(NoteTheme::None));
    }

    void unindentedColourEndsTheEntry()
    {
        const NoteTheme theme
            = exporttheme::fromFrontMatter("---\ntheme:\n  link: blue\ntext: red\n---\n");
        QCOMPARE(theme.kind, quint32(NoteTheme::Inline));
        QCOMPARE(theme.theme.colors.link, QString("blue"));
        QVERIFY(theme.theme.colors.text.isEmpty());
    }

    void writeInline()
    {
        mdthemecatalog::Theme theme;
        theme.colors.text = "#101010";
        theme.colors.link = "#0000ff";
        theme.font = "Georgia";
        theme.fontSize = 15;
        const QString out = exporttheme::writeFrontMatter("---\ntitle: a\n---\nbody\n", theme);
        QCOMPARE(out,
                 QString("---\ntitle: a\ntheme:\n  text: \"#101010\"\n  link: \"#0000ff\"\n"
                         "  font: Georgia\n  fontSize: 15\n---\nbody\n"));
        const NoteTheme back = exporttheme::fromFrontMatter(out);
        QCOMPARE(back.kind, quint32(NoteTheme::Inline));
        QCOMPARE(back.theme.colors.text, theme.colors.text);
        QCOMPARE(back.theme.font, theme.font);
        QCOMPARE(back.theme.fontSize, 15);
    }

    void writeKeepsTheKeyInUse()
    {
        mdthemecatalog::Theme theme;
        theme.colors.heading = "#aa0000";
        QCOMPARE(exporttheme::writeFrontMatter("---\ntema: x\n---\n", theme),
                 QString("---\ntema:\n  heading: \"#aa0000\"\n---\n"));
        QCOMPARE(exporttheme::writeFrontMatter("---\ntheme: x\ntema: y\n---\n", theme),
                 QString("---\ntheme:\n  heading: \"#aa0000\"\n---\n"));
        QCOMPARE(exporttheme::writeFrontMatter("body\n", theme),
                 QString("---\ntheme:\n  heading: \"#aa0000\"\n---\n\nbody\n"));
    }

    void writeEmptyThemeRemovesBothEntries()
    {
        const QString out = exporttheme::writeFrontMatter(
            "---\ntitle: a\ntheme: x\ntema: y\n---\nb", mdthemecatalog::Theme());
        QCOMPARE(out, QString("---\ntitle: a\n---\nb"));
        QCOMPARE(exporttheme::writeFrontMatter("b\n", mdthemecatalog::Theme()), QString("b\n"));
    }

    void fontNeedingQuotes()
    {
        mdthemecatalog::Theme theme;
        theme.font = "A: \"B\" #1";
        const QString out = exporttheme::writeFrontMatter(QString(), theme);
        QVERIFY2(out.contains("  font: \"A: \\\"B\\\" #1\""), qPrintable(out));
    }

    void setNamed()
    {
        QCOMPARE(exporttheme::setNamed("---\ntitle: a\n---\nb", "  Serif-Book "),
                 QString("---\ntitle: a\ntheme: serif-book\n---\nb"));
        QCOMPARE(exporttheme::setNamed("---\ntema: a\n---\n", "b"), QString("---\ntema: b\n---\n"));
        QCOMPARE(
            exporttheme::setNamed("---\ntheme:\n  text: red\n  link: blue\ntitle: t\n---\n", "x"),
            QString("---\ntheme: x\ntitle: t\n---\n"));
        QCOMPARE(exporttheme::setNamed("---\ntitle: t\ntheme: a\ntema: b\n---\n", QString()),
                 QString("---\ntitle: t\n---\n"));
        QCOMPARE(exporttheme::setNamed("---\ntitle: t\ntheme: a\n---\n", "a b"),
                 QString("---\ntitle: t\n---\n"));
    }

    void removeKeysTakesDuplicates()
    {
        QCOMPARE(exporttheme::removeKeys("---\ntheme: a\ntitle: t\ntheme: b\n---\n"),
                 QString("---\ntitle: t\n---\n"));
    }

    void helpers()
    {
        QCOMPARE(exporttheme::keyName(), QString("theme"));
        QCOMPARE(exporttheme::altKeyName(), QString("tema"));
        QCOMPARE(exporttheme::keyInUse("---\ntema: a\n---\n"), QString("tema"));
        QCOMPARE(exporttheme::keyInUse("x"), QString("theme"));
        QCOMPARE(exporttheme::unquote("\"a\""), QString("a"));
        QCOMPARE(exporttheme::unquote("'a\""), QString("'a\""));
        QCOMPARE(exporttheme::unquote("\""), QString("\""));
        QCOMPARE(exporttheme::indent(), QString("  "));
        QString key, value;
        QVERIFY(exporttheme::parseEntryLine("  a : 'b' ", &key, &value));
        QCOMPARE(key, QString("a"));
        QCOMPARE(value, QString("b"));
        QVERIFY(!exporttheme::parseEntryLine("a: b", &key, &value));
        QVERIFY(!exporttheme::parseEntryLine("  :b", &key, &value));
    }
};

QTEST_GUILESS_MAIN(TestExportTheme)
#include "tst_exporttheme.moc"
