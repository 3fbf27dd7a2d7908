#include "academic/dailynotes/dailynote.h"
#include "app/config/appconfig.h"
#include "app/core/appcore.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"

#include <QFileSystemWatcher>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The Inbox of a workspace taken into its daily note, and the watch of the Inbox folders.
class TestAppCoreInbox : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppCore> m_core;
    int m_serial = 0;

    QString workspace()
    {
        const QString root = m_dir.filePath(QStringLiteral("ws%1").arg(++m_serial));
        QDir().mkpath(root + QStringLiteral("/Inbox"));
        return root;
    }
    QString todaysNote(const QString &root)
    {
        return readAll(dailynote::notePath(root, QDate::currentDate(), QString()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_dir));
        AppConfig::instance().setDailyNotesRoot(QString());
        AppConfig::instance().audioNotesRoot = QString();
        m_core = std::make_unique<AppCore>();
    }
    void cleanup() { deleteMainWindows(); }
    void cleanupTestCase() { m_core.reset(); }

    // A short text becomes an entry and goes to "processados"; the same name later gets a
    // free one there.
    void shortTextBecomesAnEntry()
    {
        const QString root = workspace();
        writeFile(root + QStringLiteral("/Inbox/nota.txt"), "Comprar pão\n");
        m_core->processInbox(root, {});
        QVERIFY(QRegularExpression(QStringLiteral("\\n- \\d\\d:\\d\\d — Comprar pão\\n$"))
                    .match(todaysNote(root))
                    .hasMatch());
        QCOMPARE(namesIn(root + QStringLiteral("/Inbox/processados")),
                 QStringList{QStringLiteral("nota.txt")});
        QCOMPARE(namesIn(root + QStringLiteral("/Inbox")), QStringList());

        writeFile(root + QStringLiteral("/Inbox/nota.txt"), "Outra\n");
        m_core->processInbox(root, {});
        QCOMPARE(namesIn(root + QStringLiteral("/Inbox/processados")),
                 (QStringList{QStringLiteral("nota (2).txt"), QStringLiteral("nota.txt")}));
        QVERIFY(todaysNote(root).endsWith(QStringLiteral(" — Outra\n")));
    }

    // Long, many-lined, oversized or binary texts are linked by the name they had.
    void longTextsAreLinked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("entry");
        QTest::newRow("300 characters")
            << "longa.md" << QByteArray(300, 'a') << "[longa.md](Inbox/processados/longa.md)";
        QTest::newRow("four lines") << "[rascunho] lista.txt" << QByteArray("a\nb\nc\nd\n")
                                    << "[\\[rascunho\\] lista.txt](<Inbox/processados/[rascunho] "
                                       "lista.txt>)";
        QTest::newRow("over 4096 bytes")
            << "grande.txt" << QByteArray(5000, 'x').replace(100, 1, "\n")
            << "[grande.txt](Inbox/processados/grande.txt)";
        QTest::newRow("NUL byte") << "bin.txt" << QByteArray("ab\0cd", 5)
                                  << "[bin.txt](Inbox/processados/bin.txt)";
    }
    void longTextsAreLinked()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, entry);
        const QString root = workspace();
        writeFile(root + QStringLiteral("/Inbox/") + name, bytes);
        m_core->processInbox(root, {});
        QVERIFY2(todaysNote(root).endsWith(QStringLiteral(" — ") + entry + QLatin1Char('\n')),
                 qPrintable(todaysNote(root)));
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/Inbox/processados/") + name));
    }

    // Images go to the attachments folder; audio to the recordings folder; other files are
    // filed away without an entry; unfinished and hidden files and subfolders stay.
    void kindsAndLeftovers()
    {
        const QString root = workspace();
        const QString recordings = m_dir.filePath(QStringLiteral("gravacoes"));
        QDir().mkpath(recordings);
        AppConfig::instance().audioNotesRoot = recordings;
        writeFile(root + QStringLiteral("/Inbox/foto.jpg"), "jpg");
        writeFile(root + QStringLiteral("/Inbox/relatório final.png"), "png");
        writeFile(root + QStringLiteral("/Inbox/memo.m4a"), "m4a");
        writeFile(root + QStringLiteral("/Inbox/dados.zip"), "zip");
        writeFile(root + QStringLiteral("/Inbox/download.crdownload"), "x");
        writeFile(root + QStringLiteral("/Inbox/~lock.md"), "x");
        writeFile(root + QStringLiteral("/Inbox/.hidden.txt"), "x");
        writeFile(root + QStringLiteral("/Inbox/pasta/dentro.txt"), "x");
        m_core->processInbox(root, {});
        AppConfig::instance().audioNotesRoot = QString();

        const QString note = todaysNote(root);
        QVERIFY(note.contains(QStringLiteral(" — ![](Anexos/foto.jpg)\n")));
        QVERIFY(note.contains(QStringLiteral(" — ![](<Anexos/relatório final.png>)\n")));
        QVERIFY(!note.contains(QStringLiteral("dados")));
        QVERIFY(!note.contains(QStringLiteral("memo")));
        QCOMPARE(namesIn(root + QStringLiteral("/Anexos")),
                 (QStringList{QStringLiteral("foto.jpg"), QStringLiteral("relatório final.png")}));
        QCOMPARE(namesIn(recordings), QStringList{QStringLiteral("memo.m4a")});
        QCOMPARE(namesIn(root + QStringLiteral("/Inbox/processados")),
                 QStringList{QStringLiteral("dados.zip")});
        QCOMPARE(
            QDir(root + QStringLiteral("/Inbox")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral(".hidden.txt"),
                         QStringLiteral("download.crdownload"),
                         QStringLiteral("~lock.md")}));
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/Inbox/pasta/dentro.txt")));
    }

    // A list limits the run to the files it names; nothing pending creates no folder.
    void onlyListedFiles()
    {
        const QString root = workspace();
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            writeFile(root + QStringLiteral("/Inbox/") + QLatin1String(name), name);
        m_core->processInbox(root, {root + QStringLiteral("/Inbox/b.txt")});
        QCOMPARE(namesIn(root + QStringLiteral("/Inbox")),
                 (QStringList{QStringLiteral("a.txt"), QStringLiteral("c.txt")}));
        QCOMPARE(namesIn(root + QStringLiteral("/Inbox/processados")),
                 QStringList{QStringLiteral("b.txt")});

        const QString empty = workspace();
        m_core->processInbox(empty, {});
        m_core->processInbox(QString(), {});
        QVERIFY(!QFileInfo::exists(empty + QStringLiteral("/Inbox/processados")));
    }

    // A file that cannot leave the Inbox stays there for the next run, and nothing is written.
    void unmovableFileStays()
    {
        const QString root = workspace();
        writeFile(root + QStringLiteral("/Inbox/nota.txt"), "fica\n");
        // A folder where the processed folder should be makes every move fail.
        writeFile(root + QStringLiteral("/Inbox/processados"), "não é pasta");
        m_core->processInbox(root, {});
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/Inbox/nota.txt")));
        QVERIFY(!todaysNote(root).contains(QStringLiteral("fica")));
    }

    // Workspace windows on folders with an Inbox are watched once each; the explorer window
    // never; a closed window's folder leaves the watch, which itself stays.
    void watchFollowsTheWindows()
    {
        const QString a = workspace();
        const QString b = m_dir.filePath(QStringLiteral("sem-inbox"));
        QDir().mkpath(b);
        QVERIFY(m_core->inboxRoots().isEmpty());
        MainWindow *first = m_core->createWindow(a);
        MainWindow *second = m_core->createWindow(a);
        MainWindow *other = m_core->createWindow(b);
        const QString inboxA = QDir(a).filePath(QStringLiteral("Inbox"));
        QCOMPARE(m_core->inboxRoots().keys(), QStringList{inboxA});
        QCOMPARE(m_core->inboxRoots().value(inboxA), a);
        QVERIFY(m_core->inboxWatcher());
        QCOMPARE(m_core->inboxWatcher()->directories(), QStringList{inboxA});

        const QString explorerFolder = workspace();
        m_core->createExplorerWindow(explorerFolder);
        QCOMPARE(m_core->inboxRoots().size(), 1);

        delete first;
        QCOMPARE(m_core->inboxRoots().size(), 1);
        delete second;
        QVERIFY(m_core->inboxRoots().isEmpty());
        QVERIFY(m_core->inboxWatcher());
        QVERIFY(m_core->inboxWatcher()->directories().isEmpty());
        delete other;
    }

    // A file dropped into a watched Inbox is taken in when automatic intake is on.
    void droppedFileIsTakenAutomatically()
    {
        const QString root = workspace();
        AppConfig::instance().setInboxAutoProcess(true);
        MainWindow *w = m_core->createWindow(root);
        writeFile(root + QStringLiteral("/Inbox/chegou.txt"), "Chegou pelo celular\n");
        QTRY_VERIFY_WITH_TIMEOUT(todaysNote(root).contains(QStringLiteral("Chegou pelo celular")),
                                 10000);
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/Inbox/processados/chegou.txt")));
        AppConfig::instance().setInboxAutoProcess(false);
        delete w;
    }
};

QTEST_MAIN(TestAppCoreInbox)
#include "tst_appcoreinbox.moc"
