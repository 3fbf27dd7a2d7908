#include "platform/shell.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QtTest>

class TestShell : public QObject
{
    Q_OBJECT

    static QString touch(const QString &path, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    static QString read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    static QStringList oddNames()
    {
        return {"com espaço.md",
                "aspas \"duplas\" e 'simples'.txt",
                "ponto;e;vírgula.txt",
                "$(rm -rf ~).sh",
                "-leading-dash.md",
                "ação é ü 日本.md"};
    }

private slots:
    void clipboardSpeaksTheFileManagersFormats()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (const QString &n : oddNames())
            paths << touch(dir.filePath(n));
        shell::copyFilesToClipboard(paths, true);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasFormat("text/uri-list"));
        const QByteArray gnome = data->data("x-special/gnome-copied-files");
        QVERIFY(gnome.startsWith("cut\nfile://"));
        QCOMPARE(gnome.split('\n').size(), paths.size() + 1);

        bool cut = false;
        QCOMPARE(shell::readClipboardFiles(0, &cut), paths);
        QVERIFY(cut);
        QVERIFY(shell::clipboardHasFiles());

        shell::copyFilesToClipboard(paths.mid(0, 1), false);
        QCOMPARE(shell::readClipboardFiles(0, &cut), paths.mid(0, 1));
        QVERIFY(!cut);
    }

    void filesCutInAFileManagerAreReadAsCut()
    {
        QTemporaryDir dir;
        // A path far past the old 260-character limit, read back whole.
        QString deep = dir.path();
        while (deep.size() < 600)
            deep += "/pasta com nome longo ção";
        const QString file = touch(deep + "/relatório final.md");
        auto *gnome = new QMimeData;
        gnome->setData("x-special/gnome-copied-files",
                       "cut\n" + QUrl::fromLocalFile(file).toEncoded() + "\n");
        QGuiApplication::clipboard()->setMimeData(gnome);
        bool cut = false;
        QCOMPARE(shell::readClipboardFiles(0, &cut), QStringList{file});
        QVERIFY(cut);

        auto *kde = new QMimeData;
        kde->setUrls({QUrl::fromLocalFile(file)});
        kde->setData("application/x-kde-cutselection", "1");
        QGuiApplication::clipboard()->setMimeData(kde);
        QCOMPARE(shell::readClipboardFiles(0, &cut), QStringList{file});
        QVERIFY(cut);

        auto *remote = new QMimeData;
        remote->setUrls({QUrl("https://example.org/a.md")});
        QGuiApplication::clipboard()->setMimeData(remote);
        QVERIFY(!shell::clipboardHasFiles());
        QVERIFY(shell::readClipboardFiles(0, &cut).isEmpty());
        QVERIFY(!cut);
    }

    void plansNumberCopies()
    {
        QTemporaryDir dir;
        const QString notas = touch(dir.filePath("notas.md"));
        auto plan = shell::planTransfers({notas}, dir.path(), false);
        QCOMPARE(plan.size(), 1);
        QCOMPARE(plan.first().target, dir.filePath("notas (2).md"));
        touch(plan.first().target);
        QCOMPARE(shell::planTransfers({notas}, dir.path(), false).first().target,
                 dir.filePath("notas (3).md"));

        const QString tgz = touch(dir.filePath("dados.tar.gz"));
        QCOMPARE(shell::uniqueTargetPath(dir.path(), QFileInfo(tgz), {}),
                 dir.filePath("dados.tar (2).gz"));
        QDir(dir.path()).mkdir("fotos");
        QCOMPARE(shell::uniqueTargetPath(dir.path(), QFileInfo(dir.filePath("fotos")), {}),
                 dir.filePath("fotos (2)"));

        // Two sources with one name get the plain name and the name with (2).
        const QString a = touch(dir.filePath("a/x.txt"));
        const QString b = touch(dir.filePath("b/x.txt"));
        QDir(dir.path()).mkdir("dest");
        plan = shell::planTransfers({a, b}, dir.filePath("dest"), false);
        QCOMPARE(plan.size(), 2);
        QCOMPARE(plan.at(0).target, dir.filePath("dest/x.txt"));
        QCOMPARE(plan.at(1).target, dir.filePath("dest/x (2).txt"));

        // A folder never goes into itself; with replace, an item already there is left out.
        QVERIFY(shell::planTransfers({dir.filePath("a")}, dir.filePath("a/sub"), false).isEmpty());
        QVERIFY(shell::planTransfers({notas}, dir.path(), true).isEmpty());
        QCOMPARE(shell::conflictingSources({notas, a}, dir.path()), QStringList{notas});
        QVERIFY(shell::droppableSources({QUrl::fromLocalFile(notas)}, dir.path()).isEmpty());
        QCOMPARE(shell::droppableSources({QUrl::fromLocalFile(a)}, dir.path()), QStringList{a});
    }

    void transfersKeepOddNames()
    {
        QTemporaryDir dir;
        QStringList sources;
        for (const QString &n : oddNames())
            sources << touch(dir.filePath("src/" + n), n.toUtf8());
        QDir(dir.path()).mkdir("copia");
        QVERIFY(shell::transferPairs(
            shell::planTransfers(sources, dir.filePath("copia"), false), false, false));
        for (const QString &n : oddNames())
            QCOMPARE(read(dir.filePath("copia/" + n)), n);

        QDir(dir.path()).mkdir("movido");
        QVERIFY(shell::transferInto(sources, dir.filePath("movido"), true));
        for (const QString &n : oddNames()) {
            QCOMPARE(read(dir.filePath("movido/" + n)), n);
            QVERIFY(!QFileInfo::exists(dir.filePath("src/" + n)));
        }
        // An existing target is never replaced by transferInto.
        const QString again = touch(dir.filePath("src/com espaço.md"), "novo");
        QVERIFY(!shell::transferInto({again}, dir.filePath("movido"), true));
        QCOMPARE(read(dir.filePath("movido/com espaço.md")), QString("com espaço.md"));
        QCOMPARE(read(again), QString("novo"));
    }

    void replaceOverwritesOnlyWhenAsked()
    {
        QTemporaryDir dir;
        const QString src = touch(dir.filePath("a/f.txt"), "new");
        const QString old = touch(dir.filePath("b/f.txt"), "old");
        const QList<shell::Transfer> plan{{src, old}};
        QVERIFY(!shell::transferPairs(plan, false, false));
        QCOMPARE(read(old), QString("old"));
        QVERIFY(shell::transferPairs(plan, true, true));
        QCOMPARE(read(old), QString("new"));
        QVERIFY(!QFileInfo::exists(src));
        QVERIFY(!shell::transferPairs({}, false, false));
    }

    void folderCopiesAndRunNeedsExecuteBit()
    {
        QTemporaryDir dir;
        touch(dir.filePath("pasta/sub/n.md"), "n");
        QVERIFY(shell::transferInto({dir.filePath("pasta")}, dir.filePath("x"), false));
        QCOMPARE(read(dir.filePath("x/pasta/sub/n.md")), QString("n"));
        const QString script = touch(dir.filePath("run.sh"), "#!/bin/sh\n");
        QVERIFY(!shell::run(0, script, false));
        QVERIFY(!shell::run(0, script, true));
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
