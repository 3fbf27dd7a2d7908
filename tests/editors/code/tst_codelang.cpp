#include "editors/code/codelang.h"
#include "editors/code/codelex.h"

#include <QSet>
#include <QtTest>

class TestCodeLang : public QObject
{
    Q_OBJECT

private slots:
    void tableSizes()
    {
        QCOMPARE(codelang::extensionTable().size(), 163);
        QCOMPARE(codelang::fileNameTable().size(), 19);
        QCOMPARE(codelang::fenceAliasTable().size(), 94);
        const QSet<QString> languages(codelang::extensionTable().cbegin(),
                                      codelang::extensionTable().cend());
        QCOMPARE(languages.size(), 68);
        // every language has comment tokens, and the empty name too
        for (const QString &language : languages)
            QVERIFY2(codelang::commentTokens(language).found, qPrintable(language));
    }

    void sharedKeysAgree()
    {
        const auto &aliases = codelang::fenceAliasTable();
        const auto &extensions = codelang::extensionTable();
        for (auto it = aliases.cbegin(); it != aliases.cend(); ++it) {
            if (extensions.contains(it.key()))
                QCOMPARE(extensions.value(it.key()), it.value());
        }
    }

    void suffixLookup_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("language");
        const char *rows[][2] = {{"cpp", "C++"},       {"CPP", ""},
                                 {"h", "C++"},         {"m", "MATLAB"},
                                 {"s", "Assembly"},    {"v", "Verilog"},
                                 {"pp", "Pascal"},     {"cl", "Lisp"},
                                 {"fs", "F#"},         {"f", "Fortran"},
                                 {"r", "R"},           {"ipynb", "JSON"},
                                 {"svg", "XML"},       {"scss", "CSS"},
                                 {"less", "CSS"},      {"mdx", "Markdown"},
                                 {"hcl", "Terraform"}, {"tsv", "CSV"},
                                 {"txt", ""},          {"text", ""},
                                 {"plaintext", ""},    {"dockerfile", "Dockerfile"}};
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }
    void suffixLookup()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, language);
        QCOMPARE(codelang::languageForSuffix(suffix), language);
    }

    void fileNames()
    {
        QCOMPARE(codelang::languageForFileName("dockerfile"), QStringLiteral("Dockerfile"));
        QCOMPARE(codelang::languageForFileName("cmakelists.txt"), QStringLiteral("CMake"));
        QCOMPARE(codelang::languageForFileName("CMakeLists.txt"), QString());
        QCOMPARE(codelang::languageForFileName(".gitignore"), QStringLiteral("Properties"));
    }

    void fenceInfo_data()
    {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("language");
        QTest::newRow("python words") << "Python title=x"
                                      << "Python";
        QTest::newRow("js comma") << "js,linenos"
                                  << "JavaScript";
        QTest::newRow("upper C") << "C"
                                 << "C++";
        QTest::newRow("m") << "m"
                           << "MATLAB";
        QTest::newRow("c++") << "c++"
                             << "C++";
        QTest::newRow("brace") << "{.python}"
                               << "";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("comma") << ",x"
                               << "";
        QTest::newRow("semicolon") << ";x"
                                   << "";
        QTest::newRow("trimmed") << "  sql  "
                                 << "SQL";
        QTest::newRow("folded") << "scala"
                                << "Java";
        QTest::newRow("unknown") << "brainfuck"
                                 << "";
    }
    void fenceInfo()
    {
        QFETCH(QString, info);
        QFETCH(QString, language);
        QCOMPARE(codelang::languageForFenceInfo(info), language);
    }

    void comments()
    {
        auto json = codelang::commentTokens("JSON");
        QVERIFY(json.found);
        QVERIFY(json.line.isEmpty() && json.blockStart.isEmpty() && json.blockEnd.isEmpty());
        QVERIFY(!codelang::commentTokens("json").found);
        QVERIFY(codelang::commentTokens(QString()).found);
        auto css = codelang::commentTokens("CSS");
        QVERIFY(css.line.isEmpty());
        QCOMPARE(css.blockStart, QStringLiteral("/*"));
        auto lisp = codelang::commentTokens("Scheme");
        QCOMPARE(lisp.blockStart, QStringLiteral("#|"));
        QCOMPARE(lisp.blockEnd, QStringLiteral("|#"));
        QCOMPARE(codelang::commentTokens("Batch").line, QStringLiteral("REM"));
        QCOMPARE(codelang::commentTokens("F#").blockStart, QStringLiteral("(*"));
    }

    void lexerNames()
    {
        QVERIFY(codelang::lexerName("CSV").isEmpty());
        QVERIFY(codelang::lexerName("Env").isEmpty());
        QVERIFY(codelang::lexerName(QString()).isEmpty());
        QVERIFY(codelang::lexerName("Texto").isEmpty());
        QCOMPARE(codelang::lexerName("Scheme"), QByteArray("lisp"));
        QCOMPARE(codelang::lexerName("COBOL"), QByteArray("COBOL"));
        QSet<QByteArray> lexers;
        int withLexer = 0;
        const QSet<QString> languages(codelang::extensionTable().cbegin(),
                                      codelang::extensionTable().cend());
        for (const QString &language : languages) {
            const QByteArray name = codelang::lexerName(language);
            if (name.isEmpty())
                continue;
            ++withLexer;
            lexers.insert(name);
            QVERIFY2(!codelang::lexerStyles(name).isEmpty(), name.constData());
        }
        QCOMPARE(withLexer, 64);
        QCOMPARE(lexers.size(), 51);
    }

    void styleRules()
    {
        int rules = 0;
        const QSet<QString> languages(codelang::extensionTable().cbegin(),
                                      codelang::extensionTable().cend());
        QSet<QByteArray> lexers;
        for (const QString &language : languages)
            lexers.insert(codelang::lexerName(language));
        for (const QByteArray &lexer : std::as_const(lexers)) {
            QSet<int> styles;
            for (const auto &rule : codelang::lexerStyles(lexer)) {
                QVERIFY2(!styles.contains(rule.style), lexer.constData());
                styles.insert(rule.style);
                ++rules;
            }
        }
        QCOMPARE(rules, 634);
        QCOMPARE(codelang::styleRole("C++", 5), int(codelang::Keyword));
        QCOMPARE(codelang::styleRole("C++", 0), -1);
        QCOMPARE(codelang::styleRole("Markdown", 2), -1);
        QCOMPARE(codelang::styleRole("CSV", 1), -1);
        QCOMPARE(codelang::styleRole("Scheme", 11), int(codelang::Preprocessor));
        QVERIFY(codelang::lexerStyles("Python").isEmpty());
        QCOMPARE(codelang::lexerStyles("COBOL").size(), 10);
        QVERIFY(codelang::lexerStyles("cobol").isEmpty());
        const auto markdown = codelang::lexerStyles("markdown");
        const auto bold6 = std::find_if(
            markdown.cbegin(), markdown.cend(), [](const auto &r) { return r.style == 6; });
        QVERIFY(bold6 != markdown.cend() && bold6->bold && bold6->role == codelang::Keyword);
    }

    void properties()
    {
        const auto js = codelang::lexerProperties("JavaScript");
        const auto ts = codelang::lexerProperties("TypeScript");
        QCOMPARE(js.size(), 4);
        QCOMPARE(ts.size(), js.size());
        for (int i = 0; i < js.size(); ++i) {
            QCOMPARE(ts[i].name, js[i].name);
            QCOMPARE(ts[i].value, js[i].value);
        }
        QCOMPARE(js[0].value, QByteArray("2"));
        QVERIFY(codelang::lexerProperties("C++").isEmpty());
        QVERIFY(codelang::lexerProperties("Protobuf").isEmpty());
        QVERIFY(codelang::lexerProperties("typescript").isEmpty());
        QCOMPARE(codelang::lexerProperties("Swift").size(), 2);
    }

    void keywordSets_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("slotList");
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("C++") << "C++" << QList<int>{0, 1} << QList<int>{77, 36};
        QTest::newRow("CSS") << "CSS" << QList<int>{0, 1, 4} << QList<int>{140, 33, 8};
        QTest::newRow("Dart") << "Dart" << QList<int>{0, 3} << QList<int>{61, 26};
        QTest::newRow("PHP") << "PHP" << QList<int>{4} << QList<int>{81};
        QTest::newRow("HTML") << "HTML" << QList<int>{0} << QList<int>{198};
        QTest::newRow("Inno") << "Inno Setup" << QList<int>{0, 1, 2} << QList<int>{17, 21, 22};
        QTest::newRow("Assembly") << "Assembly" << QList<int>{0, 2, 3} << QList<int>{72, 56, 31};
        QTest::newRow("SQL") << "SQL" << QList<int>{0} << QList<int>{86};
        QTest::newRow("T-SQL") << "T-SQL" << QList<int>{0, 1} << QList<int>{164, 34};
        QTest::newRow("VB") << "Visual Basic" << QList<int>{0, 1} << QList<int>{117, 17};
        QTest::newRow("Verilog") << "Verilog" << QList<int>{0, 1} << QList<int>{122, 19};
        QTest::newRow("Zig") << "Zig" << QList<int>{0, 3} << QList<int>{53, 34};
        QTest::newRow("Dockerfile") << "Dockerfile" << QList<int>{0} << QList<int>{19};
        QTest::newRow("Batch") << "Batch" << QList<int>{} << QList<int>{};
        QTest::newRow("XML") << "XML" << QList<int>{} << QList<int>{};
        QTest::newRow("lower python") << "python" << QList<int>{} << QList<int>{};
    }
    void keywordSets()
    {
        QFETCH(QString, language);
        QFETCH(QList<int>, slotList);
        QFETCH(QList<int>, counts);
        const auto sets = codelang::keywordSets(language);
        QCOMPARE(sets.size(), slotList.size());
        for (int i = 0; i < sets.size(); ++i) {
            QCOMPARE(sets[i].slot, slotList[i]);
            const QByteArrayList words = sets[i].words.split(' ');
            QCOMPARE(words.size(), counts[i]);
            QVERIFY(!words.contains(QByteArray()));
        }
    }

    void keywordMembers()
    {
        const auto has = [](const QString &language, int slot, const QByteArray &word) {
            for (const auto &set : codelang::keywordSets(language)) {
                if (set.slot == slot && set.words.split(' ').contains(word))
                    return true;
            }
            return false;
        };
        for (const char *w : {"as", "interface", "type", "keyof", "satisfies"})
            QVERIFY(has("JavaScript", 0, w));
        for (const char *w : {"concept", "co_await", "xor_eq", "alignas"})
            QVERIFY(has("C++", 0, w));
        for (const char *w : {"dbcc", "holdlock", "waitfor", "writetext"})
            QVERIFY(has("T-SQL", 0, w));
        for (const char *w : {"contenteditable", "data-id", "srcset", "tabindex", "wbr"})
            QVERIFY(has("HTML", 0, w));
        QVERIFY(has("TypeScript", 0, "satisfies"));
        QVERIFY(!has("TypeScript", 0, "package"));
        QVERIFY(has("Oracle SQL", 0, "elsif"));
        QVERIFY(!has("SQL", 0, "elsif"));
    }

    void displayKeys()
    {
        QCOMPARE(codelang::keyForDisplayName("Python"), QStringLiteral("py"));
        QCOMPARE(codelang::keyForDisplayName("Fortran"), QStringLiteral("f90"));
        QCOMPARE(codelang::keyForDisplayName("Oracle Net Config"), QStringLiteral("ora"));
        QCOMPARE(codelang::keyForDisplayName("python"), QString());
        const QSet<QString> languages(codelang::extensionTable().cbegin(),
                                      codelang::extensionTable().cend());
        for (const QString &language : languages)
            QVERIFY2(!codelang::keyForDisplayName(language).isEmpty(), qPrintable(language));
    }

    void customLexerChoice()
    {
        QCOMPARE(codelex::customLexerFor("CSV"), codelex::Csv);
        QCOMPARE(codelex::customLexerFor("csv"), codelex::None);
        QCOMPARE(codelex::customLexerFor("DataStage DSX"), codelex::Dsx);
        QVERIFY(codelex::customLexerFolds(codelex::Dsx));
        QVERIFY(!codelex::customLexerFolds(codelex::Csv));
        QCOMPARE(codelex::customStyleKind(codelex::Csv, 2), 3);
        QCOMPARE(codelex::customStyleKind(codelex::Env, 8), -1);
    }

    void csvDelimiter()
    {
        QCOMPARE(codelex::csvDelimiter("a;b;c,d\n1;2;3\n"), ';');
        QCOMPARE(codelex::csvDelimiter("title\na\tb\tc\n"), '\t');
        QCOMPARE(codelex::csvDelimiter("a,b\n"), ',');
        QCOMPARE(codelex::csvDelimiter(""), ',');
    }

    void csvLine()
    {
        // quoted delimiter stays inside one field; columns cycle 1..5
        const QByteArray line = "a,\"b,c\",d\r\n";
        const QByteArray styles = codelex::styleCsvLine(line, ',');
        QCOMPARE(styles, QByteArray("\x01\x00\x02\x02\x02\x02\x02\x00\x03\x00\x00", 11));
    }

    void envLine()
    {
        const QByteArray line = "export KEY=a$HOME${X}b #note\n";
        const QByteArray s = codelex::styleEnvLine(line);
        QCOMPARE(s.left(6), QByteArray(6, 2));    // export
        QCOMPARE(s.mid(7, 3), QByteArray(3, 3));  // KEY
        QCOMPARE(s.at(10), char(4));              // =
        QCOMPARE(s.at(11), char(5));              // a
        QCOMPARE(s.mid(12, 5), QByteArray(5, 9)); // $HOME
        QCOMPARE(s.mid(17, 4), QByteArray(4, 9)); // ${X}
        QCOMPARE(s.at(21), char(5));              // b
        QCOMPARE(s.mid(23, 5), QByteArray(5, 1)); // #note
        // a '#' right after value text belongs to the value
        const QByteArray glued = codelex::styleEnvLine("K=a#b\n");
        QCOMPARE(glued.mid(2, 3), QByteArray(3, 5));
        const QByteArray flags = codelex::styleEnvLine("K=True 12\n");
        QCOMPARE(flags.mid(2, 4), QByteArray(4, 8));
        QCOMPARE(flags.mid(7, 2), QByteArray(2, 7));
    }

    void netConfigLine()
    {
        const QByteArray s = codelex::styleNetConfigLine("HOST = 10.0.0.1 # x\n");
        QCOMPARE(s.left(4), QByteArray(4, 2));
        QCOMPARE(s.at(5), char(3));
        QCOMPARE(s.mid(7, 8), QByteArray(8, 5));
        QCOMPARE(s.mid(16, 3), QByteArray(3, 1));
    }
};

QTEST_GUILESS_MAIN(TestCodeLang)
#include "tst_codelang.moc"
