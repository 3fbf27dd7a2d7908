#include "app/files/batchrename.h"

#include <QtTest>

using namespace batchrename;

class TestBatchRename : public QObject
{
    Q_OBJECT

    static Rule rule(RuleKind k)
    {
        Rule r;
        r.kind = k;
        return r;
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void numberAndSuffixKeepExtension()
    {
        Rule num = rule(Number);
        num.start = 1;
        num.step = 1;
        num.digits = 3;
        num.position = 0;
        Rule ps = rule(PrefixSuffix);
        ps.suffix = QStringLiteral("_final");
        const auto rows
            = preview({{"foto.JPG", {}, {}}, {"img.jpg", {}, {}}}, {num, ps}, false, {});
        QCOMPARE(rows.at(0).newName, QStringLiteral("001foto_final.JPG"));
        QCOMPARE(rows.at(1).newName, QStringLiteral("002img_final.jpg"));
        QCOMPARE(rows.at(0).status, Ok);
    }

    void rules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("flags"); // 1 regex, 2 ignore case
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("replace ci") << "Casa" << int(Replace) << "a"
                                    << "o" << 2 << 0 << "Coso";
        QTest::newRow("regex group") << "v12" << int(Replace) << "(\\d+)"
                                     << "n\\1" << 1 << 0 << "vn12";
        QTest::newRow("bad regex") << "v12" << int(Replace) << "("
                                   << "x" << 1 << 0 << "v12";
        QTest::newRow("title") << "o'neil 2ND" << int(Case) << ""
                               << "" << 0 << int(Title) << "O'Neil 2nd";
        QTest::newRow("sentence") << QString::fromUtf8("ÉCOLE") << int(Case) << ""
                                  << "" << 0 << int(Sentence) << QString::fromUtf8("École");
        QTest::newRow("remove beyond") << "abcde" << int(Remove) << ""
                                       << "" << 0 << 10 << "abcde";
        QTest::newRow("insert beyond") << "abc" << int(Insert) << "X"
                                       << "" << 0 << 99 << "abcX";
        QTest::newRow("slug") << QString::fromUtf8("Olá, Mundo! 2024") << int(Slug) << ""
                              << "" << 0 << 0 << "ola-mundo-2024";
    }
    void rules()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, flags);
        QFETCH(int, n);
        QFETCH(QString, expected);
        Rule r = rule(RuleKind(kind));
        r.find = a;
        r.replaceWith = b;
        r.insertText = a;
        r.useRegex = flags & 1;
        r.ignoreCase = flags & 2;
        r.caseMode = CaseMode(n);
        r.position = n;
        r.removeCount = 2;
        QCOMPARE(applyRule(text, r, Entry(), 0), expected);
    }

    void conflicts()
    {
        Rule toB = rule(Replace);
        toB.find = QStringLiteral("a");
        toB.replaceWith = QStringLiteral("b");
        // a.md -> b.md while b.md stays outside the batch
        auto rows = preview({{"a.md", {}, {}}}, {toB}, false, {"b.md"});
        QCOMPARE(rows.at(0).status, Conflict);

        // Nota.md and nota.md as targets collide
        Rule toNota = rule(Replace);
        toNota.useRegex = true;
        toNota.find = QStringLiteral("^.*$");
        toNota.replaceWith = QStringLiteral("Nota");
        rows = preview({{"x.md", {}, {}}, {"y.md", {}, {}}}, {toNota}, false, {});
        QCOMPARE(rows.at(0).status, Conflict);
        QCOMPARE(rows.at(1).status, Conflict);

        // x stays (invalid target), so y -> x must wait, and then z -> y must wait too
        auto re = [](const char *from, const char *to) {
            Rule r = rule(Replace);
            r.useRegex = true;
            r.find = QString::fromLatin1(from);
            r.replaceWith = QString::fromLatin1(to);
            return r;
        };
        rows = preview({{"x", {}, {}}, {"y", {}, {}}, {"z", {}, {}}},
                       {re("^x$", "y?"), re("^y$", "x"), re("^z$", "y")},
                       true,
                       {});
        QCOMPARE(rows.at(0).status, Invalid);
        QCOMPARE(rows.at(1).status, Conflict);
        QCOMPARE(rows.at(2).status, Conflict);
    }

    void swapExecutes()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.md"));
        const QString b = dir.filePath(QStringLiteral("b.md"));
        write(a, "A");
        write(b, "B");
        const auto rows = preview({{"a.md", {}, {}}, {"b.md", {}, {}}}, {rule(Slug)}, false, {});
        QCOMPARE(rows.at(0).status, Unchanged);
        QVERIFY(execute({{a, b}, {b, a}}));
        QCOMPARE(read(a), QByteArray("B"));
        QCOMPARE(read(b), QByteArray("A"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    void failureRollsBackWithoutOverwriting()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.md"));
        const QString c = dir.filePath(QStringLiteral("c.md"));
        const QString taken = dir.filePath(QStringLiteral("taken.md"));
        write(a, "A");
        write(c, "C");
        write(taken, "keep");
        QString failed;
        QStringList left;
        // the second target exists: nothing may be overwritten and all goes back
        QVERIFY(!execute({{a, dir.filePath(QStringLiteral("b.md"))}, {c, taken}}, &failed, &left));
        QCOMPARE(failed, c);
        QVERIFY(left.isEmpty());
        QCOMPARE(read(a), QByteArray("A"));
        QCOMPARE(read(c), QByteArray("C"));
        QCOMPARE(read(taken), QByteArray("keep"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    void filter_data()
    {
        QTest::addColumn<QStringList>("ext");
        QTest::addColumn<QString>("wild");
        QTest::addColumn<QString>("regex");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offered");
        QTest::newRow("ext") << QStringList{"md"} << ""
                             << ""
                             << "A.MD" << true;
        QTest::newRow("ext miss") << QStringList{"md"} << ""
                                  << ""
                                  << "a.txt" << false;
        QTest::newRow("dotfile has no suffix") << QStringList{"env"} << ""
                                               << ""
                                               << ".env" << false;
        QTest::newRow("wildcard ci") << QStringList() << "nota*"
                                     << ""
                                     << "NOTA1.md" << true;
        QTest::newRow("bad regex") << QStringList() << ""
                                   << "("
                                   << "a" << false;
        QTest::newRow("regex part") << QStringList() << ""
                                    << "\\d"
                                    << "a1b" << true;
    }
    void filter()
    {
        QFETCH(QStringList, ext);
        QFETCH(QString, wild);
        QFETCH(QString, regex);
        QFETCH(QString, name);
        QFETCH(bool, offered);
        Filter f;
        f.extensions = ext;
        f.wildcard = wild;
        f.regex = regex;
        QCOMPARE(f.matches(name, false), offered);
        QVERIFY(!f.matches(name, true));
    }
};

QTEST_GUILESS_MAIN(TestBatchRename)
#include "tst_batchrename.moc"
