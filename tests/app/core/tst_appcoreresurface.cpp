#include "app/config/appconfig.h"
#include "app/core/appcore.h"
#include "app/store/store.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "tasks/activitycenter.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

class RecordingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    QStringList opened;

    void openInTab(const QString &path, bool preview) override
    {
        opened << path;
        MainWindow::openInTab(path, preview);
    }
};

void writeNote(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

QString lastText()
{
    const auto &messages = ActivityCenter::instance()->messages();
    return messages.isEmpty() ? QString() : messages.last().text;
}

QStringList entryTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" [off]"));
    return out;
}

} // namespace

// "Nota aleatória" and "Neste dia" over the notes of the daily-notes folder.
class TestAppCoreResurface : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppCore> m_core;

    QString folder(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    QList<ResurfaceItem> itemsOf(const QString &root)
    {
        QList<ResurfaceItem> got;
        bool done = false;
        m_core->resurfaceItemsAsync(root, [&](const QList<ResurfaceItem> &items) {
            got = items;
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 5000))
            qWarning("no list");
        return got;
    }

private slots:
    void initTestCase()
    {
        qputenv("TZ", "America/Sao_Paulo");
        QVERIFY(useTemporaryProfile(m_dir));
        m_core = std::make_unique<AppCore>();
        m_core->setWindowFactory([](const QString &root, int mode) -> MainWindow * {
            return new RecordingWindow(root, mode);
        });
    }

    void init() { AppConfig::instance().setDailyNotesRoot(QString()); }
    void cleanup() { deleteMainWindows(); }
    void cleanupTestCase() { m_core.reset(); }

    // The list carries titles and dates; a second request within the minute is answered from
    // the cache at once, and requests while a scan runs share it.
    void listIsScannedOncePerMinute()
    {
        const QString root = folder(QStringLiteral("lista"));
        writeNote(root + QStringLiteral("/a.md"),
                  QStringLiteral("---\ncreated: 2019-03-10\n---\n# Título A\n"));
        writeNote(root + QStringLiteral("/sub/b.md"), QStringLiteral("sem título\n"));
        writeNote(root + QStringLiteral("/c.txt"), QStringLiteral("não é nota\n"));

        QList<int> order;
        QList<ResurfaceItem> first;
        m_core->resurfaceItemsAsync(root, [&](const QList<ResurfaceItem> &items) {
            order << 1;
            first = items;
        });
        m_core->resurfaceItemsAsync(root, [&](const QList<ResurfaceItem> &) { order << 2; });
        QVERIFY(order.isEmpty());
        QTRY_COMPARE(order, (QList<int>{1, 2}));
        QCOMPARE(first.size(), 2);
        std::sort(first.begin(), first.end(), [](const ResurfaceItem &x, const ResurfaceItem &y) {
            return x.path < y.path;
        });
        QCOMPARE(first.at(0).path, QStringLiteral("a.md"));
        QCOMPARE(first.at(0).title, QStringLiteral("Título A"));
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(first.at(0).created).date(), QDate(2019, 3, 10));
        QCOMPARE(first.at(1).path, QStringLiteral("sub/b.md"));
        QCOMPARE(first.at(1).title, QStringLiteral("sub/b.md"));

        writeNote(root + QStringLiteral("/novo.md"), QStringLiteral("# Novo\n"));
        bool cached = false;
        m_core->resurfaceItemsAsync(
            root, [&](const QList<ResurfaceItem> &items) { cached = items.size() == 2; });
        QVERIFY(cached);
    }

    // Without a folder the user is told to configure one; an empty folder gets a notice.
    void randomNoteWithoutNotes()
    {
        QString text;
        QTimer::singleShot(0, this, [&text] {
            auto poll = std::make_shared<std::function<void()>>();
            *poll = [&text, poll] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box) {
                    QTimer::singleShot(10, *poll);
                    return;
                }
                text = box->text();
                box->reject();
            };
            (*poll)();
        });
        m_core->resurfaceRandomNote();
        QCOMPARE(text,
                 QStringLiteral("Abra ou configure um espaço com notas para reencontrá-las."));

        AppConfig::instance().setDailyNotesRoot(folder(QStringLiteral("vazia")));
        m_core->resurfaceRandomNote();
        QTRY_COMPARE(lastText(), QStringLiteral("Ainda não há notas .md neste espaço."));
        QVERIFY(m_core->windows().isEmpty());
    }

    // Notes shown lately are avoided; when all were shown, one is still picked. The history
    // keeps one entry per note.
    void randomNoteAvoidsRecentOnes()
    {
        const QString root = folder(QStringLiteral("aleatoria"));
        for (const char *name : {"um.md", "dois.md", "tres.md"})
            writeNote(QDir(root).filePath(QString::fromLatin1(name)), QStringLiteral("# x\n"));
        AppConfig::instance().setDailyNotesRoot(root);
        Store::instance().touchWorkspace(root);
        const QString key = QStringLiteral("noteResurface:") + QDir(root).absolutePath();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QJsonArray history;
        history.append(QJsonObject{{QStringLiteral("path"), QStringLiteral("um.md")},
                                   {QStringLiteral("at"), double(now - 3600000)}});
        history.append(QJsonObject{{QStringLiteral("path"), QStringLiteral("dois.md")},
                                   {QStringLiteral("at"), double(now - 13LL * 86400000)}});
        Store::instance().setValue(
            key, QString::fromUtf8(QJsonDocument(history).toJson(QJsonDocument::Compact)));

        m_core->resurfaceRandomNote();
        QTRY_COMPARE(m_core->windows().size(), 1);
        auto *w = static_cast<RecordingWindow *>(m_core->windows().first());
        QCOMPARE(w->opened.size(), 1);
        QCOMPARE(QFileInfo(w->opened.first()).fileName(), QStringLiteral("tres.md"));

        // Now all three were shown in the last two weeks: a pick still happens.
        m_core->resurfaceRandomNote();
        QTRY_COMPARE(w->opened.size(), 2);
        const QJsonArray stored
            = QJsonDocument::fromJson(Store::instance().value(key).toString().toUtf8()).array();
        QStringList paths;
        for (const QJsonValue &v : stored)
            paths << v.toObject().value(QStringLiteral("path")).toString();
        QCOMPARE(paths.size(), 3);
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 3);
        QCOMPARE(paths.last(), QFileInfo(w->opened.last()).fileName());
    }

    // "Neste dia": nothing without a folder; notes of earlier years on today's day, oldest
    // first, labelled with their year; a note of today is not listed.
    void onThisDay()
    {
        QMenu menu;
        m_core->populateOnThisDayMenu(&menu);
        QCOMPARE(entryTexts(&menu), QStringList{QStringLiteral("Nada neste dia [off]")});

        const QString root = folder(QStringLiteral("neste-dia"));
        AppConfig::instance().setDailyNotesRoot(root);
        const QDate today = QDate::currentDate();
        auto dated = [&](const QString &name, const QString &title, int year) {
            const QDate d(year, today.month(), today.day());
            writeNote(QDir(root).filePath(name),
                      QStringLiteral("---\ncreated: %1\n---\n# %2\n")
                          .arg(d.toString(Qt::ISODate), title));
        };
        dated(QStringLiteral("b.md"), QStringLiteral("Viagem"), 2021);
        dated(QStringLiteral("a.md"), QStringLiteral("Começo"), 2019);
        dated(QStringLiteral("hoje.md"), QStringLiteral("Hoje"), today.year());
        writeNote(QDir(root).filePath(QStringLiteral("outro.md")),
                  QStringLiteral("---\ncreated: 2018-01-01\n---\n# Outro dia\n"));
        if (today.month() == 1 && today.day() == 1)
            QSKIP("the other day is today");

        m_core->populateOnThisDayMenu(&menu);
        QCOMPARE(entryTexts(&menu), QStringList{QStringLiteral("Carregando… [off]")});
        QTRY_COMPARE(
            entryTexts(&menu),
            (QStringList{QStringLiteral("Começo (2019)"), QStringLiteral("Viagem (2021)")}));
        menu.actions().first()->trigger();
        QCOMPARE(m_core->windows().size(), 1);
        auto *w = static_cast<RecordingWindow *>(m_core->windows().first());
        QCOMPARE(QFileInfo(w->opened.last()).fileName(), QStringLiteral("a.md"));

        // A menu that is gone when the list arrives is left alone.
        const QString other = folder(QStringLiteral("neste-dia-2"));
        AppConfig::instance().setDailyNotesRoot(other);
        auto *gone = new QMenu;
        m_core->populateOnThisDayMenu(gone);
        delete gone;
        itemsOf(other);
    }
};

QTEST_MAIN(TestAppCoreResurface)
#include "tst_appcoreresurface.moc"
