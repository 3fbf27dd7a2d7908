#include "codeintel/symbols/codeoutline.h"

#include <QDir>
#include <QtConcurrent>
#include <QtTest>

using codeoutline::Symbol;

class TestCodeOutline : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name"); // empty: the line yields nothing

        QTest::newRow("c++ definition") << "cpp"
                                        << "int main(int argc, char** argv) {"
                                        << "main";
        QTest::newRow("c++ indented definition") << "cpp"
                                                 << "    int main(int argc, char** argv) {"
                                                 << "";
        QTest::newRow("else if is a keyword") << "c"
                                              << "else if (x) {"
                                              << "";
        QTest::newRow("while in js") << "js"
                                     << "  while (true) {"
                                     << "";
        QTest::newRow("template class wins over c2")
            << "hpp"
            << "template <typename T> class Foo : public Bar {"
            << "Foo";
        QTest::newRow("ts generator") << "ts"
                                      << "export default async function* gen() {"
                                      << "gen";
        QTest::newRow("ts arrow") << "ts"
                                  << "export const handler = async (req, res) => {"
                                  << "handler";
        QTest::newRow("ts method") << "tsx"
                                   << "  async render(props) {"
                                   << "render";
        QTest::newRow("go method") << "go"
                                   << "func (s *Server) Start(ctx context.Context) error {"
                                   << "Start";
        QTest::newRow("go struct") << "go"
                                   << "type Server struct {"
                                   << "Server";
        QTest::newRow("rust impl") << "rs"
                                   << "impl Display for Foo {"
                                   << "Display";
        QTest::newRow("rust fn") << "rs"
                                 << "pub async unsafe fn run() {"
                                 << "run";
        QTest::newRow("sql name stops at dot") << "sql"
                                               << "CREATE OR REPLACE FUNCTION public.calc(x int)"
                                               << "public";
        QTest::newRow("sql keyword case") << "dsx"
                                          << "create procedure Load_All()"
                                          << "Load_All";
        QTest::newRow("markdown heading") << "md"
                                          << "## Heading text  "
                                          << "Heading text";
        QTest::newRow("markdown hashtag") << "md"
                                          << "#hashtag"
                                          << "";
        QTest::newRow("markdown seven hashes") << "markdown"
                                               << "####### word"
                                               << "";
        QTest::newRow("python upper extension") << "PY"
                                                << "async def fetch(url):"
                                                << "fetch";
        QTest::newRow("python class") << "pyi"
                                      << "class Model(Base):"
                                      << "Model";
        QTest::newRow("java method") << "java"
                                     << "    public static void main(String[] args) {"
                                     << "main";
        QTest::newRow("kotlin class") << "kt"
                                      << "data class Point(val x: Int)"
                                      << "Point";
        QTest::newRow("unicode name") << "py"
                                      << "def ação():"
                                      << "ação";
        QTest::newRow("crlf absorbed") << "cpp"
                                       << "void f() {\r"
                                       << "f";
        QTest::newRow("unknown extension") << "txt"
                                           << "def f():"
                                           << "";
    }

    void lines()
    {
        QFETCH(QString, extension);
        QFETCH(QString, line);
        QFETCH(QString, name);
        const QList<Symbol> symbols = codeoutline::extract(line, extension);
        if (name.isEmpty()) {
            QVERIFY2(symbols.isEmpty(), qPrintable(symbols.value(0).name));
            return;
        }
        QCOMPARE(symbols.size(), 1);
        QCOMPARE(symbols.first(), (Symbol{name, 0, -1, 0}));
    }

    void lineNumbersCountEmptyLines()
    {
        const QList<Symbol> symbols
            = codeoutline::extract("def a():\n\n    pass\ndef b():\n", QStringLiteral("py"));
        QCOMPARE(symbols, (QList<Symbol>{{"a", 0, -1, 0}, {"b", 3, -1, 0}}));
        QVERIFY(codeoutline::extract(QString(), QStringLiteral("py")).isEmpty());
    }

    void longLinesAreSkipped()
    {
        const QString exact = "def f(" + QString(1000 - 8, u'x') + "):";
        QCOMPARE(exact.size(), 1000);
        QCOMPARE(codeoutline::extract(exact, "py").size(), 1);
        const QString over = "def f(" + QString(1000 - 7, u'x') + "):";
        QVERIFY(codeoutline::extract(over, "py").isEmpty());
    }

    void supports()
    {
        const QStringList known{"py",    "pyw", "pyi", "js",  "mjs",  "cjs", "jsx",
                                "ts",    "tsx", "go",  "rs",  "java", "cs",  "kt",
                                "swift", "c",   "cc",  "cpp", "cxx",  "c++", "h",
                                "hh",    "hpp", "hxx", "sql", "dsx",  "md",  "markdown"};
        QCOMPARE(known.size(), 28);
        for (const QString &e : known)
            QVERIFY2(codeoutline::supports(e.toUpper()), qPrintable(e));
        QVERIFY(!codeoutline::supports("txt"));
        QVERIFY(!codeoutline::supports(QString()));
        QVERIFY(codeoutline::controlKeywords().contains("static_assert"));
        QCOMPARE(codeoutline::controlKeywords().size(), 16);
    }

    void worksOnManyThreadsAtOnce()
    {
        QString text;
        for (int i = 0; i < 200; ++i)
            text += QStringLiteral("int fn%1(int a) {\n  return a;\n}\n").arg(i);
        const QList<int> runs{0, 1, 2, 3, 4, 5, 6, 7};
        const QList<int> counts = QtConcurrent::blockingMapped(
            runs, [&text](int) { return int(codeoutline::extract(text, "cpp").size()); });
        for (int count : counts)
            QCOMPARE(count, 200);
    }

    void symbolAt()
    {
        QVERIFY(codeoutline::symbolAt({}, 3).isEmpty());
        const QList<Symbol> flat{{"a", 2, -1, 0}, {"b", 8, -1, 0}};
        QVERIFY(codeoutline::symbolAt(flat, 1).isEmpty());
        QCOMPARE(codeoutline::symbolAt(flat, 5), QStringLiteral("a"));
        QCOMPARE(codeoutline::symbolAt(flat, 8), QStringLiteral("b"));
        const QList<Symbol> nested{
            {"outer", 0, 20, 0}, {"shallow", 5, 9, 1}, {"deep", 5, 7, 2}, {"later", 30, 40, 0}};
        QCOMPARE(codeoutline::symbolAt(nested, 6), QStringLiteral("deep"));
        QCOMPARE(codeoutline::symbolAt(nested, 9), QStringLiteral("shallow"));
        QCOMPARE(codeoutline::symbolAt(nested, 15), QStringLiteral("outer"));
        QVERIFY(codeoutline::symbolAt(nested, 25).isEmpty());
    }

    void pathSegments()
    {
        QCOMPARE(codeoutline::pathSegments("/w/Work", "/w/work/src/main.cpp"),
                 QStringList({"src", "main.cpp"}));
        QCOMPARE(codeoutline::pathSegments("/w/work/", "/w/work/src/main.cpp"),
                 QStringList({"src", "main.cpp"}));
        QCOMPARE(codeoutline::pathSegments("/w/work", "/w/workshop/a.txt"),
                 QStringList({"w", "workshop", "a.txt"}));
        QCOMPARE(codeoutline::pathSegments(QString(), "/a/b.txt"), QStringList({"a", "b.txt"}));
        QVERIFY(codeoutline::pathSegments("/w", QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCodeOutline)
#include "tst_codeoutline.moc"
