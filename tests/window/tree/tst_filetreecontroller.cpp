#include "support/filetreehost.h"
#include "window/fileops/explorernavcontroller.h"
#include "window/tree/filetreecontroller.h"
#include "window/tree/filetreeroles.h"

#include <QHeaderView>
#include <QJsonObject>
#include <QLineEdit>
#include <QtTest>

class TestFileTreeController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;

private slots:
    void initTestCase() { qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8()); }

    void sessionKeys()
    {
        QTemporaryDir dir;
        FileTreeTestHost host(dir.path());
        FileTreeController c(&host, nullptr);
        QJsonObject empty;
        c.writeSession(empty);
        QVERIFY(empty.isEmpty());

        c.readSession(QJsonObject{{"fileViewMode", 7}, {"treeSort", "Size"}});
        QCOMPARE(c.mode(), 2);
        QCOMPARE(c.sortKey(), 0);
        c.readSession(QJsonObject{{"fileViewMode", -3},
                                  {"treeSort", "size"},
                                  {"treeSortDesc", true},
                                  {"fileColors", QJsonObject{{"/a/b.md", "#ff0000"}}}});
        QCOMPARE(c.mode(), 0);
        QCOMPARE(c.sortKey(), 2);
        QVERIFY(c.sortDescending());
        QCOMPARE(c.colorFor("/a/b.md"), QColor("#ff0000"));
        QJsonObject back;
        c.writeSession(back);
        QCOMPARE(back.value("treeSort").toString(), QString("size"));
        QVERIFY(!back.contains("fileViewMode"));
    }

    void headerClicksAndMenu()
    {
        QTemporaryDir dir;
        FileTreeTestHost host(dir.path());
        FileTreeController c(&host, nullptr);
        c.setViewMode(1);
        c.onHeaderClicked(1);
        QCOMPARE(host.proxySort, qMakePair(2, true));
        c.onHeaderClicked(1);
        QCOMPARE(host.proxySort, qMakePair(2, false));
        c.onHeaderClicked(0);
        QCOMPARE(host.proxySort, qMakePair(0, false));
        c.onHeaderClicked(2);
        QCOMPARE(host.proxySort, qMakePair(0, false));
        QVERIFY(host.sort.actions().at(0)->isChecked());
        QVERIFY(host.sort.actions().at(4)->isChecked());
    }

    void listModeColoursAndTarget()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("sub");
        QFile f(dir.filePath("sub/n.md"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        FileTreeTestHost host(dir.path());
        FileTreeController c(&host, nullptr);
        QSignalSpy scan(&host.flat, &FlatFileModel::scanFinished);
        c.setViewMode(2);
        QVERIFY(c.isListShown());
        QVERIFY(host.tree.property("zuFlatRows").toBool());
        QVERIFY(!host.sort.isEnabled());
        QVERIFY(!host.collapse.isEnabled());
        QVERIFY(!host.delegate.statusDotsVisible());
        QVERIFY(scan.wait());
        QCOMPARE(host.flat.rowCount(), 1);
        // A selected file makes its folder the target.
        host.tree.setCurrentIndex(host.flat.index(0, 0));
        QCOMPARE(c.targetFolder(), dir.filePath("sub"));
        QCOMPARE(c.fileInfoAt(host.flat.index(0, 0)).fileName(), QString("n.md"));
        c.onRenameFailed("x");
        QCOMPARE(host.messages.last(), qMakePair(QString("Falha ao renomear"), 4000));
        c.onScanFinished(20000, true);
        QCOMPARE(host.messages.last().second, 12000);

        QTabWidget a;
        QTabWidget b;
        for (QTabWidget *t : {&a, &b}) {
            auto *page = new QWidget;
            page->setProperty("zuTabPath", dir.filePath("sub/n.md"));
            t->addTab(page, "n.md");
            host.panes << t;
        }
        c.setFileColor(QDir::toNativeSeparators(dir.filePath("sub/n.md")), Qt::blue);
        QCOMPARE(host.tabColor(&a, 0), QColor(Qt::blue));
        QCOMPARE(host.tabColor(&b, 0), QColor(Qt::blue));
        c.setFileColor(dir.filePath("sub/n.md"), QColor());
        QVERIFY(!host.tabColor(&b, 0).isValid());
        host.setTabColor(&a, 0, Qt::green);
        c.rebuildTabColors();
        QCOMPARE(c.colorFor(dir.filePath("sub/n.md")), QColor(Qt::green));
        QVERIFY(!c.fileColor(dir.filePath("sub/n.md")).isValid());
    }

    void explorerHistoryAndBreadcrumb()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 60; ++i)
            QDir(dir.path()).mkpath(QString("p%1/q").arg(i));
        FileTreeTestHost host(dir.path());
        ExplorerNavController nav(&host, nullptr);
        nav.pushHistory(dir.path());
        for (int i = 0; i < 60; ++i)
            nav.navigateTo(dir.filePath(QString("p%1").arg(i)));
        QCOMPARE(host.nav.history.size(), 50);
        nav.navigateTo(dir.filePath("p59"));
        QCOMPARE(host.nav.history.size(), 50);
        for (int i = 0; i < 5; ++i)
            nav.back();
        QCOMPARE(host.fs.rootPath(), dir.filePath("p54"));
        QVERIFY(host.forwardBtn.isEnabled());
        nav.navigateTo(dir.filePath("p0/q"));
        QCOMPARE(host.nav.history.last(), dir.filePath("p0/q"));
        QCOMPARE(host.nav.index, host.nav.history.size() - 1);
        QVERIFY(!host.forwardBtn.isEnabled());
        QCOMPARE(host.crumbLabels.last(), QString("q"));
        QCOMPARE(host.crumbPaths.last(), dir.filePath("p0/q"));
        QCOMPARE(host.field.text(), dir.filePath("p0/q"));

        nav.navigateTo(dir.filePath("nao-existe"));
        QCOMPARE(host.fs.rootPath(), dir.filePath("p0/q"));
        QCOMPARE(host.field.text(), dir.filePath("p0/q"));

        host.setTreeRoot("/");
        nav.up();
        QVERIFY(host.fs.rootPath().isEmpty());
        QCOMPARE(host.crumbLabels, QStringList{"Este computador"});
        QVERIFY(!host.upBtn.isEnabled());
        nav.up();
        QVERIFY(host.fs.rootPath().isEmpty());
    }

    void newItemTargetMarksRow()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("sub");
        FileTreeTestHost host(dir.path());
        host.syncState = 3;
        ExplorerNavController nav(&host, nullptr);
        QString target = dir.filePath("sub");
        host.targetFolder = [&] {
            return target;
        };
        nav.refreshNewTarget();
        QCOMPARE(host.delegate.targetFolder(), target);
        QCOMPARE(host.rootModel.rowCount(), 1);
        QCOMPARE(host.rootModel.item(0)->data(FilePathRole).toString(), dir.path());
        QVERIFY(host.rootModel.item(0)->toolTip().startsWith(target));
        QCOMPARE(host.rootModel.item(0)->data(SyncToolTipRole).toString(),
                 QString("Orvelle Sync: sincronizado"));
        target = dir.path();
        nav.refreshNewTarget();
        QVERIFY(host.delegate.targetFolder().isEmpty());
    }

    void delegateRenameEditor()
    {
        FileTreeDelegate delegate;
        QStandardItemModel model;
        auto *item = new QStandardItem("report.final.md");
        item->setData("/x/report.final.md", FilePathRole);
        model.appendRow(item);
        model.appendRow(new QStandardItem(".env"));
        QLineEdit edit;
        delegate.setEditorData(&edit, model.index(0, 0));
        QCOMPARE(edit.selectedText(), QString("report.final"));
        QCOMPARE(edit.objectName(), QString("treeRenameEditor"));
        delegate.setEditorData(&edit, model.index(1, 0));
        QCOMPARE(edit.selectedText(), QString(".env"));

        QStringList asked;
        delegate.setRenameApprover([&](const QString &path, const QString &name) {
            asked << path + "|" + name;
            return false;
        });
        edit.setText("novo.md");
        delegate.setModelData(&edit, &model, model.index(0, 0));
        QCOMPARE(model.index(0, 0).data().toString(), QString("report.final.md"));
        QCOMPARE(asked, QStringList{"/x/report.final.md|novo.md"});
    }
};

QTEST_MAIN(TestFileTreeController)
#include "tst_filetreecontroller.moc"
