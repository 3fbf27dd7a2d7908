#include "codeintel/editorconfig/editorconfig.h"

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

editorconfig::Settings resolveOne(const QByteArray &file, const QString &relativePath)
{
    return editorconfig::resolve({editorconfig::parseFile(file)}, {relativePath});
}

} // namespace

class TestEditorConfig : public QObject
{
    Q_OBJECT

private slots:
    void glob_data()
    {
        QTest::addColumn<QString>("glob");
        QTest::addColumn<QString>("path"); // relative to the file's folder
        QTest::addColumn<bool>("matches");
        QTest::newRow("star any folder") << "*"
                                         << "a/b/c.txt" << true;
        QTest::newRow("suffix at depth") << "*.py"
                                         << "src/app/main.py" << true;
        QTest::newRow("suffix other") << "*.py"
                                      << "src/x.pyc" << false;
        QTest::newRow("case-sensitive") << "*.PY"
                                        << "main.py" << false;
        QTest::newRow("slash anchors") << "src/*.py"
                                       << "src/main.py" << true;
        QTest::newRow("slash anchors, not deeper") << "src/*.py"
                                                   << "src/app/main.py" << false;
        QTest::newRow("leading slash") << "/main.py"
                                       << "main.py" << true;
        QTest::newRow("leading slash, not deeper") << "/main.py"
                                                   << "x/main.py" << false;
        QTest::newRow("double star") << "**.py"
                                     << "a/b/c.py" << true;
        QTest::newRow("double star crosses folders") << "lib/**.c"
                                                     << "lib/sub/x.c" << true;
        QTest::newRow("double star needs its slashes") << "a/**/b.txt"
                                                       << "a/b.txt" << false;
        QTest::newRow("alternatives") << "*.{js,ts}"
                                      << "w/a.ts" << true;
        QTest::newRow("alternatives miss") << "*.{js,ts}"
                                           << "w/a.css" << false;
        QTest::newRow("range in") << "file{1..3}.txt"
                                  << "file2.txt" << true;
        QTest::newRow("range out") << "file{1..3}.txt"
                                   << "file4.txt" << false;
        QTest::newRow("range not a number") << "file{1..3}.txt"
                                            << "fileX.txt" << false;
        QTest::newRow("range reversed") << "file{3..1}.txt"
                                        << "file2.txt" << true;
        QTest::newRow("range negative") << "file{-1..1}.txt"
                                        << "file-1.txt" << true;
        QTest::newRow("range zero") << "file{-1..1}.txt"
                                    << "file0.txt" << true;
        QTest::newRow("two ranges") << "{1..2}x{5..6}"
                                    << "2x5" << true;
        QTest::newRow("second range out") << "{1..2}x{5..6}"
                                          << "2x7" << false;
        QTest::newRow("class") << "*.[ch]"
                               << "a.c" << true;
        QTest::newRow("class h") << "*.[ch]"
                                 << "a.h" << true;
        QTest::newRow("negated class") << "*.[!ch]"
                                       << "a.o" << true;
        QTest::newRow("negated class miss") << "*.[!ch]"
                                            << "a.c" << false;
        QTest::newRow("caret is literal in class") << "[^a]"
                                                   << "^" << true;
        QTest::newRow("unclosed bracket") << "a[b"
                                          << "a[b" << true;
        QTest::newRow("unclosed bracket only") << "a[b"
                                               << "ab" << false;
        QTest::newRow("bracket with slash is literal") << "a[/]b"
                                                       << "a[/]b" << true;
        QTest::newRow("single brace literal") << "{a}.txt"
                                              << "{a}.txt" << true;
        QTest::newRow("single brace literal only") << "{a}.txt"
                                                   << "a.txt" << false;
        QTest::newRow("empty braces") << "x{}"
                                      << "x{}" << true;
        QTest::newRow("unclosed brace") << "x{a,b"
                                        << "x{a,b" << true;
        QTest::newRow("question") << "?.md"
                                  << "a.md" << true;
        QTest::newRow("question one") << "?.md"
                                      << "ab.md" << false;
        QTest::newRow("question not slash") << "a?b"
                                            << "a/b" << false;
        QTest::newRow("dot literal") << "a.c"
                                     << "abc" << false;
        QTest::newRow("escaped star") << "\\*.c"
                                      << "*.c" << true;
        QTest::newRow("escaped star literal") << "\\*.c"
                                              << "x.c" << false;
        QTest::newRow("nested alternatives") << "{a,{b,c}}.x"
                                             << "c.x" << true;
        QTest::newRow("accented name") << "ação.md"
                                       << "notas/ação.md" << true;
    }

    void glob()
    {
        QFETCH(QString, glob);
        QFETCH(QString, path);
        QFETCH(bool, matches);
        QCOMPARE(editorconfig::globMatches(glob, path), matches);
    }

    void deepBracesTurnLiteral()
    {
        // Nine levels: the ninth brace group is no group any more.
        const QString glob = "{a,{a,{a,{a,{a,{a,{a,{a,{b,c}}}}}}}}}";
        QList<QPair<qint64, qint64>> ranges;
        const QString re = editorconfig::globToRegex(glob, ranges, 0);
        QVERIFY(re.contains(QStringLiteral("\\{b\\,c\\}")));
        QVERIFY(editorconfig::globMatches(glob, "a"));
        QVERIFY(editorconfig::globMatches(glob, "{b,c}"));
        QVERIFY(!editorconfig::globMatches(glob, "b"));
    }

    void splitAlternatives()
    {
        QCOMPARE(editorconfig::splitAlternatives("a,{b,c},d\\,e"),
                 QStringList({"a", "{b,c}", "d\\,e"}));
        QCOMPARE(editorconfig::splitAlternatives(QString()), QStringList({QString()}));
    }

    void parse()
    {
        const editorconfig::File f = editorconfig::parseFile("\xEF\xBB\xBF"
                                                             "ignored = 1\nROOT = TRUE\r\n"
                                                             "; comment\n# comment\n"
                                                             "[*.py]\r\n"
                                                             "Indent_Size = 4 # not a comment\n"
                                                             "=novalue\nno equals\n"
                                                             "[[x]]\n"
                                                             "key = Value;x\n");
        QVERIFY(f.root);
        QCOMPARE(f.sections.size(), 2);
        QCOMPARE(f.sections.at(0).glob, QStringLiteral("*.py"));
        QCOMPARE(f.sections.at(0).properties,
                 (QList<QPair<QString, QString>>{{"indent_size", "4 # not a comment"}}));
        QCOMPARE(f.sections.at(1).glob, QStringLiteral("[x]"));
        QCOMPARE(f.sections.at(1).properties, (QList<QPair<QString, QString>>{{"key", "value;x"}}));
        QVERIFY(!editorconfig::parseFile("root = true\nroot = no\n").root);
    }

    void resolveValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("hasStyle");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<int>("indentSize");
        QTest::addColumn<int>("tabWidth");
        QTest::newRow("tab with width")
            << QByteArray("[*]\nindent_style = tab\ntab_width = 8\n") << true << true << 8 << 8;
        QTest::newRow("size alone")
            << QByteArray("[*]\nindent_size = 4\n") << false << false << 4 << 4;
        QTest::newRow("size tab without width")
            << QByteArray("[*]\nindent_size = tab\n") << false << false << 0 << 0;
        QTest::newRow("size too big")
            << QByteArray("[*]\nindent_size = 40\n") << false << false << 0 << 0;
        QTest::newRow("size with comment")
            << QByteArray("[*]\nindent_size = 2 # two\n") << false << false << 0 << 0;
        QTest::newRow("space style")
            << QByteArray("[*]\nindent_style = space\ntab_width = 3\n") << true << false << 0 << 3;
        QTest::newRow("unknown style")
            << QByteArray("[*]\nindent_style = both\n") << false << false << 0 << 0;
    }

    void resolveValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, hasStyle);
        QFETCH(bool, tabs);
        QFETCH(int, indentSize);
        QFETCH(int, tabWidth);
        const editorconfig::Settings s = resolveOne(file, "a.c");
        QCOMPARE(s.hasIndentStyle, hasStyle);
        QCOMPARE(s.useTabs, tabs);
        QCOMPARE(s.indentSize, indentSize);
        QCOMPARE(s.tabWidth, tabWidth);
    }

    void resolveTextsAndFlags()
    {
        const editorconfig::Settings odd = resolveOne(
            "[*]\nend_of_line = native\ncharset = utf-16\ntrim_trailing_whitespace = yes\n", "a");
        QVERIFY(odd.endOfLine.isEmpty());
        QVERIFY(odd.charset.isEmpty());
        QVERIFY(!odd.trimTrailingWhitespace.has_value());
        QVERIFY(odd.isEmpty());

        const editorconfig::Settings set
            = resolveOne("[*]\nend_of_line = CRLF\ncharset = utf-8-bom\n"
                         "trim_trailing_whitespace = false\n"
                         "insert_final_newline = TRUE\n",
                         "a");
        QCOMPARE(set.endOfLine, QStringLiteral("crlf"));
        QCOMPARE(set.charset, QStringLiteral("utf-8-bom"));
        QCOMPARE(set.trimTrailingWhitespace, std::optional<bool>(false));
        QCOMPARE(set.insertFinalNewline, std::optional<bool>(true));

        const editorconfig::Settings unset
            = resolveOne("[*]\ncharset = latin1\n[*.c]\ncharset = unset\n", "a.c");
        QVERIFY(unset.charset.isEmpty());
        QCOMPARE(resolveOne("[*]\ncharset = latin1\n[*.c]\ncharset = unset\n", "a.h").charset,
                 QStringLiteral("latin1"));
    }

    void lookupNearestWinsAndRootStops()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        write(root + "/.editorconfig", "[*]\ncharset = latin1\n[*.py]\nindent_size = 7\n");
        write(root + "/proj/.editorconfig",
              "Root = True\n"
              "[*]\nindent_style = space\nindent_size = 4\nend_of_line = lf\n"
              "trim_trailing_whitespace = true\n"
              "[*.{c,h}]\nindent_size = 2\ntab_width = 8\n"
              "[src/*.py]\nindent_size = 3\n");
        write(root + "/proj/sub/.editorconfig",
              "# comment\n[*.c]\nIndent_Style = TAB\ntrim_trailing_whitespace = unset\n"
              "insert_final_newline = false\n");

        const editorconfig::Settings c = editorconfig::lookup(root + "/proj/sub/x.c");
        QVERIFY(c.hasIndentStyle);
        QVERIFY(c.useTabs);
        QCOMPARE(c.indentSize, 2);
        QCOMPARE(c.tabWidth, 8);
        QCOMPARE(c.endOfLine, QStringLiteral("lf"));
        QVERIFY(c.charset.isEmpty()); // the root file hides the one above it
        QVERIFY(!c.trimTrailingWhitespace.has_value());
        QCOMPARE(c.insertFinalNewline, std::optional<bool>(false));

        QCOMPARE(editorconfig::lookup(root + "/proj/src/m.py").indentSize, 3);
        QCOMPARE(editorconfig::lookup(root + "/proj/src/app/m.py").indentSize, 4);
        QCOMPARE(editorconfig::lookup(root + "/other/m.py").indentSize, 7);
        QCOMPARE(editorconfig::lookup(root + "/other/m.py").charset, QStringLiteral("latin1"));

        QVERIFY(editorconfig::lookup(QString()).isEmpty());
        QTemporaryDir bare;
        // Nothing in this tree (unless the machine has one far above it).
        QCOMPARE(editorconfig::lookup(bare.path() + "/a.txt").indentSize,
                 editorconfig::lookup(QFileInfo(bare.path()).absolutePath() + "/a.txt").indentSize);
    }

    void oversizedOrFolderConfigIsSkipped()
    {
        QTemporaryDir dir;
        write(dir.path() + "/.editorconfig", "root = true\n[*]\nindent_size = 5\n");
        write(dir.path() + "/a/.editorconfig",
              "root = true\n[*]\nindent_size = 3\n" + QByteArray(70000, '#'));
        // The big file is skipped and the climb goes on to the parent.
        QCOMPARE(editorconfig::lookup(dir.path() + "/a/x.txt").indentSize, 5);
        QVERIFY(QDir().mkpath(dir.path() + "/b/.editorconfig"));
        QCOMPARE(editorconfig::lookup(dir.path() + "/b/x.txt").indentSize, 5);
    }
};

QTEST_GUILESS_MAIN(TestEditorConfig)
#include "tst_editorconfig.moc"
