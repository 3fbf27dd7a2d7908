#include "diagnostics/crash/crashrecord.h"
#include "diagnostics/crash/reportbuilder.h"
#include "diagnostics/crash/reportfiles.h"

#include <QtTest>

#include <cstring>
#include <memory>

// Report text, names, signature, the writer and the start-up reading of reports, on a real
// profile folder.
class TestReportFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    std::unique_ptr<crashreport::CrashRecord> m_record
        = std::make_unique<crashreport::CrashRecord>();
    QByteArray m_text = QByteArray(int(crashreport::kReportBufferSize), '\0');

    crashreport::CrashRecord &freshRecord()
    {
        crashreport::resetRecord(m_record.get());
        m_record->year = 2025;
        m_record->month = 3;
        m_record->day = 7;
        m_record->hour = 9;
        m_record->minute = 5;
        m_record->second = 1;
        return *m_record;
    }

    QString build(const crashreport::CrashRecord &record)
    {
        const std::size_t n
            = crashreport::buildReport(record, m_text.data(), std::size_t(m_text.size()));
        return QString::fromUtf8(m_text.constData(), int(n));
    }

    static void setFrame(crashreport::StackFrame &frame, const char *module, quint64 offset)
    {
        std::strcpy(frame.module, module);
        frame.offset = offset;
        frame.address = 0x7f0000000000ull + offset;
    }

    QDir reports() const { return QDir(crashreport::folder()); }

    static void writeFile(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", QFile::encodeName(m_profile.path()));
        QCOMPARE(crashreport::folder(), m_profile.path() + QStringLiteral("/falhas"));
        QVERIFY(crashreport::prepareReportFolder());
        QVERIFY(QFileInfo(crashreport::folder()).isDir());
    }

    void init()
    {
        QDir dir = reports();
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            dir.remove(name);
        QFile::remove(m_profile.filePath(QString::fromLatin1(crashreport::kLastCrashFile)));
    }

    void reportTextInOrder()
    {
        crashreport::CrashRecord &r = freshRecord();
        r.hasCode = 1;
        r.code = 0xC0000005u;
        r.codeName = "EXCEPTION_ACCESS_VIOLATION";
        r.access = "write";
        r.hasTarget = 1;
        r.target = 0x10;
        r.threadId = 42;
        std::strcpy(r.what, "algo");
        setFrame(r.frames[0], "liborvelle_core.so", 0x1234);
        r.frames[1].address = 0xdeadbeef;
        r.frameCount = 2;
        r.privateBytes = 2048;
        r.handles = 7;
        std::strcpy(r.modules[0].name, "orvelle");
        r.modules[0].base = 0x5000;
        r.modules[0].size = 0x2000;
        r.modules[0].stamp = 0xab;
        r.modules[0].foreign = 1;
        r.moduleCount = 1;
        const QString text = build(r);
        // Before the header is translated, the English default opens the report.
        QVERIFY(text.startsWith(QStringLiteral("Orvelle failure report. This file holds only")));
        QVERIFY(!text.contains(u'\n') || text.count(QStringLiteral("\r\n")) == text.count(u'\n'));
        const QStringList expectedInOrder = {
            QStringLiteral("\r\n\r\n[build]\r\nversion: 0.11.0\r\nlabel: 0.11\r\nedition: ?\r\n"),
            QStringLiteral("\r\n[system]\r\nos: \r\narch: \r\nqt: ?\r\ncores: 0\r\nram-total-mb: "
                           "0\r\nuptime-s: "),
            QStringLiteral("\r\n[failure]\r\ntype: crash\r\nwhen: 2025-03-07 09:05:01\r\n"
                           "code: 0xC0000005 EXCEPTION_ACCESS_VIOLATION\r\naccess: write\r\n"
                           "target: 0x0000000000000010 (null pointer + 0x10)\r\n"
                           "thread: main (id 42)\r\nwhat: algo\r\n"),
            QStringLiteral("\r\n[signature]\r\n"),
            QStringLiteral(
                "\r\n[stack]\r\n00 liborvelle_core.so+0x1234\r\n01 0x00000000deadbeef\r\n"),
            QStringLiteral("\r\n[resources]\r\nprivate-kb: 2\r\nhandles: 7\r\n"),
            QStringLiteral("\r\n[recent]\r\n"),
            QStringLiteral("qwarning-count: 0\r\n"),
            QStringLiteral("\r\n[modules]\r\norvelle 0x0000000000005000 size=0x2000 ts=0x000000ab "
                           "third-party\r\n"),
        };
        qsizetype at = 0;
        for (const QString &part : expectedInOrder) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(
                found >= 0,
                qPrintable(QStringLiteral("missing after %1: %2\n%3").arg(at).arg(part, text)));
            at = found + part.size();
        }
        QVERIFY(text.endsWith(QStringLiteral("third-party\r\n")));
    }

    void emptyStackAndModules()
    {
        crashreport::CrashRecord &r = freshRecord();
        r.kind = "hang";
        r.durationMs = 10234;
        QString text = build(r);
        QVERIFY(text.contains(QStringLiteral("[signature]\r\nnone\r\n")));
        QVERIFY(text.contains(QStringLiteral("[stack]\r\nempty\r\n")));
        QVERIFY(text.contains(QStringLiteral("duration-s: 10.2\r\n")));
        QVERIFY(text.contains(QStringLiteral("[modules]\r\nunavailable\r\n")));
        QVERIFY(!text.contains(QStringLiteral("code:")));
        QVERIFY(!text.contains(QStringLiteral("what:")));
        r.stackUnavailable = 1;
        text = build(r);
        QVERIFY(text.contains(QStringLiteral("[stack]\r\nunavailable\r\n")));
        // A target past the first 64 KiB gets no null-pointer note.
        r.hasTarget = 1;
        r.target = 0x10000;
        QVERIFY(build(r).contains(QStringLiteral("target: 0x0000000000010000\r\n")));
    }

    void tooLongTextEndsOnACharacter()
    {
        crashreport::CrashRecord &r = freshRecord();
        for (int i = 0; i < crashreport::kMaxModules; ++i) {
            for (int k = 0; k < 31; ++k) {
                r.modules[i].name[2 * k] = char(0xC3);
                r.modules[i].name[2 * k + 1] = char(0xA9);
            }
        }
        r.moduleCount = crashreport::kMaxModules;
        const std::size_t full
            = crashreport::buildReport(r, m_text.data(), std::size_t(m_text.size()));
        QVERIFY(full < std::size_t(m_text.size()) - 1);
        // A capacity whose last byte would be the first byte of a two-byte character.
        const qsizetype second = QByteArray(m_text.constData(), int(full)).indexOf("\xA9", 2000);
        QVERIFY(second > 0);
        const std::size_t n = crashreport::buildReport(r, m_text.data(), std::size_t(second) + 1);
        QCOMPARE(n, std::size_t(second) - 1);
        QCOMPARE(m_text[int(n)], '\0');
        const QByteArray text(m_text.constData(), int(n));
        QCOMPARE(QString::fromUtf8(text).toUtf8(), text);

        QCOMPARE(crashreport::buildReport(r, nullptr, 10), std::size_t(0));
        QCOMPARE(crashreport::buildReport(r, m_text.data(), 0), std::size_t(0));
    }

    void signatureSkipsSystemModules()
    {
        crashreport::CrashRecord &a = freshRecord();
        setFrame(a.frames[0], "libc.so.6", 0x10);
        setFrame(a.frames[1], "libstdc++.so.6", 0x20);
        setFrame(a.frames[2], "liborvelle_core.so", 0x30);
        setFrame(a.frames[3], "libQt6Core.so.6", 0x40);
        a.frameCount = 4;
        const quint32 withSystem = crashreport::signature(a);

        crashreport::CrashRecord b = a;
        setFrame(b.frames[0], "LIBORVELLE_CORE.SO", 0x30);
        b.frames[1] = a.frames[3];
        b.frameCount = 2;
        // The same two frames of the program, names compared without case.
        QCOMPARE(crashreport::signature(b), withSystem);

        // System frames only: frames 0 to 2.
        crashreport::CrashRecord c = a;
        setFrame(c.frames[2], "NTDLL.DLL", 0x30);
        setFrame(c.frames[3], "kernelbase.dll", 0x40);
        const quint32 systemOnly = crashreport::signature(c);
        c.frameCount = 3;
        QCOMPARE(crashreport::signature(c), systemOnly);

        // An address in no module is hashed by its address.
        crashreport::CrashRecord d = freshRecord();
        d.frames[0].address = 0x1000;
        d.frameCount = 1;
        crashreport::CrashRecord e = d;
        e.frames[0].address = 0x2000;
        QVERIFY(crashreport::signature(d) != crashreport::signature(e));
        QCOMPARE(QStringLiteral("%1").arg(crashreport::signature(d), 8, 16, QLatin1Char('0')),
                 build(d).section(QStringLiteral("[signature]\r\n"), 1).left(8));
    }

    void fileNamesByKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<QString>("name");
        QTest::newRow("crash") << "crash" << 1 << "falha-20250307-090501.txt";
        QTest::newRow("abort, third") << "abort" << 3 << "falha-20250307-090501-3.txt";
        QTest::newRow("hang") << "hang" << 1 << "travamento-20250307-090501.txt";
        QTest::newRow("recovered") << "hang-recovered" << 2 << "travamento-20250307-090501-2.txt";
        QTest::newRow("caught") << "exception-caught" << 1 << "erro-20250307-090501.txt";
    }

    void fileNamesByKind()
    {
        QFETCH(QString, kind);
        QFETCH(int, attempt);
        QFETCH(QString, name);
        crashreport::CrashRecord &r = freshRecord();
        const QByteArray k = kind.toLatin1();
        r.kind = k.constData();
        char buffer[64];
        const std::size_t n = crashreport::reportFileName(r, attempt, buffer, sizeof buffer);
        QCOMPARE(QString::fromLatin1(buffer, int(n)), name);
        QVERIFY(crashreport::isReportName(name));
    }

    void reportNamePattern_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "falha-20250307-090501.txt" << true;
        QTest::newRow("suffix") << "erro-20250307-090501-12.txt" << true;
        QTest::newRow("other prefix") << "crash-20250307-090501.txt" << false;
        QTest::newRow("relative path") << "../falha-20250307-090501.txt" << false;
        QTest::newRow("marker") << "pendente" << false;
        QTest::newRow("short date") << "falha-2025037-090501.txt" << false;
    }

    void reportNamePattern()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(crashreport::isReportName(name), valid);
    }

    void collisionsGetSuffixesUpToNine()
    {
        crashreport::CrashRecord &r = freshRecord();
        char path[crashreport::kPathBufferSize];
        for (int i = 1; i <= 9; ++i) {
            path[0] = '\0';
            QVERIFY(crashreport::writeReport(r, m_text.data(), path, true, false));
            const QString expected = i == 1 ? QStringLiteral("falha-20250307-090501.txt")
                                            : QStringLiteral("falha-20250307-090501-%1.txt").arg(i);
            QCOMPARE(QFileInfo(QFile::decodeName(path)).fileName(), expected);
            QCOMPARE(QFileInfo(QFile::decodeName(path)).absolutePath(), crashreport::folder());
        }
        // The tenth is not written and leaves the marker on the ninth.
        path[0] = '\0';
        QVERIFY(!crashreport::writeReport(r, m_text.data(), path, true, false));
        QCOMPARE(path[0], '\0');
        QFile marker(reports().filePath(QStringLiteral("pendente")));
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll(), QByteArray("falha-20250307-090501-9.txt"));
        QCOMPARE(reports().entryList(QDir::Files).size(), 10);
    }

    void rewriteKeepsTheNameAndTakesNoMarker()
    {
        crashreport::CrashRecord &r = freshRecord();
        r.kind = "hang";
        r.durationMs = 10100;
        char path[crashreport::kPathBufferSize] = {};
        QVERIFY(crashreport::writeReport(r, m_text.data(), path, true, false));
        crashreport::removePendingMarker();
        r.kind = "hang-recovered";
        r.durationMs = 15000;
        QVERIFY(crashreport::writeReport(r, m_text.data(), path, false, true));
        QCOMPARE(reports().entryList(QDir::Files),
                 QStringList{QStringLiteral("travamento-20250307-090501.txt")});
        QFile f(QFile::decodeName(path));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("type: hang-recovered\r\n"));
        QVERIFY(text.contains("duration-s: 15.0\r\n"));
        QVERIFY(!text.contains("type: hang\r\n"));
    }

    void takePendingReadsTheMarkedReportOnce()
    {
        writeFile(reports().filePath(QStringLiteral("falha-20250307-090501.txt")),
                  "relatório marcado");
        writeFile(reports().filePath(QStringLiteral("pendente")), "  falha-20250307-090501.txt\n");
        writeFile(m_profile.filePath(QStringLiteral("last-crash.txt")), "antigo em /home/ana/x.md");
        QCOMPARE(crashreport::takePending(), QStringLiteral("relatório marcado"));
        QVERIFY(!QFile::exists(reports().filePath(QStringLiteral("pendente"))));
        QVERIFY(!QFile::exists(m_profile.filePath(QStringLiteral("last-crash.txt"))));
        QVERIFY(QFile::exists(reports().filePath(QStringLiteral("falha-20250307-090501.txt"))));
        QCOMPARE(crashreport::takePending(), QString());
    }

    void takePendingRefusesOtherNames_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::newRow("relative path") << QByteArray("../falha-20250307-090501.txt");
        QTest::newRow("other prefix") << QByteArray("notas-20250307-090501.txt");
        QTest::newRow("missing file") << QByteArray("falha-20240101-000000.txt");
    }

    void takePendingRefusesOtherNames()
    {
        QFETCH(QByteArray, marker);
        writeFile(m_profile.filePath(QStringLiteral("falha-20250307-090501.txt")), "fora da pasta");
        writeFile(reports().filePath(QStringLiteral("pendente")), marker);
        writeFile(m_profile.filePath(QStringLiteral("last-crash.txt")),
                  "falhou com \"segredo\" em /home/ana/x.md");
        // Only the anonymised fallback comes back; the marker is gone.
        QCOMPARE(crashreport::takePending(), QStringLiteral("falhou com <text> em <path>"));
        QVERIFY(!QFile::exists(reports().filePath(QStringLiteral("pendente"))));
        QFile::remove(m_profile.filePath(QStringLiteral("falha-20250307-090501.txt")));
    }

    void retention()
    {
        const QDateTime now(QDate(2025, 3, 20), QTime(12, 0));
        QStringList recent;
        for (int i = 0; i < 12; ++i) {
            const QString name
                = QStringLiteral("falha-%1.txt")
                      .arg(
                          now.addSecs(-3600 * (i + 1)).toString(QStringLiteral("yyyyMMdd-HHmmss")));
            writeFile(reports().filePath(name), "x");
            recent << name;
        }
        const QString old = QStringLiteral("erro-%1.txt")
                                .arg(now.addDays(-15).toString(QStringLiteral("yyyyMMdd-HHmmss")));
        writeFile(reports().filePath(old), "x");
        writeFile(reports().filePath(QStringLiteral("falha-20251340-999999.txt")), "x");
        writeFile(reports().filePath(QStringLiteral("anotacao.txt")), "x");
        writeFile(reports().filePath(QStringLiteral("pendente")), "x");

        const QStringList removed = crashreport::pruneFolder(crashreport::folder(), now, 14, 10);
        QCOMPARE(QSet<QString>(removed.begin(), removed.end()),
                 (QSet<QString>{old, recent[10], recent[11]}));
        const QStringList left = reports().entryList(QDir::Files);
        QCOMPARE(left.size(), 13);
        QVERIFY(left.contains(QStringLiteral("anotacao.txt")));
        QVERIFY(left.contains(QStringLiteral("falha-20251340-999999.txt")));
        QVERIFY(crashreport::pruneFolder(m_profile.filePath(QStringLiteral("nada")), now, 14, 10)
                    .isEmpty());
    }

    void translatedHeaderOpensLaterReports()
    {
        crashreport::setHeaderText();
        const QString text = build(freshRecord());
        QVERIFY(text.startsWith(
            QStringLiteral("Relatório de falha do Orvelle. Este arquivo tem só dados técnicos")));
        QVERIFY(text.section(QStringLiteral("\r\n"), 0, 0)
                    .endsWith(QStringLiteral("Você pode lê-lo antes de mandar.")));
    }
};

QTEST_GUILESS_MAIN(TestReportFiles)
#include "tst_reportfiles.moc"
