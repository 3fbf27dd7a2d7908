#include "editors/code/codecolors.h"
#include "editors/code/codehighlight.h"

#include <QThread>
#include <QtTest>

namespace {

QList<QColor> lightDefaults()
{
    return {{0, 128, 0}, {0, 0, 255}, {163, 21, 21}, {179, 84, 0}, {128, 128, 128}, {38, 127, 153}};
}

// The text of the first run of a kind.
QString firstOfKind(const QString &code, const QList<StyleRun> &runs, int kind)
{
    for (const StyleRun &run : runs) {
        if (run.kind == kind)
            return code.mid(run.start, run.length);
    }
    return {};
}

QString dump(const QString &code, const QList<StyleRun> &runs)
{
    QStringList parts;
    for (const StyleRun &run : runs)
        parts.append(QStringLiteral("%1:[%2]").arg(run.kind).arg(code.mid(run.start, run.length)));
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestCodeHighlight : public QObject
{
    Q_OBJECT

private slots:
    void runsOfPython()
    {
        const QString code = QStringLiteral("def f(x):\n    return \"s\" + 42  # note\n");
        const QList<StyleRun> runs = codehighlight::styleRuns(code, QStringLiteral("Python"));
        QVERIFY(!runs.isEmpty());
        QCOMPARE(firstOfKind(code, runs, 1), QStringLiteral("def"));
        QCOMPARE(firstOfKind(code, runs, 2), QStringLiteral("\"s\""));
        QCOMPARE(firstOfKind(code, runs, 3), QStringLiteral("42"));
        QCOMPARE(firstOfKind(code, runs, 0), QStringLiteral("# note"));
        // In text order, without overlaps, inside the code.
        int end = 0;
        for (const StyleRun &run : runs) {
            QVERIFY(run.start >= end);
            QVERIFY(run.length > 0);
            QVERIFY(run.kind >= 0 && run.kind <= 5);
            end = run.start + run.length;
        }
        QVERIFY(end <= code.size());
    }

    void commentWithAccentAndEmoji()
    {
        const QString comment = QStringLiteral("/* café \U0001F600 fim */");
        const QString code = QStringLiteral("int a = 1; ") + comment + QStringLiteral("\nint b;");
        const QList<StyleRun> runs = codehighlight::styleRuns(code, QStringLiteral("C++"));
        QCOMPARE(firstOfKind(code, runs, 0), comment);
        // What follows the comment still lines up.
        bool found = false;
        for (const StyleRun &run : runs) {
            if (run.kind == 4 && run.start > code.indexOf(comment))
                found = code.mid(run.start, run.length) == QLatin1String("int");
        }
        QVERIFY2(found, qPrintable(dump(code, runs)));
    }

    void nothingWithoutLexerOrCode()
    {
        QVERIFY(codehighlight::styleRuns(QStringLiteral("x = 1"), QString()).isEmpty());
        QVERIFY(
            codehighlight::styleRuns(QStringLiteral("x = 1"), QStringLiteral("Nope")).isEmpty());
        QVERIFY(codehighlight::styleRuns(QString(), QStringLiteral("Python")).isEmpty());
    }

    void onlyOnTheGuiThread()
    {
        QList<StyleRun> runs{{0, 1, 0}};
        QThread *worker = QThread::create([&runs] {
            runs = codehighlight::styleRuns(QStringLiteral("x = 1"), QStringLiteral("Python"));
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QVERIFY(runs.isEmpty());
    }

    void ownLexers()
    {
        const QString code = QStringLiteral("# comment\nKEY=value\n");
        const QList<StyleRun> runs = codehighlight::styleRuns(code, QStringLiteral("Env"));
        // A line comment runs to the end of its line, line feed included.
        QCOMPARE(firstOfKind(code, runs, 0), QStringLiteral("# comment\n"));
        // A Lexilla language right after an own lexer is styled by its lexer again.
        const QString py = QStringLiteral("import os\n");
        QCOMPARE(firstOfKind(py, codehighlight::styleRuns(py, QStringLiteral("Python")), 1),
                 QStringLiteral("import"));
    }

    void languageKeys()
    {
        QCOMPARE(codehighlight::languageKey(QStringLiteral("py")), QStringLiteral("Python"));
        QCOMPARE(codehighlight::languageKey(QStringLiteral("python {.numberLines}")),
                 QStringLiteral("Python"));
        QVERIFY(codehighlight::languageKey(QStringLiteral("nosuchlanguage")).isEmpty());
        QVERIFY(codehighlight::languageKey(QString()).isEmpty());
    }

    void colorOf()
    {
        const QList<QColor> palette = lightDefaults();
        QCOMPARE(codecolors::colorOf(0, palette), palette[0]);
        QCOMPARE(codecolors::colorOf(3, palette), palette[3]);
        QCOMPARE(codecolors::colorOf(4, palette), palette[5]);
        QCOMPARE(codecolors::colorOf(5, palette), palette[4]);
        QVERIFY(!codecolors::colorOf(6, palette).isValid());
        QVERIFY(!codecolors::colorOf(-1, palette).isValid());
        QVERIFY(!codecolors::colorOf(1, {}).isValid());
    }

    void contrast()
    {
        const QColor green(0, 128, 0);
        QVERIFY(codecolors::contrastRatio(Qt::white, Qt::black) > 20.9);
        QCOMPARE(codecolors::ensureContrast(green, Qt::white), green);

        const QColor onBlack = codecolors::ensureContrast(green, Qt::black);
        QVERIFY(codecolors::contrastRatio(onBlack, Qt::black) >= 4.5);
        QVERIFY(onBlack.lightness() > green.lightness());
        QCOMPARE(onBlack.hslHue(), green.hslHue());
        // Darkening on a light background.
        const QColor yellow(255, 230, 0);
        const QColor onWhite = codecolors::ensureContrast(yellow, Qt::white);
        QVERIFY(codecolors::contrastRatio(onWhite, Qt::white) >= 4.5);
        QVERIFY(onWhite.lightness() < yellow.lightness());

        QCOMPARE(codecolors::ensureContrast(QColor(), Qt::black), QColor());
        QCOMPARE(codecolors::ensureContrast(green, QColor()), green);
    }

    void readablePalette()
    {
        const QList<QColor> palette = lightDefaults();
        QCOMPARE(codecolors::readablePalette(palette, QColor()), palette);
        const QList<QColor> dark = codecolors::readablePalette(palette, QColor(0x1e, 0x1e, 0x1e));
        QCOMPARE(dark.size(), 6);
        for (const QColor &c : dark)
            QVERIFY(codecolors::contrastRatio(c, QColor(0x1e, 0x1e, 0x1e)) >= 4.5);
        // The same question again gets the remembered answer.
        QCOMPARE(codecolors::readablePalette(palette, QColor(0x1e, 0x1e, 0x1e)), dark);
        QCOMPARE(codecolors::readablePalette(palette, Qt::white).at(0), palette.at(0));
    }
};

QTEST_MAIN(TestCodeHighlight)
#include "tst_codehighlight.moc"
