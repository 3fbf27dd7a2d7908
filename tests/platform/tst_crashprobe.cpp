#include "platform/crashprobe.h"
#include "platform/crashsignals.h"

#include <QtTest>

#include <thread>
#include <unistd.h>

// The process facts a crash report reads, compared with what Qt and the system say.
class TestCrashProbe : public QObject
{
    Q_OBJECT

    QByteArray m_scratch = QByteArray(65536, '\0');

private slots:
    void initTestCase() { crashprobe::prepare(nullptr); }

    void modulesOfThisProcess()
    {
        std::vector<crashprobe::Module> modules(512);
        const int n = crashprobe::readModules(
            modules.data(), 512, m_scratch.data(), std::size_t(m_scratch.size()));
        QVERIFY(n > 5);
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QString::fromUtf8(modules[size_t(i)].name);
        QVERIFY(names.contains(QStringLiteral("liborvelle_core.so")));
        QVERIFY(names.contains(QStringLiteral("linux-vdso.so.1")));
        QVERIFY(std::any_of(names.cbegin(), names.cend(), [](const QString &name) {
            return name.startsWith(QStringLiteral("libc.so"));
        }));
        // Data files mapped by the process are no modules.
        QVERIFY(!std::any_of(names.cbegin(), names.cend(), [](const QString &name) {
            return name.endsWith(QStringLiteral(".ttf"))
                   || name == QStringLiteral("locale-archive");
        }));

        // The module of this function holds its address; the stamp is its build id's start.
        const auto here = reinterpret_cast<std::uintptr_t>(&crashprobe::readModules);
        const crashprobe::Module *own = nullptr;
        for (int i = 0; i < n; ++i) {
            const crashprobe::Module &m = modules[size_t(i)];
            if (here >= m.base && here - m.base < m.size)
                own = &m;
        }
        QVERIFY(own);
        QCOMPARE(QString::fromUtf8(own->name), QStringLiteral("liborvelle_core.so"));
        crashprobe::SystemInfo info;
        crashprobe::systemInfo(&info);
        QCOMPARE(QString::fromLatin1(info.symbolName), QStringLiteral("liborvelle_core.so"));
        QCOMPARE(QByteArray(info.symbolId).left(8).toUInt(nullptr, 16), own->stamp);
        QVERIFY(own->stamp != 0);

        // Too small a table keeps the first modules only.
        QCOMPARE(crashprobe::readModules(modules.data(), 2, m_scratch.data(), 512), 2);
    }

    void systemFacts()
    {
        crashprobe::SystemInfo info;
        crashprobe::systemInfo(&info);
        const QString os = QString::fromUtf8(info.os);
        QVERIFY(os.contains(QSysInfo::kernelVersion()));
        QVERIFY(!os.contains(QStringLiteral("GNU/Linux")));
        QVERIFY(info.cores > 0);
        QVERIFY(info.ramTotalMb > 0);
        QVERIFY(qstrlen(info.arch) > 0);
    }

    void resources()
    {
        crashprobe::Resources r;
        crashprobe::readResources(&r);
        QVERIFY(r.privateBytes > 0);
        QVERIFY(r.commitLimitBytes > 0);
        QVERIFY(r.commitUsedBytes > 0);
        QVERIFY(r.threads >= 1);
        const QStringList fds = QDir(QStringLiteral("/proc/self/fd"))
                                    .entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        // The listing above holds one descriptor of its own.
        QVERIFY(qAbs(r.handles - (fds.size() - 1)) <= 1);
        std::thread other([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
        crashprobe::Resources more;
        crashprobe::readResources(&more);
        other.join();
        QCOMPARE(more.threads, r.threads + 1);
    }

    void clocksAndTime()
    {
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
        crashprobe::refreshTimeZone();
        const crashprobe::LocalTime t = crashprobe::localTime();
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime probe(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
        QVERIFY2(qAbs(probe.secsTo(now)) <= 2, qPrintable(probe.toString(Qt::ISODate)));
        const std::uint64_t a = crashprobe::monotonicMs();
        crashprobe::sleepMs(30);
        QVERIFY(crashprobe::monotonicMs() - a >= 30);
        QCOMPARE(crashprobe::currentThreadId(), int(::getpid()));
        QVERIFY(!crashprobe::debuggerAttached());
    }

    void filesByPlainCalls()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("r.txt")));
        bool existed = true;
        int fd = crashprobe::createFile(path.constData(), true, &existed);
        QVERIFY(fd >= 0);
        QVERIFY(!existed);
        QVERIFY(crashprobe::writeAll(fd, "abc", 3));
        crashprobe::closeFile(fd);
        QCOMPARE(crashprobe::createFile(path.constData(), true, &existed), -1);
        QVERIFY(existed);
        fd = crashprobe::createFile(path.constData(), false, &existed);
        QVERIFY(fd >= 0);
        crashprobe::closeFile(fd);
        QCOMPARE(QFileInfo(QFile::decodeName(path)).size(), 0);
        QCOMPARE(QFileInfo(QFile::decodeName(path)).permissions()
                     & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        QVERIFY(crashprobe::removeFile(path.constData()));
        QVERIFY(!crashprobe::removeFile(path.constData()));
        existed = true;
        QCOMPARE(crashprobe::createFile("/nonexistent-folder/x", true, &existed), -1);
        QVERIFY(!existed);
    }

    void stackOfAnotherThread()
    {
        crashsignals::install(nullptr, nullptr);
        std::atomic<int> tid{0};
        std::atomic<bool> stop{false};
        std::thread sleeper([&] {
            tid = crashprobe::currentThreadId();
            while (!stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        });
        QTRY_VERIFY(tid.load() != 0);
        std::uintptr_t frames[32];
        const int n = crashsignals::sampleThreadStack(tid, frames, 32, 1000);
        stop = true;
        sleeper.join();
        QVERIFY(n >= 3);
        // No frame of the sampling handler itself.
        for (int i = 0; i < n; ++i)
            QVERIFY(!crashprobe::isReporterCode(frames[i]));
        QCOMPARE(crashsignals::sampleThreadStack(0, frames, 32, 100), 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashProbe)
#include "tst_crashprobe.moc"
