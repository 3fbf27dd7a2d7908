#include "app/runtime/memtrace.h"

#include <QtTest>

#include <cstring>
#include <vector>

// The trace file is read from the environment once per process, so each case runs
// this executable again as a child that follows a short script of steps.
namespace {

const char childFlag[] = "--trace-child";

std::vector<char> ballast;

int runChild(int argc, char **argv)
{
    for (int i = 2; i < argc; ++i) {
        const QByteArray step(argv[i]);
        const QByteArray arg = step.mid(step.indexOf(':') + 1);
        if (step.startsWith("mark:")) {
            memtrace::mark(arg.constData());
        } else if (step.startsWith("mkdir:")) {
            if (!QDir().mkpath(QString::fromUtf8(arg)))
                return 2;
        } else if (step.startsWith("grow:")) {
            // Touch every page so the memory is really the process's own.
            ballast.assign(size_t(arg.toInt()) * 1048576, char(1));
        } else if (step.startsWith("shrink")) {
            std::vector<char>().swap(ballast);
        }
    }
    return 0;
}

struct TraceLine
{
    qint64 ms = -1;
    double mb = 0;
    double change = 0;
    QString sign;
    QString label;
};

// "%1 ms  %2 MB  %3%4  %5\n": ms right-aligned in 6, MB in 7, change with its sign.
const QRegularExpression linePattern(
    QStringLiteral(R"(^( {0,5}\d+|\d{7,}) ms  ( *\d+\.\d) MB  (\+|-)(\d+\.\d)  (.*)$)"));

QList<TraceLine> readTrace(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    QList<TraceLine> out;
    if (!all.endsWith('\n'))
        return out;
    for (const QByteArray &raw : all.chopped(1).split('\n')) {
        const QString text = QString::fromUtf8(raw);
        const QRegularExpressionMatch m = linePattern.match(text);
        if (!m.hasMatch() || m.captured(1).size() < 6 || m.captured(2).size() < 7) {
            qWarning("malformed trace line: %s", raw.constData());
            return {};
        }
        TraceLine t;
        t.ms = m.captured(1).trimmed().toLongLong();
        t.mb = m.captured(2).trimmed().toDouble();
        t.sign = m.captured(3);
        t.change = (t.sign == u"-" ? -1 : 1) * m.captured(4).toDouble();
        t.label = m.captured(5);
        out.append(t);
    }
    return out;
}

} // namespace

class TestMemTrace : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    bool runSteps(const QStringList &steps, const std::optional<QString> &traceValue)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QString::fromLatin1(memtrace::traceVariable));
        if (traceValue)
            env.insert(QString::fromLatin1(memtrace::traceVariable), *traceValue);
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(dir.path());
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QString::fromLatin1(childFlag)} + steps);
        if (!child.waitForFinished(60000))
            return false;
        return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        QDir(dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir.path()));
    }

    void offWritesNothing_data()
    {
        QTest::addColumn<bool>("set");
        QTest::newRow("unset") << false;
        QTest::newRow("empty") << true;
    }

    void offWritesNothing()
    {
        QFETCH(bool, set);
        QVERIFY(runSteps({"mark:main: QApplication", "mark:main: pronto"},
                         set ? std::optional<QString>(QString()) : std::nullopt));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void linesFollowTheFormat()
    {
        const QString path = dir.filePath("trace.txt");
        QVERIFY(runSteps({"mark:main: QApplication",
                          "grow:48",
                          "mark:janela: início",
                          "shrink",
                          "mark:main: pronto %1 100%"},
                         path));

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        QVERIFY(!raw.contains('\r')); // text mode on Linux writes bare line feeds

        const QList<TraceLine> lines = readTrace(path);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).label, QStringLiteral("main: QApplication"));
        QCOMPARE(lines.at(1).label, QStringLiteral("janela: início"));
        QCOMPARE(lines.at(2).label, QStringLiteral("main: pronto %1 100%"));

        // The first line measures its change from nothing.
        QVERIFY(lines.at(0).mb > 0);
        QCOMPARE(lines.at(0).sign, QStringLiteral("+"));
        QCOMPARE(lines.at(0).change, lines.at(0).mb);

        // Growth shows a plus sign, shrinking a minus sign; both near the 48 MiB moved.
        QCOMPARE(lines.at(1).sign, QStringLiteral("+"));
        QVERIFY2(lines.at(1).change >= 47.0, qPrintable(QString::number(lines.at(1).change)));
        QCOMPARE(lines.at(2).sign, QStringLiteral("-"));
        QVERIFY2(lines.at(2).change <= -47.0, qPrintable(QString::number(lines.at(2).change)));

        // Each change is the difference of the two totals, up to the rounding of one decimal.
        for (int i = 1; i < lines.size(); ++i)
            QVERIFY(qAbs(lines.at(i).mb - lines.at(i - 1).mb - lines.at(i).change) <= 0.11);
        QVERIFY(lines.at(0).ms <= lines.at(1).ms && lines.at(1).ms <= lines.at(2).ms);
    }

    void appendsToAnExistingFile()
    {
        const QString path = dir.filePath("trace.txt");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("linha anterior\n");
        }
        QVERIFY(runSteps({"mark:um"}, path));
        QVERIFY(runSteps({"mark:dois"}, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QByteArray("linha anterior"));
        QVERIFY(lines.at(1).endsWith("  um"));
        QVERIFY(lines.at(2).endsWith("  dois"));
    }

    void missingFolderSkipsUntilItExists()
    {
        const QString folder = dir.filePath("later/deeper");
        const QString path = folder + "/trace.txt";
        QVERIFY(runSteps(
            {"mark:perdida", "grow:16", "mark:perdida também", "mkdir:" + folder, "mark:primeira"},
            path));
        const QList<TraceLine> lines = readTrace(path);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).label, QStringLiteral("primeira"));
        // Nothing was written before, so the change is the whole private memory.
        QCOMPARE(lines.at(0).change, lines.at(0).mb);
        QVERIFY(lines.at(0).mb >= 16.0);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], childFlag) == 0)
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestMemTrace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_memtrace.moc"
