#include "editors/markdown/services/mdclip.h"

#include <QtTest>

class TestMdclip : public QObject
{
    Q_OBJECT

private slots:
    void urlFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("spaces around") << "  https://example.org/a?b=1 \n"
                                       << "https://example.org/a?b=1";
        QTest::newRow("upper-case scheme") << "HTTPS://Example.org"
                                           << "HTTPS://Example.org";
        QTest::newRow("scheme alone") << "https://"
                                      << "";
        QTest::newRow("host without scheme") << "example.org"
                                             << "";
        QTest::newRow("space inside") << "https://a.org/x y"
                                      << "";
        QTest::newRow("non-breaking space inside")
            << QString("https://a.org/x") + QChar(0x00A0) + "y"
            << "";
        QTest::newRow("script") << "javascript:x"
                                << "";
        QTest::newRow("mail") << "mailto:ana@example.org"
                              << "mailto:ana@example.org";
        QTest::newRow("file") << "file:///C:/notas/a.pdf"
                              << "file:///C:/notas/a.pdf";
        QTest::newRow("file with one slash") << "file:/C:/a.pdf"
                                             << "";
        QTest::newRow("ftp") << "ftp://host/f"
                             << "ftp://host/f";
        QTest::newRow("empty") << ""
                               << "";
    }
    void urlFromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QCOMPARE(mdclip::urlFromText(text), url);
    }

    void urlLengthLimit()
    {
        const QString prefix = "https://a.org/";
        const QString at2048 = prefix + QString(2048 - prefix.size(), u'x');
        QCOMPARE(mdclip::urlFromText(at2048), at2048);
        QVERIFY(mdclip::urlFromText(at2048 + "x").isEmpty());
    }

    void markdownLink()
    {
        QCOMPARE(mdclip::markdownLink("ver [1]", "docs/a_(b).md"),
                 QString("[ver \\[1\\]](<docs/a_(b).md>)"));
        QCOMPARE(mdclip::markdownLink("a b", "docs/a b.md"), QString("[a b](docs/a b.md)"));
        QCOMPARE(mdclip::markdownLink("*x* %1", "https://a.org"),
                 QString("[*x* %1](https://a.org)"));
    }

    void looksLikeMarkdown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("markdown");
        QTest::newRow("plain") << "Texto comum." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("heading") << QString::fromUtf8("# Título") << true;
        QTest::newRow("bullet") << "- item" << true;
        QTest::newRow("ordered with parenthesis") << "1) item" << true;
        QTest::newRow("quote") << QString::fromUtf8("> citação") << true;
        QTest::newRow("rule on a later line") << "texto\n---" << true;
        QTest::newRow("fence") << "```\ncode" << true;
        QTest::newRow("heading without space") << QString::fromUtf8("#Título") << false;
        QTest::newRow("bullet without space") << "-item" << false;
        QTest::newRow("alignment row") << "a\n|---|:--:|" << true;
        QTest::newRow("wiki link") << "ver [[Nota]] aqui" << true;
        QTest::newRow("code span") << "use `x` aqui" << true;
        QTest::newRow("strong") << "muito **forte** mesmo" << true;
        QTest::newRow("link") << "ver [site](https://a.org)" << true;
        QTest::newRow("lone asterisks") << "2 * 3 ** 4" << false;
    }
    void looksLikeMarkdown()
    {
        QFETCH(QString, text);
        QFETCH(bool, markdown);
        QCOMPARE(mdclip::looksLikeMarkdown(text), markdown);
    }

    void rewriteFileUrlAndWrapsSpaces()
    {
        QStringList handed;
        const auto adopt = [&handed](const QString &path) {
            handed.append(path);
            return QStringLiteral("anexos/a b.png");
        };
        const QString out
            = mdclip::rewriteImageTargets("x ![foto](file:///tmp/a%20b.png) y", adopt);
        QCOMPARE(handed, QStringList{"/tmp/a b.png"});
        QCOMPARE(out, QString("x ![foto](<anexos/a b.png>) y"));
    }

    void rewriteAbsolutePaths()
    {
        QStringList handed;
        const auto adopt = [&handed](const QString &path) {
            handed.append(path);
            return QStringLiteral("anexos/img.png");
        };
        const QString text = "![a](/home/ana/a.png)\n![b](<img/b.png>)\n![c](https://a.org/c.png)\n"
                             "![d](data:image/png;base64,AAAA)\n![e](//host/e.png)";
        const QString out = mdclip::rewriteImageTargets(text, adopt);
        QCOMPARE(handed, QStringList{"/home/ana/a.png"});
        QVERIFY(out.startsWith("![a](anexos/img.png)\n![b](<img/b.png>)"));
        QVERIFY(out.endsWith("![e](//host/e.png)"));
    }

    void rewriteLeavesCodeAlone()
    {
        int calls = 0;
        const auto adopt = [&calls](const QString &) {
            ++calls;
            return QStringLiteral("new.png");
        };
        const QString text = "`![x](/tmp/a.png)`\n```\n![y](/tmp/b.png)\n```\n![z](/tmp/c.png)";
        const QString out = mdclip::rewriteImageTargets(text, adopt);
        QCOMPARE(calls, 1);
        QCOMPARE(out, QString("`![x](/tmp/a.png)`\n```\n![y](/tmp/b.png)\n```\n![z](new.png)"));
    }

    void rewriteKeepsTextWhenNothingIsAdopted()
    {
        const QString text = "![a](/tmp/a.png) e ![b](file:///tmp/b.png)";
        QCOMPARE(mdclip::rewriteImageTargets(text, [](const QString &) { return QString(); }),
                 text);
        QCOMPARE(mdclip::rewriteImageTargets(text, {}), text);
    }

#ifdef Q_OS_WIN
    void rewriteDrivePaths()
    {
        QStringList handed;
        const auto adopt = [&handed](const QString &path) {
            handed.append(path);
            return QString();
        };
        mdclip::rewriteImageTargets("![x](C:\\tmp\\a.png) ![y](file:///C:/tmp/a%20b.png)", adopt);
        QCOMPARE(handed, QStringList({"C:\\tmp\\a.png", "C:/tmp/a b.png"}));
    }
#endif
};

QTEST_GUILESS_MAIN(TestMdclip)
#include "tst_mdclip.moc"
