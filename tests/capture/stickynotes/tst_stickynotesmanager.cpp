#include "app/store/store.h"
#include "capture/stickynotes/stickynotes.h"
#include "capture/stickynotes/stickynotesmanager.h"
#include "capture/stickynotes/stickynotewidget.h"
#include "support/realwindowprofile.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

const QString kKey = QString::fromLatin1(stickynotes::kSettingKey);

QString stored()
{
    return Store::instance().value(kKey, QString()).toString();
}

stickynotes::Snapshot storedSnapshot()
{
    return stickynotes::parse(stored().toUtf8());
}

void store(const stickynotes::Snapshot &snapshot)
{
    Store::instance().setValue(kKey, QString::fromUtf8(stickynotes::serialize(snapshot)));
}

stickynotes::Note note(const QString &id, const QString &text)
{
    stickynotes::Note n;
    n.id = id;
    n.text = text;
    n.x = 50;
    n.y = 60;
    n.w = 200;
    n.h = 180;
    return n;
}

} // namespace

// The manager of the desktop sticky notes over a real settings store.
class TestStickyNotesManager : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_dir)); }

    void init() { Store::instance().setValue(kKey, QString()); }

    // Stored notes come back in order, hidden when the store says so; a new note first shows
    // them all and saves, then adds itself.
    void loadHiddenThenNew()
    {
        stickynotes::Snapshot s;
        s.visible = false;
        s.notes << note("a", "primeira") << note("b", "- [x] segunda");
        store(s);
        StickyNotesManager manager;
        QSignalSpy visibility(&manager, &StickyNotesManager::visibilityChanged);
        manager.load();
        QCOMPARE(visibility.count(), 1);
        QCOMPARE(visibility.first().at(0).toBool(), false);
        QCOMPARE(manager.widgets().size(), 2);
        QCOMPARE(manager.widgets().at(0)->noteId(), QStringLiteral("a"));
        QCOMPARE(manager.widgets().at(1)->toNote().text, QStringLiteral("- [x] segunda"));
        for (StickyNoteWidget *w : manager.widgets()) {
            QVERIFY(w->isHidden());
            QVERIFY(w->isPlaced());
            QCOMPARE(w->geometry(), QRect(50, 60, 200, 180));
        }
        QVERIFY(!manager.savePending());

        manager.newNote();
        QCOMPARE(visibility.count(), 2);
        QVERIFY(visibility.last().at(0).toBool());
        QCOMPARE(manager.widgets().size(), 3);
        for (StickyNoteWidget *w : manager.widgets())
            QVERIFY(w->isVisible());
        const stickynotes::Snapshot saved = storedSnapshot();
        QVERIFY(saved.visible);
        QCOMPARE(saved.notes.size(), 3);
        QCOMPARE(saved.notes.at(2).color, QStringLiteral("red"));
        QCOMPARE(saved.notes.at(2).text, QString());
    }

    // New notes cycle the palette from red and cascade by 28 pixels, eight steps at most.
    void newNotesCycle()
    {
        StickyNotesManager manager;
        manager.load();
        QRect start(120, 120, 260, 260);
        start.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        QStringList colours;
        QList<int> offsets;
        for (int i = 0; i < 9; ++i) {
            manager.newNote();
            StickyNoteWidget *w = manager.widgets().last();
            colours << w->color();
            offsets << w->x() - start.x();
            QCOMPARE(w->size(), QSize(260, 260));
        }
        QCOMPARE(
            colours,
            QStringList(
                {"red", "orange", "yellow", "green", "blue", "purple", "red", "orange", "yellow"}));
        QCOMPARE(offsets, QList<int>({0, 28, 56, 84, 112, 140, 168, 196, 0}));
        QCOMPARE(manager.widgets().at(1)->y() - start.y(), 28);
        QCOMPARE(storedSnapshot().notes.size(), 9);
    }

    // Edits, moves and resizes save once after the wait; flush writes a pending save at once.
    void delayedSave()
    {
        stickynotes::Snapshot s;
        s.notes << note("a", "texto");
        store(s);
        StickyNotesManager manager;
        manager.load();
        StickyNoteWidget *w = manager.widgets().first();
        w->editor()->insertPlainText(QStringLiteral("novo "));
        QVERIFY(manager.savePending());
        QCOMPARE(storedSnapshot().notes.first().text, QStringLiteral("texto"));
        QTRY_COMPARE_WITH_TIMEOUT(
            storedSnapshot().notes.first().text, QStringLiteral("textonovo "), 3000);
        QVERIFY(!manager.savePending());
        w->move(w->pos() + QPoint(10, 0));
        QTRY_VERIFY(manager.savePending());
        manager.flush();
        QVERIFY(!manager.savePending());
        QCOMPARE(storedSnapshot().notes.first().x, 60);
        // A pending save is also written when the manager ends.
        w->setColor(QStringLiteral("blue"));
        QVERIFY(manager.savePending());
    }

    void saveAtEnd()
    {
        stickynotes::Snapshot s;
        s.notes << note("a", "texto");
        store(s);
        {
            StickyNotesManager manager;
            manager.load();
            manager.widgets().first()->setColor(QStringLiteral("green"));
            QVERIFY(manager.savePending());
        }
        QCOMPARE(storedSnapshot().notes.first().color, QStringLiteral("green"));
    }

    // Showing what is shown neither signals nor saves; hiding does both.
    void visibility()
    {
        StickyNotesManager manager;
        manager.load();
        Store::instance().setValue(kKey, QStringLiteral("sentinela"));
        QSignalSpy spy(&manager, &StickyNotesManager::visibilityChanged);
        manager.setAllVisible(true);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(stored(), QStringLiteral("sentinela"));
        manager.toggleVisible();
        QCOMPARE(spy.count(), 1);
        QVERIFY(!manager.visible());
        QVERIFY(!storedSnapshot().visible);
    }

    // Removing saves at once; an unknown id does nothing; the last note leaves an empty list.
    void removing()
    {
        stickynotes::Snapshot s;
        s.notes << note("a", "um") << note("b", "dois");
        store(s);
        StickyNotesManager manager;
        manager.load();
        Store::instance().setValue(kKey, QStringLiteral("sentinela"));
        manager.removeNote(QStringLiteral("zzz"));
        QCOMPARE(stored(), QStringLiteral("sentinela"));
        QPointer<StickyNoteWidget> gone = manager.widgets().first();
        manager.removeNote(QStringLiteral("a"));
        QCOMPARE(manager.widgets().size(), 1);
        QCOMPARE(storedSnapshot().notes.size(), 1);
        QTRY_VERIFY(!gone);
        emit manager.widgets().first()->deleteRequested(QStringLiteral("b"));
        QVERIFY(manager.widgets().isEmpty());
        QVERIFY(stored().contains(QStringLiteral("\"notes\":[]")));
    }

    // A note's request to go to the daily note carries its id and its stored text.
    void sendToDaily()
    {
        stickynotes::Snapshot s;
        s.notes << note("a", "- [ ] pão\nleite");
        store(s);
        StickyNotesManager manager;
        manager.load();
        QSignalSpy spy(&manager, &StickyNotesManager::sendToDailyRequested);
        emit manager.widgets().first()->sendToDailyRequested(QStringLiteral("a"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().at(0).toString(), QStringLiteral("a"));
        QCOMPARE(spy.first().at(1).toString(), QStringLiteral("- [ ] pão\nleite"));
        emit manager.widgets().first()->sendToDailyRequested(QStringLiteral("outra"));
        QCOMPARE(spy.count(), 1);
    }

    // A note stored off every screen is centred on the primary one when loaded.
    void offScreenNoteIsBroughtBack()
    {
        stickynotes::Snapshot s;
        stickynotes::Note far = note("a", "longe");
        far.x = 5000;
        far.y = 5000;
        s.notes << far;
        store(s);
        StickyNotesManager manager;
        manager.load();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(area.contains(manager.widgets().first()->geometry()));
    }

    void fitRect_data()
    {
        QTest::addColumn<QRect>("desired");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("fallback");
        QTest::addColumn<QRect>("result");
        const QRect one(0, 0, 1920, 1040);
        QTest::newRow("inside") << QRect(100, 100, 260, 260) << QList<QRect>{one} << one
                                << QRect(100, 100, 260, 260);
        QTest::newRow("far away is centred") << QRect(5000, 5000, 260, 260) << QList<QRect>{one}
                                             << one << QRect(959 - 130, 519 - 130, 260, 260);
        QTest::newRow("half off the right edge")
            << QRect(1800, 100, 260, 260) << QList<QRect>{one} << one << QRect(1660, 100, 260, 260);
        QTest::newRow("too wide") << QRect(100, 100, 3000, 260) << QList<QRect>{one} << one
                                  << QRect(0, 100, 1920, 260);
        const QRect left(0, 0, 1000, 800);
        const QRect right(1000, 0, 1000, 800);
        QTest::newRow("larger overlap wins")
            << QRect(900, 100, 260, 260) << QList<QRect>{left, right} << left
            << QRect(1000, 100, 260, 260);
        QTest::newRow("equal overlaps: first listed")
            << QRect(870, 100, 260, 260) << QList<QRect>{left, right} << right
            << QRect(740, 100, 260, 260);
        QTest::newRow("no screen at all")
            << QRect(5, 6, 7, 8) << QList<QRect>{} << QRect() << QRect(5, 6, 7, 8);
        QTest::newRow("gone monitor onto the primary")
            << QRect(2500, 100, 260, 260) << QList<QRect>{left} << left
            << QRect(499 - 130, 399 - 130, 260, 260);
    }

    void fitRect()
    {
        QFETCH(QRect, desired);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, fallback);
        QFETCH(QRect, result);
        QCOMPARE(StickyNotesManager::fitRect(desired, screens, fallback), result);
    }
};

QTEST_MAIN(TestStickyNotesManager)
#include "tst_stickynotesmanager.moc"
