#include "diagnostics/trace/looptrace.h"
#include "diagnostics/trace/looptracer.h"

#include <QApplication>
#include <QPainter>
#include <QThread>
#include <QtTest>

namespace {

// A widget whose paint takes as long as asked.
class SlowWidget : public QWidget
{
public:
    using QWidget::QWidget;
    int paintMs = 0;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QThread::msleep(ulong(paintMs));
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

QTemporaryDir *g_dir = nullptr;

QString tracePath()
{
    return g_dir->filePath(QStringLiteral("trace.txt"));
}

} // namespace

class TestLoopTracer : public QObject
{
    Q_OBJECT

    LoopTracer *m_tracer = nullptr;

    static QStringList linesWith(const QString &prefix)
    {
        QStringList out;
        for (const QString &line : looptrace::lines()) {
            if (line.section(u' ', 1).startsWith(prefix))
                out << line;
        }
        return out;
    }

    static QStringList loopLines()
    {
        QFile f(tracePath());
        QStringList out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const int at = line.indexOf(QStringLiteral("LACO "));
            if (at >= 0)
                out << line.mid(at);
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(looptrace::isEnabled());
        m_tracer = new LoopTracer(qApp);
    }

    void init() { looptrace::lines().clear(); }

    void notesCarryTheClock()
    {
        looptrace::note(QStringLiteral("GAP 60 ms no passo 3"));
        QCOMPARE(looptrace::lines().size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral(R"(^t=\d+ GAP 60 ms no passo 3$)"))
                    .match(looptrace::lines().first())
                    .hasMatch());
    }

    void slowPaintsAreNotedAndDeliveredOnce()
    {
        SlowWidget widget;
        widget.setObjectName(QStringLiteral("lento"));
        widget.resize(50, 50);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTest::qWait(50);
        looptrace::lines().clear();

        widget.paints = 0;
        widget.paintMs = 2;
        widget.repaint();
        QCOMPARE(widget.paints, 1);
        QVERIFY(linesWith(QStringLiteral("PAINT")).isEmpty());

        widget.paintMs = 25;
        widget.repaint();
        QCOMPARE(widget.paints, 2);
        const QStringList paints = linesWith(QStringLiteral("PAINT"));
        QCOMPARE(paints.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral(R"(PAINT QWidget#lento (\d+) ms desde t=\d+$)"))
                     .match(paints.first())
                     .hasMatch(),
                 qPrintable(paints.first()));
    }

    void updateRequestSplitsPaintsFromTheRest()
    {
        QWidget top;
        top.setObjectName(QStringLiteral("topo"));
        auto *child = new SlowWidget(&top);
        child->resize(40, 40);
        top.resize(60, 60);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QTest::qWait(50);
        looptrace::lines().clear();

        child->paintMs = 40;
        child->paints = 0;
        top.update();
        QTRY_VERIFY(child->paints > 0);
        QCOMPARE(child->paints, 1);
        const QStringList updates = linesWith(QStringLiteral("UPDREQ"));
        QCOMPARE(updates.size(), 1);
        const QRegularExpressionMatch m
            = QRegularExpression(
                  QStringLiteral(R"(UPDREQ QWidget#topo (\d+) ms \(pinturas (\d+) ms, )"
                                 R"(resto/flush (-?\d+) ms; cpu_ui \d+ ms, faltas_pag \d+\) )"
                                 R"(desde t=\d+$)"))
                  .match(updates.first());
        QVERIFY2(m.hasMatch(), qPrintable(updates.first()));
        const int total = m.captured(1).toInt();
        const int painted = m.captured(2).toInt();
        QVERIFY(painted >= 40);
        QCOMPARE(m.captured(3).toInt(), total - painted);
        // The nested paint of the child has its own line.
        QCOMPARE(linesWith(QStringLiteral("PAINT QWidget<QWidget ")).size(), 1);
    }

    void slowEventsAndLongIterations()
    {
        {
            // End whatever iteration earlier tests left open.
            QEventLoop flush;
            QTimer::singleShot(0, &flush, &QEventLoop::quit);
            flush.exec();
        }
        QObject slow;
        slow.setObjectName(QStringLiteral("devagar"));
        QList<QObject *> many;
        for (int i = 0; i < 30; ++i) {
            auto *o = new QObject(this);
            o->setObjectName(QStringLiteral("o%1").arg(i));
            many << o;
        }
        // One loop iteration: a slow queued call, then 30 distinct ones, one of them twice.
        QMetaObject::invokeMethod(
            &slow, [] { QThread::msleep(50); }, Qt::QueuedConnection);
        for (QObject *o : many)
            QMetaObject::invokeMethod(
                o, [] {}, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            many.first(), [] {}, Qt::QueuedConnection);
        QEventLoop loop;
        QTimer::singleShot(150, &loop, &QEventLoop::quit);
        loop.exec();

        const QStringList events = linesWith(QStringLiteral("EVT 43:QObject#devagar"));
        QCOMPARE(events.size(), 1);
        QVERIFY2(
            QRegularExpression(QStringLiteral(R"(EVT 43:QObject#devagar ~\d+ ms \(desde t=\d+\)$)"))
                .match(events.first())
                .hasMatch(),
            qPrintable(events.first()));

        QStringList loops = loopLines();
        QVERIFY(!loops.isEmpty());
        const QString last = loops.last();
        const QStringList listed
            = last.section(QStringLiteral(": "), 1).split(QStringLiteral(" | "));
        QCOMPARE(listed.size(), 25);
        QCOMPARE(listed.count(QStringLiteral("43:QObject#o0<TestLoopTracer")), 1);
        QCOMPARE(listed.first(), QStringLiteral("43:QObject#devagar"));
        qDeleteAll(many);
    }

    void switchedOffNotesNothing()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(looptrace::kSwitchVariable), QStringLiteral("0"));
        env.insert(QStringLiteral("LOOPTRACE_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("LOOPTRACE_CHILD")) {
        looptrace::note(QStringLiteral("GAP 60 ms no passo 1"));
        return looptrace::isEnabled() || !looptrace::lines().isEmpty() ? 1 : 0;
    }
    QTemporaryDir dir;
    g_dir = &dir;
    qputenv(looptrace::kSwitchVariable, "1");
    qputenv("ZU_MEM_TRACE", QFile::encodeName(tracePath()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestLoopTracer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_looptracer.moc"
