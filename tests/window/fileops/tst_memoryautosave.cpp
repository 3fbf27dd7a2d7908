#include "app/config/appconfig.h"
#include "support/memorytesthost.h"
#include "window/history/localhistory.h"
#include "window/fileops/memorycontroller.h"

#include <QtTest>

#include <QTabWidget>

using Kind = MemoryHost::PageKind;

class TestMemoryAutosave : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString newFile(const QByteArray &content)
    {
        const QString path = m_tmp.filePath(QStringLiteral("a%1.md").arg(++m_counter));
        memorytest::writeFile(path, content);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath("profile").toLocal8Bit());
    }

    void init()
    {
        AppConfig::instance().autosaveEnabled = true;
        AppConfig::instance().tabReleaseEnabled = true;
        AppConfig::instance().tabReleaseMinutes = 15;
    }

    void quietSavesFeedTheHistory()
    {
        const QString path = newFile("on disk\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        LocalHistory &h = LocalHistory::instance();

        page->setText("first edit\n");
        QVERIFY(mc.saveView(page, false));
        QCOMPARE(memorytest::readAll(path), QByteArray("first edit\n"));
        QVERIFY(!page->isModified());
        auto versions = h.versions(path);
        QCOMPARE(versions.size(), 1); // the disk content before the first write
        QCOMPARE(h.snapshotText(versions.first().id), QStringLiteral("on disk\n"));
        QCOMPARE(host.hooks.last(), path + "|0");

        page->setText("second edit\n");
        QVERIFY(mc.saveView(page, false));
        QCOMPARE(h.versions(path).size(), 1); // newest snapshot is younger than ten minutes

        page->setText("explicit\n");
        QVERIFY(mc.saveView(page, true));
        versions = h.versions(path);
        QCOMPARE(versions.size(), 2);
        QCOMPARE(h.snapshotText(versions.first().id), QStringLiteral("explicit\n"));
        QCOMPARE(host.hooks.last(), path + "|1");
        QVERIFY(mc.saveView(page, true)); // nothing to save
        QCOMPARE(host.hooks.size(), 3);
    }

    void autosaveSwitchedOff()
    {
        AppConfig::instance().autosaveEnabled = false;
        const QString path = newFile("x\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        TestTextPage *other = host.open(newFile("y\n"));
        mc.onTabActivated(page);
        page->setText("edited\n");
        QVERIFY(mc.saveView(page, false));
        mc.onCurrentTabChanged(other); // leaving the tab does not save it
        QCOMPARE(memorytest::readAll(path), QByteArray("x\n"));

        // a modified tab is therefore never released
        QDateTime now(QDate(2025, 1, 1), QTime(10, 0));
        mc.setClock([&] { return now; });
        host.panes.first()->setCurrentWidget(other);
        mc.releaseIdleTabs();
        now = now.addSecs(3600);
        mc.releaseIdleTabs();
        QCOMPARE(host.panes.first()->widget(0), page);

        QVERIFY(mc.saveView(page, true)); // "Salvar tudo" still saves
        QCOMPARE(memorytest::readAll(path), QByteArray("edited\n"));
    }

    void failedQuietSaveKeepsTheTabModified()
    {
        const QString path = newFile("x\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        page->setText("unsaved\n");
        // a folder where the file was: the write fails
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        QVERIFY(!mc.saveView(page, false));
        QVERIFY(page->isModified());
        QVERIFY(host.hooks.isEmpty());
    }

    void deletedFileIsNotSaved()
    {
        const QString path = newFile("x\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path);
        page->setText("edited\n");
        QVERIFY(QFile::remove(path));
        QVERIFY(mc.saveView(page, false));
        QVERIFY(!QFileInfo::exists(path));
    }

    void largeFileChangedOutsideIsNotAutosaved()
    {
        const QString path = newFile("big\n");
        TestHost host;
        MemoryController mc(&host);
        TestTextPage *page = host.open(path, Kind::LargeFile);
        mc.trackView(page);
        page->setText("mine\n");
        QVERIFY(memorytest::shell("printf 'changed by another\\n' > " + memorytest::quote(path)));
        QVERIFY(mc.saveView(page, false));
        QCOMPARE(memorytest::readAll(path), QByteArray("changed by another\n"));
        QVERIFY(
            host.statuses.last().contains(QString::fromUtf8("o auto-salvar não gravou por cima")));
        QVERIFY(page->isModified());
    }

    void idleTabsAreReleased()
    {
        TestHost host;
        MemoryController mc(&host);
        QTabWidget *tabs = host.panes.first();
        TestTextPage *current = host.open(newFile("c\n"));
        TestTextPage *modified = host.open(newFile("m\n"));
        TestTextPage *pinned = host.open(newFile("p\n"));
        TestTextPage *kept = host.open(newFile("k\n"));
        TestTextPage *plain = host.open(newFile("plain text\n"));
        TestTextPage *graph = host.open(newFile("g\n"));
        graph->documentPath = "orvelle://graph";
        const QString gonePath = newFile("d\n");
        TestTextPage *deleted = host.open(gonePath);
        QVERIFY(QFile::remove(gonePath));
        AppConfig::instance().autosaveEnabled = false; // keeps the modified tab modified
        modified->setText("unsaved\n");
        host.pinned.insert(pinned);
        kept->keepLoaded = true;
        QTextCursor c = plain->editor->textCursor();
        c.setPosition(3);
        plain->editor->setTextCursor(c);
        tabs->setCurrentWidget(current);
        mc.onTabActivated(current);

        QDateTime now(QDate(2025, 1, 1), QTime(10, 0));
        mc.setClock([&] { return now; });
        mc.releaseIdleTabs(); // first sight: left from now on
        now = QDateTime(QDate(2025, 1, 1), QTime(10, 14, 59));
        mc.releaseIdleTabs();
        QCOMPARE(tabs->widget(4), plain);
        now = QDateTime(QDate(2025, 1, 1), QTime(10, 15));
        mc.releaseIdleTabs();

        auto *released = qobject_cast<TestPlaceholder *>(tabs->widget(4));
        QVERIFY(released);
        QCOMPARE(released->key, plain->path);
        QCOMPARE(released->state.value("cursor").toInt(), 3);
        QVERIFY(qobject_cast<TestPlaceholder *>(tabs->widget(5)));
        QCOMPARE(tabs->widget(0), current);
        QCOMPARE(tabs->widget(1), modified);
        QCOMPARE(tabs->widget(2), pinned);
        QCOMPARE(tabs->widget(3), kept);
        QCOMPARE(tabs->widget(6), deleted);
        QCOMPARE(tabs->currentWidget(), current);
        QCOMPARE(tabs->count(), 7);
    }

    void showingATabClearsItsIdleTime()
    {
        TestHost host;
        MemoryController mc(&host);
        QTabWidget *tabs = host.panes.first();
        TestTextPage *a = host.open(newFile("a\n"));
        TestTextPage *b = host.open(newFile("b\n"));
        QDateTime now(QDate(2025, 1, 1), QTime(10, 0));
        mc.setClock([&] { return now; });
        tabs->setCurrentWidget(a);
        mc.onTabActivated(a);
        tabs->setCurrentWidget(b);
        mc.onCurrentTabChanged(b); // a is left at 10:00
        mc.onTabActivated(b);
        now = now.addSecs(10 * 60);
        tabs->setCurrentWidget(a);
        mc.onCurrentTabChanged(a);
        mc.onTabActivated(a); // shown again at 10:10, b left
        tabs->setCurrentWidget(b);
        mc.onCurrentTabChanged(b);
        mc.onTabActivated(b); // a left again at 10:10
        now = now.addSecs(10 * 60);
        mc.releaseIdleTabs();
        QCOMPARE(tabs->widget(0), a);
        now = now.addSecs(5 * 60);
        mc.releaseIdleTabs();
        QVERIFY(qobject_cast<TestPlaceholder *>(tabs->widget(0)));
    }
};

QTEST_MAIN(TestMemoryAutosave)
#include "tst_memoryautosave.moc"
