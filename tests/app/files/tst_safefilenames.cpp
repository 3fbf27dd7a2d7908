#include "app/files/safefilenames.h"

#include <QtTest>

using namespace workspacefiles;

class TestSafeFileNames : public QObject
{
    Q_OBJECT

private slots:
    void safeName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("expected");
        QTest::newRow("title") << QString::fromUtf8("Relatório: Q1/Q2?") << 120
                               << QString::fromUtf8("Relatório- Q1-Q2-");
        QTest::newRow("dots") << "..." << 120 << "Sem titulo";
        QTest::newRow("tab") << "a\tb" << 120 << "a-b";
        QTest::newRow("blanks") << "a    b" << 120 << "a b";
        QTest::newRow("reserved") << "prn.txt" << 120 << "prn_.txt";
        QTest::newRow("Aux") << "Aux.md" << 120 << "Aux_.md";
        QTest::newRow("nul blank") << "nul .txt" << 120 << "nul_ .txt";
        QTest::newRow("cut trims") << "abc de. . fgh" << 8 << "abc de";
        // a cut that would leave half of an emoji keeps the whole pair out
        QTest::newRow("surrogate") << QString::fromUtf8("ab\U0001F600") << 3 << "ab";
    }
    void safeName()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, expected);
        QCOMPARE(safeFileName(text, max), expected);
    }

    void safeComponent()
    {
        QCOMPARE(safeFileComponent(QStringLiteral("a\tb")), QStringLiteral("a_b"));
        QCOMPARE(safeFileComponent(QStringLiteral("  nome  ")), QStringLiteral("  nome"));
        QCOMPARE(safeFileComponent(QStringLiteral("CON")), QStringLiteral("_CON"));
        QCOMPARE(safeFileComponent(QStringLiteral("lpt1.log")), QStringLiteral("_lpt1.log"));
        QCOMPARE(safeFileComponent(QStringLiteral("con .txt")), QStringLiteral("con .txt"));
        QCOMPARE(safeFileComponent(QStringLiteral("console")), QStringLiteral("console"));
        QCOMPARE(safeFileComponent(QStringLiteral("...")), QStringLiteral("_"));
    }

    void uniquePaths()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto touch = [&](const QString &n) {
            QFile f(dir.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        touch(QStringLiteral("report.md"));
        touch(QStringLiteral("report (2).md"));
        touch(QStringLiteral("README"));
        touch(QStringLiteral("archive.tar.gz"));
        QDir(dir.path()).mkdir(QStringLiteral("pasta"));
        QCOMPARE(uniquePath(dir.path(), QStringLiteral("report.md")),
                 dir.filePath(QStringLiteral("report (3).md")));
        QCOMPARE(uniquePath(dir.path(), QStringLiteral("README")),
                 dir.filePath(QStringLiteral("README (2)")));
        QCOMPARE(uniquePath(dir.path(), QStringLiteral("archive.tar.gz")),
                 dir.filePath(QStringLiteral("archive.tar (2).gz")));
        QCOMPARE(uniquePath(dir.path(), QStringLiteral("pasta")),
                 dir.filePath(QStringLiteral("pasta (2)")));
        QCOMPARE(uniquePath(dir.path(), QStringLiteral("novo.md")),
                 dir.filePath(QStringLiteral("novo.md")));
    }

    void validNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow(".gitignore") << ".gitignore" << true;
        QTest::newRow("COM0.txt") << "COM0.txt" << true;
        QTest::newRow("COM1.txt") << "COM1.txt" << false;
        QTest::newRow("com2 superscript") << QString::fromUtf8("com\u00b2") << false;
        QTest::newRow("con.md") << "con.md" << false;
        QTest::newRow("dot end") << "a." << false;
        QTest::newRow("blank end") << "a " << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("CONIN$.log") << "CONIN$.log" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("plain") << QString::fromUtf8("Anotações.md") << true;
    }
    void validNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(isValidFileName(name), valid);
    }
};

QTEST_GUILESS_MAIN(TestSafeFileNames)
#include "tst_safefilenames.moc"
