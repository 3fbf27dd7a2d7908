#include "support/memorytesthost.h"
#include "window/history/localhistory.h"
#include "window/fileops/memorycontroller.h"

#include <QtTest>

#include <QPushButton>

#include "git/diskconflictbar.h"

using memorytest::quote;
using memorytest::shell;
using Kind = MemoryHost::PageKind;
using Check = MemoryController::DiskCheck;

class TestMemoryController : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString newFile(const QByteArray &content, const QString &sub = QString())
    {
        QString dir = m_tmp.path();
        if (!sub.isEmpty()) {
            dir += '/' + sub;
            QDir().mkpath(dir);
        }
        const QString path = QStringLiteral("%1/f%2.md").arg(dir).arg(++m_counter);
        memorytest::writeFile(path, content);
        return path;
    }
    static QByteArray lines(int count, int changedLine = -1, const QByteArray &change = {})
    {
        QByteArray out;
        for (int i = 1; i <= count; ++i)
            out += (i == changedLine ? change : "l" + QByteArray::number(i)) + '\n';
        return out;
    }
    static DiskConflictBar *barOf(QWidget *page) { return page->findChild<DiskConflictBar *>(); }
    static void click(DiskConflictBar *bar, const char *name)
    {
        bar->findChild<QPushButton *>(name)->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath("profile").toLocal8Bit());
    }

    void uneditedTabReloads()
    {
        const QString path = newFile("one\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        mc.watch(path);
        page->editor->moveCursor(QTextCursor::End);
        QVERIFY(shell("printf 'two\\n' >> " + quote(path)));
        QTRY_COMPARE(page->text(), QStringLiteral("one\ntwo\n"));
        QVERIFY(!page->isModified());
        QCOMPARE(page->editor->textCursor().position(), 4); // the caret stays
        QTRY_VERIFY(host.statuses.contains(
            QString::fromUtf8("\"%1\" mudou fora do Orvelle e foi recarregado")
                .arg(path.section('/', -1))));
        QCOMPARE(host.reloaded, QStringList{path});
    }

    void replacedByRenameKeepsBeingWatched()
    {
        const QString path = newFile("first\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        mc.watch(path);
        QVERIFY(
            shell(QStringLiteral("printf 'second\\n' > %1.tmp && mv %1.tmp %1").arg(quote(path))));
        QTRY_COMPARE(page->text(), QStringLiteral("second\n"));
        // the watch follows the new file
        QVERIFY(shell("printf 'third\\n' > " + quote(path)));
        QTRY_COMPARE(page->text(), QStringLiteral("third\n"));
    }

    void otherLinesAreMerged()
    {
        const QString path = newFile(lines(12));
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        mc.watch(path);
        page->setText(QString::fromLatin1(lines(12, 2, "mine")));
        QVERIFY(shell("printf '" + QString::fromLatin1(lines(12, 10, "theirs")).replace("\n", "\\n")
                      + "' > " + quote(path)));
        QTRY_COMPARE(page->text(),
                     QString::fromLatin1(lines(12, 2, "mine").replace("l10\n", "theirs\n")));
        QVERIFY(page->isModified());
        QVERIFY(
            host.statuses.last().contains(QString::fromUtf8("mesclado com as suas alterações")));
        QVERIFY(!barOf(page));
        // one undo takes the merge back
        page->editor->undo();
        QCOMPARE(page->text(), QString::fromLatin1(lines(12, 2, "mine")));
        page->editor->redo();
        // the next save writes the merged text without a conflict
        QCOMPARE(mc.checkBeforeSave(path), Check::Proceed);
        QVERIFY(mc.saveView(page, true));
        QCOMPARE(memorytest::readAll(path), lines(12, 2, "mine").replace("l10\n", "theirs\n"));
    }

    void sameLinesConflict()
    {
        const QString path = newFile(lines(5));
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        mc.watch(path);
        page->setText(QString::fromLatin1(lines(5, 3, "mine")));
        QVERIFY(shell("printf 'l1\\nl2\\ntheirs\\nl4\\nl5\\n' > " + quote(path)));
        QTRY_VERIFY(barOf(page) && barOf(page)->isVisibleTo(page));
        QVERIFY(mc.hasConflictBar(path));
        QCOMPARE(page->layout()->indexOf(barOf(page)), 1); // right below the editor

        // saving through the window is refused, autosave skips the file
        QVERIFY(!mc.checkFileBeforeWrite(path));
        QVERIFY(host.statuses.last().startsWith(QString::fromUtf8("Não gravado:")));
        QVERIFY(mc.saveView(page, false));
        QCOMPARE(memorytest::readAll(path), lines(5, 3, "theirs"));
        // a repeated check reuses the bar
        QCOMPARE(mc.checkBeforeSave(path), Check::Conflict);
        QCOMPARE(page->findChildren<DiskConflictBar *>().size(), 1);

        click(barOf(page), "diskConflictCompare");
        QCOMPARE(host.diffs.last(),
                 QStringLiteral("%1 (sua versão)|%1 (no disco)").arg(path.section('/', -1)));

        click(barOf(page), "diskConflictTakeDisk");
        QCOMPARE(page->text(), QString::fromLatin1(lines(5, 3, "theirs")));
        QVERIFY(!mc.hasConflictBar(path));
        LocalHistory &h = LocalHistory::instance();
        QCOMPARE(h.snapshotText(h.latestSnapshot(path).id),
                 QString::fromLatin1(lines(5, 3, "mine")));
        QVERIFY(host.statuses.last().contains(
            QString::fromUtf8("o seu texto ficou no histórico local")));
    }

    void keepMineWritesOverAndKeepsDisk()
    {
        const QString path = newFile("base\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        page->setText("mine\n");
        QVERIFY(memorytest::writeFile(path, "disk\n"));
        QCOMPARE(mc.checkBeforeSave(path), Check::Conflict);
        click(barOf(page), "diskConflictKeepMine");
        QCOMPARE(memorytest::readAll(path), QByteArray("mine\n"));
        QVERIFY(!mc.hasConflictBar(path));
        const auto versions = LocalHistory::instance().versions(path);
        QCOMPARE(LocalHistory::instance().snapshotText(versions.first().id),
                 QStringLiteral("disk\n"));
        QCOMPARE(host.hooks.last(), path + "|1");
        QVERIFY(host.statuses.last().contains(
            QString::fromUtf8("a do disco ficou no histórico local")));
    }

    void keepMineAsksWhenDiskCannotBeKept()
    {
        const QString path = newFile("base\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        page->setText("mine\n");
        QVERIFY(shell("head -c 2000000 /dev/zero | tr '\\0' x > " + quote(path)));
        QCOMPARE(mc.checkBeforeSave(path), Check::Conflict);
        memorytest::BoxAnswerer answer("Cancel");
        mc.keepMyVersion(path);
        QCOMPARE(answer.boxes, 1);
        QVERIFY(
            answer.texts.first().contains(QString::fromUtf8("não pôde ir para o histórico local")));
        QCOMPARE(QFileInfo(path).size(), 2000000);
        QCOMPARE(host.statuses.last(),
                 QString::fromUtf8("Nada foi gravado; o arquivo do disco continua como está"));
        QVERIFY(mc.hasConflictBar(path));
    }

    void sameTextOnDiskIsQuiet()
    {
        const QString path = newFile("old\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        page->setText("new\n");
        QVERIFY(memorytest::writeFile(path, "new\n"));
        QCOMPARE(mc.checkBeforeSave(path), Check::Proceed);
        QCOMPARE(page->diskText, QStringLiteral("new\n"));
        QVERIFY(!barOf(page));
        QVERIFY(host.statuses.isEmpty());
    }

    void deleteAndRewriteIsAChange()
    {
        const QString path = newFile("v1\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        mc.watch(path);
        memorytest::BoxAnswerer answer(QString::fromUtf8("Manter no editor"));
        QVERIFY(shell("rm " + quote(path) + " && printf 'v2\\n' > " + quote(path)));
        QTRY_COMPARE(page->text(), QStringLiteral("v2\n"));
        QTest::qWait(1200);
        QCOMPARE(answer.boxes, 0);
    }

    void deletedFileKeptInEditor()
    {
        const QString path = newFile("text\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        mc.watch(path);
        memorytest::BoxAnswerer answer(QString::fromUtf8("Manter no editor"));
        QVERIFY(shell("rm " + quote(path)));
        QTRY_COMPARE(answer.boxes, 1);
        QVERIFY(page->isModified());
        QCOMPARE(host.statuses.last(),
                 QString::fromUtf8("Mantido no editor (não salvo): %1").arg(path.section('/', -1)));
        QTest::qWait(1000);
        QCOMPARE(answer.boxes, 1);
    }

    void deletedFileSavedBack()
    {
        const QString path = newFile("keep me\n");
        TestHost host;
        MemoryController mc(&host);
        host.open(path);
        mc.watch(path);
        memorytest::BoxAnswerer answer("Salvar de volta");
        QVERIFY(shell("rm " + quote(path)));
        QTRY_COMPARE(answer.boxes, 1);
        QCOMPARE(memorytest::readAll(path), QByteArray("keep me\n"));
        QCOMPARE(host.statuses.last(),
                 QStringLiteral("Salvo de volta: %1").arg(path.section('/', -1)));
        QCOMPARE(host.hooks.last(), path + "|1");
    }

    void failedSaveBackStaysModified()
    {
        const QString path = newFile("only copy\n", "gone");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        mc.watch(path);
        QVERIFY(!page->isModified());
        memorytest::BoxAnswerer answer("Salvar de volta");
        QVERIFY(shell("rm -r " + quote(m_tmp.filePath("gone"))));
        QTRY_COMPARE(answer.boxes, 1);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(page->isModified()); // closing the tab still asks
        QVERIFY(
            host.statuses.last().startsWith("Falha ao salvar de volta: " + path.section('/', -1)));
        QVERIFY(host.hooks.isEmpty());
    }

    void discardClosesTheTab()
    {
        const QString path = newFile("bye\n");
        TestHost host;
        MemoryController mc(&host);
        host.open(path);
        mc.watch(path);
        memorytest::BoxAnswerer answer("Fechar aba e descartar");
        QVERIFY(shell("rm " + quote(path)));
        QTRY_COMPARE(host.closed, QStringList{path});
        QCOMPARE(host.panes.first()->count(), 0);
    }

    void monitoringAndBusyTabs()
    {
        const QString path = newFile("a\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *code = host.open(path, Kind::Code);
        code->monitoring = true;
        code->setText("b\n");
        QVERIFY(memorytest::writeFile(path, "c\n"));
        QCOMPARE(mc.checkBeforeSave(path), Check::Proceed);
        QVERIFY(!barOf(code));

        const QString note = newFile("n1\n");
        TestTextPage *page = host.open(note, Kind::Note);
        page->blockEditing = true;
        mc.watch(note);
        QVERIFY(shell("printf 'n2\\n' > " + quote(note)));
        QTest::qWait(1500);
        QCOMPARE(page->text(), QStringLiteral("n1\n")); // retried while the block edit runs
        page->blockEditing = false;
        QTRY_COMPARE(page->text(), QStringLiteral("n2\n"));
    }

    void encryptedNoteTextStaysOutOfHistory()
    {
        const QString path = m_tmp.filePath("secret.zue");
        QVERIFY(memorytest::writeFile(path, "base\n"));
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path, Kind::Note);
        page->setText("clear secret\n");
        QVERIFY(memorytest::writeFile(path, "other\n"));
        QCOMPARE(mc.checkBeforeSave(path), Check::Conflict);
        click(barOf(page), "diskConflictTakeDisk");
        QCOMPARE(LocalHistory::instance().versions(path).size(), 0);
        QVERIFY(!host.statuses.last().contains(QString::fromUtf8("ficou no histórico local")));
        QVERIFY(!mc.snapshotBeforeSave(path));
    }

    void forgetAndUnwatch()
    {
        const QString a = newFile("a\n", "dir");
        const QString b = newFile("b\n", "dir");
        TestHost host;
        MemoryController mc(&host);
        host.open(a);
        host.open(b);
        mc.watch(a);
        mc.watch(b);
        QStringList moved = mc.unwatchFolder(m_tmp.filePath("dir"));
        moved.sort();
        QCOMPARE(moved, (QStringList{a, b}));
        QVERIFY(mc.unwatchFolder(m_tmp.filePath("dir")).isEmpty());
        QCOMPARE(mc.findOpenTab(m_tmp.path() + "/dir/../dir/" + a.section('/', -1)),
                 host.panes.first()->widget(0));
    }
};

QTEST_MAIN(TestMemoryController)
#include "tst_memorycontroller.moc"
