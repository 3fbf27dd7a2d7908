#include "support/fixturefiles.h"
#include "window/fileops/tools/renameoccurrencesdialog.h"
#include "workspace/search/ripgrepsearch.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

QPushButton *applyButton(QDialog &d)
{
    for (QPushButton *b : d.findChildren<QPushButton *>()) {
        if (b->text() == "Aplicar")
            return b;
    }
    return nullptr;
}

} // namespace

// Runs the real ripgrep over files made in a temporary folder.
class TestRenameOccurrencesDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (RipgrepSearch::program().isEmpty())
            QSKIP("ripgrep is not installed");
    }

    void renamesWholeWordsKeepingEachFilesForm()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::write(dir.filePath("a.txt"),
                               "foo foo\r\nfoobar foo_bar\r\nfoo.bar foo(x)\r\n"));
        QVERIFY(fixture::write(dir.filePath("b.txt"),
                               "\xEF\xBB\xBF"
                               "usa foo\n"));
        QVERIFY(fixture::write(dir.filePath("c.txt"), "caf\xE9 foo\n")); // windows-1252
        RenameOccurrencesDialog d("foo", dir.path());
        QSignalSpy done(&d, &RenameOccurrencesDialog::searchFinished);
        QVERIFY(done.wait(10000));
        QCOMPARE(d.statusText(), QString("4 ocorrência(s) em 3 arquivo(s)"));
        QVERIFY(!applyButton(d)->isEnabled());
        d.setNewName("  ");
        QVERIFY(!applyButton(d)->isEnabled());
        d.setNewName("baz");
        QVERIFY(applyButton(d)->isEnabled());
        applyButton(d)->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.renamedCount(), 6);
        QCOMPARE(d.filesChanged(), 3);
        QCOMPARE(fixture::read(dir.filePath("a.txt")),
                 QByteArray("baz baz\r\nfoobar foo_bar\r\nbaz.bar baz(x)\r\n"));
        QCOMPARE(fixture::read(dir.filePath("b.txt")),
                 QByteArray("\xEF\xBB\xBF"
                            "usa baz\n"));
        QCOMPARE(fixture::read(dir.filePath("c.txt")), QByteArray("caf\xE9 baz\n"));
    }

    void uncheckedLinesAndUnsavedTabsAreLeftAlone()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::write(dir.filePath("a.txt"), "nome\nnome\n"));
        QVERIFY(fixture::write(dir.filePath("b.txt"), "nome\n"));
        RenameOccurrencesDialog d("nome", dir.path());
        QStringList reloaded;
        d.hasUnsavedChanges = [&](const QString &path) {
            return path.endsWith("b.txt");
        };
        d.fileRewritten = [&](const QString &path) {
            reloaded << path;
        };
        QSignalSpy done(&d, &RenameOccurrencesDialog::searchFinished);
        QVERIFY(done.wait(10000));
        auto *tree = d.findChild<QTreeWidget *>();
        QCOMPARE(tree->topLevelItemCount(), 3);
        tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        d.setNewName("titulo");
        d.show();
        applyButton(d)->click();
        QCOMPARE(fixture::read(dir.filePath("a.txt")), QByteArray("titulo\nnome\n"));
        QCOMPARE(fixture::read(dir.filePath("b.txt")), QByteArray("nome\n"));
        QCOMPARE(reloaded, QStringList{dir.filePath("a.txt")});
        QVERIFY(d.skippedUnsaved().contains(dir.filePath("b.txt")));
        // The dialog stays open so the list can be read.
        QVERIFY(d.isVisible());
        QVERIFY(d.statusText().contains("alterações não salvas"));
    }

    void aNameTheEncodingCannotHoldLeavesTheFile()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::write(dir.filePath("c.txt"), "caf\xE9 foo\n"));
        RenameOccurrencesDialog d("foo", dir.path());
        QSignalSpy done(&d, &RenameOccurrencesDialog::searchFinished);
        QVERIFY(done.wait(10000));
        d.setNewName(QString::fromUtf8("名前"));
        d.show();
        applyButton(d)->click();
        QCOMPARE(fixture::read(dir.filePath("c.txt")), QByteArray("caf\xE9 foo\n"));
        QVERIFY(d.statusText().contains("não puderam ser gravados"));
    }
};

QTEST_MAIN(TestRenameOccurrencesDialog)
#include "tst_renameoccurrencesdialog.moc"
