#include "window/tree/filelist.h"
#include "window/tree/headermemory.h"

#include "app/store/store.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QtTest>

class TestFileList : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_profile.filePath("data").toUtf8());
        QDir().mkpath(m_profile.filePath("data"));
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    void naturalOrder()
    {
        QVERIFY(filelist::compareNames("nota 2", "nota 10") < 0);
        QVERIFY(filelist::compareNames("Nota", "nota") < 0);
        QVERIFY(filelist::compareNames("nota", "Nota") > 0);
        QCOMPARE(filelist::compareNames("x", "x"), 0);
        QCOMPARE(filelist::suffixOf("archive.tar.gz"), QString("gz"));
        QCOMPARE(filelist::suffixOf(".gitignore"), QString("gitignore"));
        QCOMPARE(filelist::suffixOf("docs.old/readme"), QString());
    }

    void entryOrder()
    {
        const filelist::Entry b{"b.txt", false, 5, 0};
        const filelist::Entry a{"a", true, 0, 0};
        const filelist::Entry c{"c", true, 0, 0};
        QList<filelist::Entry> list{b, a, c};
        std::sort(list.begin(), list.end(), [](const auto &x, const auto &y) {
            return x.lessThan(y, 0, true);
        });
        QCOMPARE(list.at(0).name, QString("c"));
        QCOMPARE(list.at(1).name, QString("a"));
        QCOMPARE(list.at(2).name, QString("b.txt"));
        const filelist::Entry x{"x", false, 7, 0};
        const filelist::Entry y{"y", false, 7, 0};
        QVERIFY(x.lessThan(y, 2, true));
        QVERIFY(x.lessThan(y, 2, false));
    }

    void sizes()
    {
        QCOMPARE(filelist::formatSize(1), QString("1 byte"));
        QCOMPARE(filelist::formatSize(1023),
                 QLocale().formattedDataSize(1023, 2, QLocale::DataSizeIecFormat));
        QCOMPARE(filelist::formatSize(1536), QString("1,50 KiB"));
    }

    void trash()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (const char *n : {"a b.md", "-c.md"}) {
            QFile f(dir.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            paths << f.fileName();
        }
        const QString missing = dir.filePath("sumiu.md");
        filelist::TrashResult r = filelist::moveToTrash(paths + QStringList{missing});
        QCOMPARE(r.trashed, paths);
        QCOMPARE(r.failed, QStringList{missing});
        QCOMPARE(filelist::trashReport(r), QString("Falha ao apagar: sumiu.md"));
        r.failed.clear();
        QCOMPARE(filelist::trashReport(r), QString("2 item(ns) enviado(s) para a Lixeira."));
        QVERIFY(filelist::trashReport({{paths.first()}, {}}).isEmpty());
        QCOMPARE(
            filelist::trashPrompt({dir.path()}),
            QString("Enviar a pasta \"%1\" para a Lixeira?").arg(QFileInfo(dir.path()).fileName()));
        const QString synced
            = filelist::trashPrompt(paths + paths, [](const QString &) { return true; });
        QVERIFY(synced.startsWith("Enviar 4 item(ns) para a Lixeira?\n\n"));
        QCOMPARE(synced.count("30 dias"), 1);
    }

    void headerMemoryWritesAfterTheLastChange()
    {
        QStandardItemModel model(1, 3);
        QHeaderView header(Qt::Horizontal);
        header.setModel(&model);
        const QString key = "fileList/header/test";
        {
            filelist::HeaderMemory memory(&header);
            QVERIFY(!memory.setKey(key));
            header.resizeSection(1, 123);
            QVERIFY(!Store::instance().contains(key));
            // Destroyed before the 400 ms pass: the change is still written.
        }
        QVERIFY(Store::instance().contains(key));
        header.resizeSection(1, 50);
        filelist::HeaderMemory again(&header);
        QVERIFY(again.setKey(key));
        QCOMPARE(header.sectionSize(1), 123);
    }
};

QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
