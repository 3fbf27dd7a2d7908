#include "workspace/derivedtext.h"
#include "workspace/links/notelinks.h"

#include <QtTest>

// Link syntax of notes, block markers and the anchors that place a file.
class TestNoteLinks : public QObject
{
    Q_OBJECT

private slots:
    void blockLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("line");
        QTest::newRow("end of a line") << "a\nUm parágrafo ^b1\nc"
                                       << "b1" << 1;
        QTest::newRow("with caret") << "a\nUm parágrafo ^b1\nc"
                                    << "^b1" << 1;
        QTest::newRow("marker line marks the one above") << "# T\n\n- item\n\n^lista\n"
                                                         << "lista" << 2;
        QTest::newRow("needs a blank before") << "a^b1\n"
                                              << "b1" << -1;
        QTest::newRow("longer name is another block") << "x ^b10\n"
                                                      << "b1" << -1;
        QTest::newRow("inside fenced code") << "```\nx ^b1\n```\ny ^b1\n"
                                            << "b1" << 3;
        QTest::newRow("tilde fence") << "~~~\nx ^b1\n~~~\n"
                                     << "b1" << -1;
        QTest::newRow("missing") << "texto\n"
                                 << "b1" << -1;
        QTest::newRow("empty name") << "x ^\n"
                                    << "" << -1;
        QTest::newRow("blank caret only") << "x ^\n"
                                          << " ^ " << -1;
        QTest::newRow("case ignored") << "linha ^Ab\n"
                                      << "aB" << 0;
        QTest::newRow("marker alone on the first line") << "^b1\ntexto\n"
                                                        << "b1" << 0;
    }

    void blockLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, line);
        QCOMPARE(notelinks::blockAnchorLine(text, name), line);
    }

    void extractLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("embed") << "![[image.png]]" << QStringList{"image.png"};
        QTest::newRow("heading and alias") << "[[Plano#Metas|o plano]]" << QStringList{"Plano"};
        QTest::newRow("same-note heading") << "[[#Metas]]" << QStringList{};
        QTest::newRow("angle brackets with title")
            << "[x](<pasta/meu arquivo.md> \"Título\")" << QStringList{"pasta/meu arquivo.md"};
        QTest::newRow("percent decoded") << "[x](my%20file.md)" << QStringList{"my file.md"};
        QTest::newRow("utf-8 percent") << "[x](Reuni%C3%A3o.md)" << QStringList{"Reunião.md"};
        QTest::newRow("title dropped") << "[x](a.md \"um título\")" << QStringList{"a.md"};
        QTest::newRow("same-note anchor") << "[x](#topo)" << QStringList{};
        QTest::newRow("heading part cut") << "[x](a.md#parte)" << QStringList{"a.md"};
        QTest::newRow("web and mail")
            << "[w](https://x.org/a.md) [m](mailto:a@b.c)" << QStringList{};
        QTest::newRow("drive path counts as scheme") << "[d](C:/notas/a.md)" << QStringList{};
        QTest::newRow("empty angle") << "[e](<>)" << QStringList{};
        QTest::newRow("paren cuts") << "[p](a(1).md)" << QStringList{"a(1"};
        QTest::newRow("wiki first, duplicates stay")
            << "[m](Alvo.md) e [[Alvo]]" << QStringList{"Alvo", "Alvo.md"};
        QTest::newRow("image") << "![foto](img/a.png)" << QStringList{"img/a.png"};
        QTest::newRow("brackets inside not a wiki link") << "[[a[b]]" << QStringList{};
        QTest::newRow("wiki not percent-decoded") << "[[a%20b]]" << QStringList{"a%20b"};
    }

    void extractLinks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        QCOMPARE(notelinks::extractLinks(text), links);
    }

    void targetParts()
    {
        QCOMPARE(notelinks::linkPath(" Projeto X #Prazos|o projeto"), QStringLiteral("Projeto X"));
        QCOMPARE(notelinks::linkPath("a|b#c"), QStringLiteral("a"));
        QCOMPARE(notelinks::linkHeading("a#b#c|d"), QStringLiteral("b#c"));
        QCOMPARE(notelinks::linkHeading("a|b#c"), QString());
        QCOMPARE(notelinks::linkHeading("a"), QString());
        QVERIFY(notelinks::hasExtension("pasta/Ata 3.2"));
        QVERIFY(!notelinks::hasExtension("v1.0/Plano"));
        QVERIFY(notelinks::isMarkdownSuffix("MD"));
        QVERIFY(notelinks::isMarkdownSuffix("Markdown"));
        QVERIFY(!notelinks::isMarkdownSuffix("txt"));
    }

    void rewriteWikiLinks()
    {
        const auto rename = [](const QString &path) {
            return path == QLatin1String("Velho") ? QStringLiteral("Novo") : QString();
        };
        QCOMPARE(notelinks::rewriteWikiLinks("ver ![[ Velho #Parte|o velho]] e [[Outro]]", rename),
                 QStringLiteral("ver ![[Novo#Parte|o velho]] e [[Outro]]"));
        QCOMPARE(notelinks::rewriteWikiLinks("[[Velho]]", {}), QStringLiteral("[[Velho]]"));
        const auto none = [](const QString &) {
            return QString();
        };
        QCOMPARE(notelinks::rewriteWikiLinks("a [[Velho]] b", none),
                 QStringLiteral("a [[Velho]] b"));
        QCOMPARE(notelinks::rewriteWikiLinks("[[Ve[lho]]", rename), QStringLiteral("[[Ve[lho]]"));
        QCOMPARE(notelinks::rewriteWikiLinks("sem links", rename), QStringLiteral("sem links"));
    }

    void mentions()
    {
        const QRegularExpression p = notelinks::mentionPattern(" Projeto ");
        QCOMPARE(notelinks::firstMatchLine("Projeto no topo", p), 1);
        QCOMPARE(notelinks::firstMatchLine("Projetos\noutro\no projeto e o Projeto", p), 3);
        QCOMPARE(notelinks::firstMatchLine("nada", p), 0);
        QCOMPARE(notelinks::firstMatchLine("Ação aqui", notelinks::mentionPattern("ação")), 1);
        QCOMPARE(notelinks::firstMatchLine("Ações", notelinks::mentionPattern("ação")), 0);
        QCOMPARE(notelinks::firstMatchLine("x (a+b) y", notelinks::mentionPattern("(a+b)")), 0);
        QCOMPARE(notelinks::firstMatchLine("qualquer", notelinks::mentionPattern("  ")), 0);
    }

    void anchorValue_data()
    {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("one item") << "page=3"
                                  << "page"
                                  << "3";
        QTest::newRow("second item") << "line=4;page=7"
                                     << "page"
                                     << "7";
        QTest::newRow("first wins") << "page=1;page=2"
                                    << "page"
                                    << "1";
        QTest::newRow("empty items skipped") << ";;line=9;"
                                             << "line"
                                             << "9";
        QTest::newRow("value keeps its equals") << "q=a=b"
                                                << "q"
                                                << "a=b";
        QTest::newRow("no key") << "=3"
                                << ""
                                << "";
        QTest::newRow("exact key") << "Page=3"
                                   << "page"
                                   << "";
        QTest::newRow("absent") << "line=2"
                                << "page"
                                << "";
    }

    void anchorValue()
    {
        QFETCH(QString, anchor);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(derivedtext::anchorValue(anchor, key), value);
    }
};

QTEST_MAIN(TestNoteLinks)
#include "tst_notelinks.moc"
