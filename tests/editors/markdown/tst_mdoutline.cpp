#include "editors/markdown/mdoutline.h"

#include <QtTest>

namespace mdoutline {
bool operator==(const Heading &a, const Heading &b)
{
    return a.level == b.level && a.title == b.title && a.line == b.line;
}
} // namespace mdoutline

using Headings = QList<mdoutline::Heading>;
Q_DECLARE_METATYPE(Headings)

namespace QTest {
template<>
char *toString(const Headings &list)
{
    QStringList parts;
    for (const mdoutline::Heading &h : list)
        parts << QStringLiteral("%1:%2@%3").arg(h.level).arg(h.title).arg(h.line);
    return qstrdup(parts.join(QStringLiteral(", ")).toUtf8().constData());
}
} // namespace QTest

class TestMdOutline : public QObject
{
    Q_OBJECT

    static QString fourHeadings()
    {
        return QStringLiteral("# Intro\ntexto\n## Setup\nA\n# Usage\n## Setup\nB\n### Fundo\nC\n");
    }

private slots:
    void headings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Headings>("expected");
        QTest::newRow("no blank after marks") << "#Title" << Headings{};
        QTest::newRow("closing marks") << "   ### Title ###" << Headings{{3, "Title", 0}};
        QTest::newRow("marks without a blank stay")
            << "## Passo 2#" << Headings{{2, "Passo 2#", 0}};
        QTest::newRow("four spaces") << "    # x" << Headings{};
        QTest::newRow("tab") << "\t# x" << Headings{};
        QTest::newRow("bare marks") << "##\n## #" << Headings{{2, "", 0}, {2, "", 1}};
        QTest::newRow("seven marks") << "####### x" << Headings{};
        QTest::newRow("setext equals") << "Title\n===" << Headings{{1, "Title", 0}};
        QTest::newRow("setext after a list item") << "- item\n---" << Headings{};
        QTest::newRow("setext dashes with blanks") << "Text\n   ---  " << Headings{{2, "Text", 0}};
        QTest::newRow("setext after a quote or table") << "> quote\n---\n| a |\n===" << Headings{};
        QTest::newRow("underline on the first line") << "===" << Headings{};
        QTest::newRow("quote and list")
            << "> ## Note\n- # Point\n1. ## Step\n> - ### Deep"
            << Headings{{2, "Note", 0}, {1, "Point", 1}, {2, "Step", 2}, {3, "Deep", 3}};
        QTest::newRow("fenced code")
            << "```\n# not\n```\n~~~\n## nor\n~~~\n# Yes" << Headings{{1, "Yes", 6}};
        QTest::newRow("front matter") << "---\ntitle: x\n# no\n---\n# Yes\nTexto\n---"
                                      << Headings{{1, "Yes", 4}, {2, "Texto", 5}};
        QTest::newRow("front matter closing is no title") << "---\na: 1\n---\n===" << Headings{};
        QTest::newRow("crlf") << "Title\r\n===\r\n# Two #\r\n"
                              << Headings{{1, "Title", 0}, {1, "Two", 2}};
    }

    void headings()
    {
        QFETCH(QString, text);
        QFETCH(Headings, expected);
        QCOMPARE(mdoutline::headings(text), expected);
    }

    void headingAtALine()
    {
        const Headings outline = mdoutline::headings(QStringLiteral("a\nb\nc\n# One\nx\n## Two"));
        QCOMPARE(mdoutline::headingAt(outline, 0), -1);
        QCOMPARE(mdoutline::headingAt(outline, 3), 0);
        QCOMPARE(mdoutline::headingAt(outline, 4), 0);
        QCOMPARE(mdoutline::headingAt(outline, 99), 1);
        QCOMPARE(mdoutline::headingAt({}, 5), -1);
    }

    void references_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("position");
        QTest::newRow("nested") << "Usage#Setup" << 3;
        QTest::newRow("first match") << "Setup" << 1;
        QTest::newRow("not nested") << "Intro#Usage" << -1;
        QTest::newRow("empty parts dropped") << "Intro##Setup" << 1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("only marks") << "##" << -1;
        QTest::newRow("blank part") << "Intro# #Setup" << -1;
        QTest::newRow("trim and case") << " setup " << 1;
        QTest::newRow("three levels") << "usage#SETUP#fundo" << 4;
        QTest::newRow("no such") << "Nada" << -1;
    }

    void references()
    {
        QFETCH(QString, reference);
        QFETCH(int, position);
        QCOMPARE(mdoutline::find(mdoutline::headings(fourHeadings()), reference), position);
    }

    void accentsAreKept()
    {
        const QString text = QStringLiteral("# Instalação\n# STRASSE");
        QCOMPARE(mdoutline::headingLine(text, QStringLiteral("Instalacao")), -1);
        QCOMPARE(mdoutline::headingLine(text, QStringLiteral("instalação")), 0);
        // Full case folding: ß folds to ss.
        QCOMPARE(mdoutline::headingLine(text, QStringLiteral("straße")), 1);
    }

    void sections()
    {
        const QString text = fourHeadings();
        QCOMPARE(mdoutline::headingLine(text, QStringLiteral("Usage#Setup")), 5);
        QCOMPARE(mdoutline::sectionText(text, 1), QStringLiteral("## Setup\nA"));
        // A level-2 section keeps its level-3 subsection and runs to the end here.
        QCOMPARE(mdoutline::sectionByRef(text, QStringLiteral("Usage#Setup")),
                 QStringLiteral("## Setup\nB\n### Fundo\nC"));
        QCOMPARE(mdoutline::sectionText(text, 0), QStringLiteral("# Intro\ntexto\n## Setup\nA"));
        QCOMPARE(mdoutline::sectionText(text, 9), QString());
        QCOMPARE(mdoutline::sectionText(text, -1), QString());
        QCOMPARE(mdoutline::sectionByRef(text, QStringLiteral("Nada")), QString());
        QCOMPARE(mdoutline::sectionByRef(QStringLiteral("Title\n===\n\ntext\n"),
                                         QStringLiteral("Title")),
                 QStringLiteral("Title\n===\n\ntext"));
    }
};

QTEST_GUILESS_MAIN(TestMdOutline)
#include "tst_mdoutline.moc"
