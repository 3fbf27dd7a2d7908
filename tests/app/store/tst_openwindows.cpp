#include "app/store/openwindows.h"
#include "app/files/workspacefiles.h"

#include <QtTest>

#include <atomic>
#include <thread>

class TestOpenWindows : public QObject
{
    Q_OBJECT

private slots:
    void recordText()
    {
        QCOMPARE(openwindows::serialize({}), QString());
        QVERIFY(openwindows::parse(QString()).folders.isEmpty());
        openwindows::Record only;
        only.standalone = true;
        QCOMPARE(openwindows::serialize(only), QStringLiteral("{\"standalone\":true}"));
        const openwindows::Record back = openwindows::parse(
            QStringLiteral("{\"folders\":[\"/a\",\"\",3,\"/b\"],\"standalone\":true}"));
        QCOMPARE(back.folders, QStringList({QStringLiteral("/a"), QStringLiteral("/b")}));
        QVERIFY(back.standalone);
        QVERIFY(openwindows::parse(QStringLiteral("[\"/a\"]")).folders.isEmpty());
        QVERIFY(openwindows::parse(QStringLiteral("não é json")).folders.isEmpty());
    }

    void sanitize()
    {
        openwindows::Record r;
        r.folders = {QStringLiteral("/x/Notas"), QStringLiteral("/x/Notas/"), QString()};
        QCOMPARE(openwindows::sanitize(r).folders, QStringList{QStringLiteral("/x/Notas")});
#ifdef Q_OS_WIN
        r.folders = {QStringLiteral("C:/Notas"), QStringLiteral("c:/notas/")};
        QCOMPARE(openwindows::sanitize(r).folders, QStringList{QStringLiteral("C:/Notas")});
#else
        r.folders = {QStringLiteral("/x/Notas"), QStringLiteral("/x/notas")};
        QCOMPARE(openwindows::sanitize(r).folders.size(), 2);
#endif
        r.folders.clear();
        for (int i = 0; i < 14; ++i)
            r.folders << QStringLiteral("/p%1").arg(i);
        QCOMPARE(openwindows::sanitize(r).folders.size(), 12);
        // A refused folder does not hide a later spelling of the same folder.
        r.folders = {QStringLiteral("/x/"), QStringLiteral("/x")};
        int calls = 0;
        const auto onlySecond = [&calls](const QString &) {
            return ++calls == 2;
        };
        QCOMPARE(openwindows::sanitize(r, onlySecond).folders, QStringList{QStringLiteral("/x")});
    }

    void commitStamps()
    {
        using namespace workspacefiles;
        QCOMPARE(formatCommitTimestamp(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 0))),
                 QStringLiteral("2024-05-01 10:00:00"));
        QVERIFY(
            endsWithCommitTimestamp(QStringLiteral("Salvamento automático — 2024-05-01 10:00:00")));
        QVERIFY(!endsWithCommitTimestamp(QStringLiteral("2024-05-01 10:00:00 e mais")));
        QVERIFY(
            !endsWithCommitTimestamp(QString(70, u'x') + QStringLiteral("2024-05-01 10:00:00")));
        QCOMPARE(autoCommitAction(true, false), AutoCommitAction::None);
        QCOMPARE(autoCommitAction(true, true), AutoCommitAction::CommitNow);
        QCOMPARE(autoCommitAction(false, true), AutoCommitAction::Schedule);
    }

    void renamedPaths()
    {
        const auto r
            = workspacefiles::mapRenamedPaths({{QStringLiteral("docs"), QStringLiteral("Docs2")}},
                                              {QStringLiteral("docs/a.md"),
                                               QStringLiteral("DOCS/b.md"),
                                               QStringLiteral("docsx/c.md"),
                                               QStringLiteral("docs/A.md")},
                                              {QStringLiteral("DOCS/A.MD")});
        QCOMPARE(r.oldPaths,
                 QStringList({QStringLiteral("docs/a.md"), QStringLiteral("DOCS/b.md")}));
        QCOMPARE(r.newPaths,
                 QStringList({QStringLiteral("Docs2/a.md"), QStringLiteral("Docs2/b.md")}));
        QCOMPARE(r.pathsToStage,
                 QStringList({QStringLiteral("Docs2/a.md"),
                              QStringLiteral("DOCS/b.md"),
                              QStringLiteral("Docs2/b.md")}));
    }

    void fileWrittenHookFromThreads()
    {
        std::atomic<int> seen{0};
        workspacefiles::notifyFileWritten(QStringLiteral("/nada")); // none installed
        workspacefiles::setFileWrittenHook([&seen](const QString &) { ++seen; });
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([] {
                for (int i = 0; i < 250; ++i)
                    workspacefiles::notifyFileWritten(QStringLiteral("/a"));
            });
        }
        for (auto &t : threads)
            t.join();
        QCOMPARE(seen.load(), 1000);
        workspacefiles::setFileWrittenHook({});
        workspacefiles::notifyFileWritten(QStringLiteral("/a"));
        QCOMPARE(seen.load(), 1000);
    }
};

QTEST_GUILESS_MAIN(TestOpenWindows)
#include "tst_openwindows.moc"
