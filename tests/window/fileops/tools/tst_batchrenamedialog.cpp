#include "window/fileops/tools/batchrenamedialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

QLineEdit *field(QDialog &d, const QString &placeholder)
{
    for (QLineEdit *e : d.findChildren<QLineEdit *>()) {
        if (e->placeholderText() == placeholder)
            return e;
    }
    return nullptr;
}

QString summary(QDialog &d)
{
    return d.findChild<QLabel *>("batchRenameSummary")->text();
}

QPushButton *renameButton(QDialog &d)
{
    for (QPushButton *b : d.findChildren<QPushButton *>()) {
        if (b->text() == "Renomear")
            return b;
    }
    return nullptr;
}

QStringList newNames(const BatchRenameDialog &d)
{
    QStringList out;
    for (const auto &row : d.plan())
        out << row.newName;
    out.sort();
    return out;
}

} // namespace

class TestBatchRenameDialog : public QObject
{
    Q_OBJECT

private slots:
    void filterFields_data()
    {
        QTest::addColumn<QString>("extensions");
        QTest::addColumn<QString>("wildcard");
        QTest::addColumn<QString>("regex");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << ""
                              << ""
                              << "" << 6;
        QTest::newRow("extension list") << "md, .TXT;csv"
                                        << ""
                                        << "" << 3;
        QTest::newRow("dots only") << "."
                                   << ""
                                   << "" << 1;
        QTest::newRow("tar.gz") << "tar.gz"
                                << ""
                                << "" << 0;
        QTest::newRow("wildcard ignores case") << ""
                                               << "foto_*.png"
                                               << "" << 1;
        QTest::newRow("regex keeps case") << ""
                                          << ""
                                          << "^IMG" << 1;
        QTest::newRow("invalid regex") << ""
                                       << ""
                                       << "[" << 0;
    }
    void filterFields()
    {
        QFETCH(QString, extensions);
        QFETCH(QString, wildcard);
        QFETCH(QString, regex);
        QFETCH(int, count);
        QTemporaryDir dir;
        for (const char *n : {"a.md", "b.txt", "c.csv", "FOTO_1.PNG", "IMG_1.jpg", "LEIAME"})
            touch(dir.filePath(n));
        BatchRenameDialog d(dir.path());
        field(d, "ex.: md, txt (vazio = todas)")->setText(extensions);
        field(d, "ex.: foto_*.png")->setText(wildcard);
        field(d, "regex no nome")->setText(regex);
        QCOMPARE(d.plan().size(), count);
        QVERIFY(summary(d).startsWith(QString("%1 arquivo(s)").arg(count)));
        QVERIFY(!renameButton(d)->isEnabled());
    }

    void numberingRestartsInEachFolderAndApplies()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("sub");
        touch(dir.filePath("a.txt"));
        touch(dir.filePath("sub/b.txt"));
        BatchRenameDialog d(dir.path());
        d.findChildren<QCheckBox *>().first()->setChecked(true); // Incluir subpastas
        d.addRule(batchrename::Number);
        QCOMPARE(newNames(d), (QStringList{"a01.txt", "b01.txt"}));
        QSignalSpy applied(&d, &BatchRenameDialog::renamesApplied);
        renameButton(d)->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(applied.count(), 1);
        QVERIFY(QFile::exists(dir.filePath("a01.txt")));
        QVERIFY(QFile::exists(dir.filePath("sub/b01.txt")));
        QCOMPARE(d.appliedRenames().size(), 2);
    }

    void collisionsBlockTheRename()
    {
        QTemporaryDir dir;
        touch(dir.filePath("a.md"));
        touch(dir.filePath("b.txt"));
        QDir(dir.path()).mkdir("B.md");
        BatchRenameDialog d(dir.path());
        field(d, "ex.: md, txt (vazio = todas)")->setText("md");
        d.addRule(batchrename::Replace);
        d.findChild<QLineEdit *>("batchRenameFind")->setText("a");
        d.findChild<QLineEdit *>("batchRenameReplace")->setText("b");
        QCOMPARE(d.plan().first().status, batchrename::Conflict);
        QVERIFY(summary(d).contains("1 colisão(ões)"));
        QVERIFY(!renameButton(d)->isEnabled());
        QCOMPARE(d.findChild<QListWidget *>()->item(0)->text(),
                 QString("Substituir \"a\" → \"b\""));
    }

    void selectionLimitsCandidatesButCountsTheFolder()
    {
        QTemporaryDir dir;
        touch(dir.filePath("x.md"));
        touch(dir.filePath("y.md"));
        BatchRenameDialog d(dir.path());
        d.setSelection({dir.filePath("x.md")});
        QCOMPARE(d.windowTitle(), QString("Renomear em lote — 1 item(ns) selecionado(s)"));
        QVERIFY(!d.findChildren<QCheckBox *>().first()->isEnabled());
        QCOMPARE(d.plan().size(), 1);
        d.addRule(batchrename::PrefixSuffix);
        d.addRule(batchrename::Case);
        QCOMPARE(d.plan().first().newName, QString("x.md"));
    }

    void failedApplyRenamesNothing()
    {
        QTemporaryDir dir;
        touch(dir.filePath("a.txt"));
        touch(dir.filePath("b.txt"));
        BatchRenameDialog d(dir.path());
        d.addRule(batchrename::Number);
        QVERIFY(renameButton(d)->isEnabled());
        QString warning;
        QTimer::singleShot(0, [&warning] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->accept();
            }
        });
        // The plan still names a.txt, but it is gone by the time of the apply.
        QFile::remove(dir.filePath("a.txt"));
        renameButton(d)->click();
        QVERIFY(warning.contains("Nenhum arquivo foi renomeado"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"b.txt"});
        QVERIFY(d.result() != QDialog::Accepted);
        // The dialog looked again: only b.txt is left to rename.
        QCOMPARE(d.plan().size(), 1);
    }
};

QTEST_MAIN(TestBatchRenameDialog)
#include "tst_batchrenamedialog.moc"
