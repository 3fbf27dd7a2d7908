#include "window/tree/filetreeroles.h"
#include "window/tree/flatfilemodel.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QtTest>

class TestFlatFileModel : public QObject
{
    Q_OBJECT

    static void touch(const QString &path, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QStringList names(const FlatFileModel &m)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, 0).data().toString();
        return out;
    }

    static bool load(FlatFileModel &m, const QString &root)
    {
        QSignalSpy spy(&m, &FlatFileModel::scanFinished);
        m.setRootPath(root);
        return spy.wait(60000);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void hiddenAndSkippedFolders()
    {
        QTemporaryDir dir;
        touch(dir.filePath("a.md"));
        touch(dir.filePath(".oculto.md"));
        touch(dir.filePath(".pasta/b.md"));
        touch(dir.filePath("node_modules/c.js"));
        touch(dir.filePath("Build/d.o"));
        touch(dir.filePath("livro.zub/saida/e.html"));
        touch(dir.filePath("livro.zub/f.md"));
        QVERIFY(QFile::link(dir.filePath("livro.zub"), dir.filePath("atalho")));
        FlatFileModel m;
        QVERIFY(load(m, dir.path()));
        QCOMPARE(names(m), QStringList({"a.md", "livro.zub/f.md"}));
        QSignalSpy spy(&m, &FlatFileModel::scanFinished);
        m.setShowHidden(true);
        QVERIFY(spy.wait());
        QCOMPARE(names(m), QStringList({".oculto.md", ".pasta/b.md", "a.md", "livro.zub/f.md"}));
    }

    void emptyRootScansNothing()
    {
        FlatFileModel m;
        QSignalSpy spy(&m, &FlatFileModel::scanFinished);
        m.setRootPath(QString());
        QVERIFY(!spy.wait(200));
        QCOMPARE(m.rowCount(), 0);
    }

    void largeFolderDoesNotBlockAndIsCapped()
    {
        // 50,000 files: the GUI thread keeps turning while the walk runs, the table
        // holds the first 20000 and says it was cut.
        QTemporaryDir dir;
        for (int f = 0; f < 50; ++f) {
            const QString folder = dir.filePath(QString("pasta %1").arg(f, 2, 10, QChar('0')));
            QDir().mkpath(folder);
            for (int i = 0; i < 1000; ++i)
                QFile(folder + QString("/n%1.md").arg(i)).open(QIODevice::WriteOnly);
        }
        FlatFileModel m;
        QSignalSpy spy(&m, &FlatFileModel::scanFinished);
        bool timerRanFirst = false;
        QTimer::singleShot(0, &m, [&] { timerRanFirst = spy.isEmpty(); });
        m.setRootPath(dir.path());
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(spy.wait(60000));
        QVERIFY(timerRanFirst);
        QCOMPARE(spy.first().at(0).toInt(), 20000);
        QVERIFY(spy.first().at(1).toBool());
        QCOMPARE(m.rowCount(), 20000);
    }

    void quickReloadsDeliverOnce()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        touch(a.filePath("a.md"));
        touch(b.filePath("b.md"));
        FlatFileModel m;
        QSignalSpy spy(&m, &FlatFileModel::scanFinished);
        m.setRootPath(a.path());
        m.setRootPath(b.path());
        QVERIFY(spy.wait());
        QTest::qWait(200);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(names(m), QStringList{"b.md"});
    }

    void oddNamesShownAndRenamed()
    {
        QTemporaryDir dir;
        const QStringList odd = {"com espaço.md",
                                 "aspas \"d\" 's'.txt",
                                 "a;b.txt",
                                 "$(touch pwned).sh",
                                 "-rf.md",
                                 "ação 日本.md"};
        for (const QString &n : odd)
            touch(dir.filePath(n), n.toUtf8());
        FlatFileModel m;
        QVERIFY(load(m, dir.path()));
        QStringList shown = names(m);
        shown.sort();
        QStringList expected = odd;
        expected.sort();
        QCOMPARE(shown, expected);
        for (int r = 0; r < m.rowCount(); ++r) {
            const QString path = m.index(r, 2).data(FilePathRole).toString();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(f.readAll()), QFileInfo(path).fileName());
        }
        const QModelIndex first = m.index(0, 0);
        const QString oldPath = m.filePath(first);
        QSignalSpy renamed(&m, &FlatFileModel::fileRenamed);
        QVERIFY(m.setData(first, "--novo $(x) 'q'.md"));
        QCOMPARE(renamed.size(), 1);
        QVERIFY(QFileInfo::exists(dir.filePath("--novo $(x) 'q'.md")));
        QVERIFY(!QFileInfo::exists(oldPath));
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).size() == odd.size());
    }

    void refusedRenames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("slash") << "a/b.md";
        QTest::newRow("backslash") << "a\\b.md";
        QTest::newRow("trailing dot") << "nota.";
        QTest::newRow("trailing space") << "nota ";
        QTest::newRow("device") << "CON.txt";
        QTest::newRow("existing") << "outro.md";
    }

    void refusedRenames()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        touch(dir.filePath("nota.md"), "nota");
        touch(dir.filePath("outro.md"), "outro");
        FlatFileModel m;
        QVERIFY(load(m, dir.path()));
        const QModelIndex nota = m.index(0, 0);
        QCOMPARE(nota.data(Qt::EditRole).toString(), QString("nota.md"));
        QSignalSpy failed(&m, &FlatFileModel::renameFailed);
        QVERIFY(!m.setData(nota, name));
        QCOMPARE(failed.size(), 1);
        QFile f(dir.filePath("outro.md"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("outro"));
        QVERIFY(QFileInfo::exists(dir.filePath("nota.md")));
        // Its own name: refused silently.
        QVERIFY(!m.setData(nota, "nota.md"));
        QCOMPARE(failed.size(), 1);
    }

    void sortingAndDrag()
    {
        QTemporaryDir dir;
        touch(dir.filePath("b.md"), "12");
        touch(dir.filePath("a.md"), "12");
        touch(dir.filePath("c10.md"), "1");
        touch(dir.filePath("c2.md"), "123");
        FlatFileModel m;
        QVERIFY(load(m, dir.path()));
        QCOMPARE(names(m), QStringList({"a.md", "b.md", "c2.md", "c10.md"}));
        m.sort(2, Qt::DescendingOrder);
        QCOMPARE(names(m), QStringList({"c2.md", "a.md", "b.md", "c10.md"}));
        QCOMPARE(m.headerData(2, Qt::Horizontal, Qt::InitialSortOrderRole).toInt(),
                 int(Qt::DescendingOrder));

        m.setGitStatus({{dir.filePath("b.md"), " M"},
                        {dir.filePath("c2.md"), "??"},
                        {dir.filePath("c10.md"), "UU"}});
        m.sort(1, Qt::AscendingOrder);
        QCOMPARE(names(m), QStringList({"a.md", "c10.md", "b.md", "c2.md"}));
        QCOMPARE(m.index(0, 1).data(Qt::ToolTipRole).toString(), QString());
        QVERIFY(!m.index(0, 1).data(Qt::DisplayRole).isValid());
        QCOMPARE(m.index(2, 1).data(Qt::ToolTipRole).toString(), QString("M"));

        QModelIndexList drag;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                drag << m.index(r, c);
        std::unique_ptr<QMimeData> data(m.mimeData(drag));
        QVERIFY(data);
        QCOMPARE(data->urls().size(), 3);
        QCOMPARE(m.supportedDragActions(), Qt::CopyAction);
    }
};

QTEST_MAIN(TestFlatFileModel)
#include "tst_flatfilemodel.moc"
