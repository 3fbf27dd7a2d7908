#include "codeintel/editorconfig.h"
#include "codeintel/indentdetect.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestEditorConfig : public QObject
{
    Q_OBJECT

private slots:
    void glob_data()
    {
        QTest::addColumn<QString>("glob");
        QTest::addColumn<QString>("file"); // relative to /p
        QTest::addColumn<bool>("matches");
        QTest::newRow("star any folder") << "*"
                                         << "a/b/c.txt" << true;
        QTest::newRow("suffix") << "*.py"
                                << "src/x.py" << true;
        QTest::newRow("suffix other") << "*.py"
                                      << "src/x.pyc" << false;
        QTest::newRow("braces") << "*.{js,ts}"
                                << "w/a.ts" << true;
        QTest::newRow("braces miss") << "*.{js,ts}"
                                     << "w/a.css" << false;
        QTest::newRow("single brace is literal") << "{a}.txt"
                                                 << "{a}.txt" << true;
        QTest::newRow("slash anchors") << "lib/*.c"
                                       << "lib/x.c" << true;
        QTest::newRow("slash anchors deeper") << "lib/*.c"
                                              << "src/lib/x.c" << false;
        QTest::newRow("star stops at slash") << "lib/*.c"
                                             << "lib/sub/x.c" << false;
        QTest::newRow("double star") << "lib/**.c"
                                     << "lib/sub/x.c" << true;
        QTest::newRow("double star folder empty") << "a/**/b.txt"
                                                  << "a/b.txt" << true;
        QTest::newRow("leading slash") << "/Makefile"
                                       << "Makefile" << true;
        QTest::newRow("leading slash not deeper") << "/Makefile"
                                                  << "x/Makefile" << false;
        QTest::newRow("question") << "?.md"
                                  << "a.md" << true;
        QTest::newRow("question one char") << "?.md"
                                           << "ab.md" << false;
        QTest::newRow("class") << "[ab].c"
                               << "b.c" << true;
        QTest::newRow("negated class") << "[!ab].c"
                                       << "b.c" << false;
        QTest::newRow("range in") << "f{1..10}.txt"
                                  << "f7.txt" << true;
        QTest::newRow("range out") << "f{1..10}.txt"
                                   << "f11.txt" << false;
        QTest::newRow("dot is literal") << "a.c"
                                        << "abc" << false;
        QTest::newRow("unclosed bracket literal") << "[a.c"
                                                  << "[a.c" << true;
    }

    void glob()
    {
        QFETCH(QString, glob);
        QFETCH(QString, file);
        QFETCH(bool, matches);
        QCOMPARE(editorconfig::globMatches(glob, QStringLiteral("/p"), "/p/" + file), matches);
    }

    void lookupNearestWinsAndRootStops()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // Above the root file: must never be read.
        write(root + "/.editorconfig", "[*]\ncharset = latin1\n");
        write(root + "/proj/.editorconfig",
              "root = true\n"
              "[*]\nindent_style = space\nindent_size = 4\nend_of_line = lf\n"
              "trim_trailing_whitespace = true\n"
              "[*.{c,h}]\nindent_size = 2\ntab_width = 8\n");
        write(root + "/proj/sub/.editorconfig",
              "# comment\n[*.c]\nIndent_Style = TAB\ntrim_trailing_whitespace = unset\n"
              "insert_final_newline = false\n");

        const editorconfig::Settings c = editorconfig::lookup(root + "/proj/sub/x.c");
        QVERIFY(c.indentStyleGiven);
        QVERIFY(c.indentStyleTab);
        QCOMPARE(c.indentSize, 2);
        QCOMPARE(c.tabWidth, 8);
        QCOMPARE(c.endOfLine, QStringLiteral("lf"));
        QVERIFY(c.charset.isEmpty());
        QVERIFY(!c.trimTrailingGiven);
        QVERIFY(c.finalNewlineGiven);
        QVERIFY(!c.finalNewline);

        const editorconfig::Settings py = editorconfig::lookup(root + "/proj/y.py");
        QVERIFY(py.indentStyleGiven);
        QVERIFY(!py.indentStyleTab);
        QCOMPARE(py.indentSize, 4);
        QCOMPARE(py.tabWidth, 0);
        QVERIFY(py.trimTrailingGiven);
        QVERIFY(py.trimTrailing);

        QVERIFY(editorconfig::lookup(QString()).isEmpty());
        QCOMPARE(editorconfig::lookup(root + "/other.txt").charset, QStringLiteral("latin1"));
    }

    void oversizedOrFolderConfigIsIgnored()
    {
        QTemporaryDir dir;
        write(dir.path() + "/a/.editorconfig",
              "root = true\n[*]\nindent_size = 3\n" + QByteArray(70000, '#'));
        QVERIFY(editorconfig::lookup(dir.path() + "/a/x.txt").indentSize < 1);
        QVERIFY(QDir().mkpath(dir.path() + "/b/.editorconfig"));
        QVERIFY(editorconfig::lookup(dir.path() + "/b/x.txt").isEmpty());
    }

    void cleanupText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("trim");
        QTest::addColumn<bool>("finalNewline");
        QTest::addColumn<QString>("eol");
        QTest::addColumn<QString>("expected");
        QTest::newRow("crlf kept") << "a  \r\nb\t\r\n"
                                   << true << false << "\r\n"
                                   << "a\r\nb\r\n";
        QTest::newRow("end trimmed") << "a \nb  " << true << false << "\n"
                                     << "a\nb";
        QTest::newRow("final newline") << "a" << false << true << "\r\n"
                                       << "a\r\n";
        QTest::newRow("final after trim") << "a  " << true << true << "\n"
                                          << "a\n";
        QTest::newRow("ends in cr") << "a\r" << false << true << "\n"
                                    << "a\r";
        QTest::newRow("empty stays") << "" << true << true << "\n"
                                     << "";
        QTest::newRow("default eol") << "a" << false << true << ""
                                     << "a\n";
        QTest::newRow("inner blanks stay") << "a  b\n"
                                           << true << false << "\n"
                                           << "a  b\n";
    }

    void cleanupText()
    {
        QFETCH(QString, text);
        QFETCH(bool, trim);
        QFETCH(bool, finalNewline);
        QFETCH(QString, eol);
        QFETCH(QString, expected);
        const QString once = editorconfig::cleanupText(text, trim, finalNewline, eol);
        QCOMPARE(once, expected);
        QCOMPARE(editorconfig::cleanupText(once, trim, finalNewline, eol), once);
    }

    void detect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<int>("width");
        QTest::newRow("none") << "a\nb\n\n   \nc\n" << false << false << 0;
        QTest::newRow("tabs") << "if x:\n\ty\n\t\tz\n" << true << true << 0;
        QTest::newRow("two") << "a {\n  b {\n    c\n  }\n}\n" << true << false << 2;
        QTest::newRow("four with dedent by two") << "a:\n    b:\n        c\n    d:\n        e\nf\n"
                                                 << true << false << 4;
        QTest::newRow("block comment stars ignored") << "/*\n * x\n * y\n */\nf() {\n    g();\n}\n"
                                                     << true << false << 4;
        QTest::newRow("mostly tabs") << "a\n\tb\n\tc\n  d\n" << true << true << 0;
    }

    void detect()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(bool, tabs);
        QFETCH(int, width);
        const indentdetect::Result r = indentdetect::detect(text, 10000, 1048576);
        QCOMPARE(r.found, found);
        if (!found)
            return;
        QCOMPARE(r.useTabs, tabs);
        if (!tabs)
            QCOMPARE(r.width, width);
    }

    void detectLimits()
    {
        const QString text = QStringLiteral("a\nb\nc\n\td\n");
        QVERIFY(!indentdetect::detect(text, 3, 1048576).found);
        QVERIFY(!indentdetect::detect(text, 10000, 6).found);
        QVERIFY(indentdetect::detect(text, 4, 1048576).found);
    }
};

QTEST_GUILESS_MAIN(TestEditorConfig)
#include "tst_editorconfig.moc"
