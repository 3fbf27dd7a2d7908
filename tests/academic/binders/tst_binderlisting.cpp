#include "academic/binders/binder.h"
#include "academic/binders/binderlisting.h"
#include "support/fixturefiles.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

class TestBinderListing : public QObject
{
    Q_OBJECT

    static QStringList names(const QList<binder::Entry> &entries)
    {
        QStringList out;
        for (const auto &e : entries)
            out << e.name;
        return out;
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        binder::invalidateCaches();
    }

    void naturalOrder()
    {
        QStringList list{"10 Conclusão.md", "B.md", "a.md", "2 Métodos.md", "A.md"};
        binder::sortNatural(list);
        QCOMPARE(list, (QStringList{"2 Métodos.md", "10 Conclusão.md", "A.md", "a.md", "B.md"}));
        QLocale::setDefault(QLocale::c());
        QStringList english{"b", "Á", "a"};
        binder::sortNatural(english);
        QCOMPARE(english, (QStringList{"a", "Á", "b"}));
    }

    void scanning()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        for (const char *f : {"b.md", "a.MD", ".oculta.md", "dados.csv", "x.markdown"})
            QVERIFY(fixture::write(d, QString::fromUtf8(f), "x"));
        for (const char *f : {"Parte 1", ".git", "Dados.zud", "q.ZUB", "Tarefas.zut"})
            QDir(d).mkpath(QString::fromUtf8(f));
        const binder::FolderScan scan = binder::scanFolder(d);
        QVERIFY(scan.mtimeMs >= 0);
        QCOMPARE(scan.notes, (QStringList{"a.MD", "b.md", "x.markdown"}));
        QCOMPARE(scan.files, (QStringList{"a.MD", "b.md", "dados.csv", "x.markdown"}));
        QCOMPARE(scan.subfolders, QStringList{"Parte 1"});
        QCOMPARE(binder::scanFolder(d + "/nada").mtimeMs, -1);

        // Within 2000 ms a folder whose time is unchanged is not listed again; a new time is.
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(d).constData(), &before), 0);
        QVERIFY(fixture::write(d, "c.md", "x"));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(d).constData(), times, 0), 0);
        QCOMPARE(binder::scanFolder(d).notes, scan.notes);
        const timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 5, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(d).constData(), later, 0), 0);
        QCOMPARE(binder::scanFolder(d).notes, (QStringList{"a.MD", "b.md", "c.md", "x.markdown"}));
    }

    void order()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        QCOMPARE(binder::applyOrder(d, {"b.md", "index.md", "a.md"}),
                 (QStringList{"a.md", "b.md", "index.md"}));
        QVERIFY(
            fixture::write(d, "index.md", "---\nchapters: [Z.md, b.md, falta.md, B.MD]\n---\n"));
        QCOMPARE(binder::applyOrder(d, {"a.md", "b.md", "index.md", "z.md"}),
                 (QStringList{"z.md", "b.md", "a.md", "index.md"}));
        QCOMPARE(binder::applyOrder(QString(), {"b", "a"}), (QStringList{"a", "b"}));
    }

    void namesDifferingInCase()
    {
        // Both notes stay in the order: the declared one first, the other after it.
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(fixture::write(d, "A.md", "# Grande"));
        QVERIFY(fixture::write(d, "a.md", "# pequeno"));
        QVERIFY(fixture::write(d, "index.md", "---\nchapters: [A.md]\n---\n"));
        QCOMPARE(binder::applyOrder(d, {"a.md", "A.md"}), (QStringList{"A.md", "a.md"}));
        QCOMPARE(binder::orderedNotes(d), (QStringList{"A.md", "a.md"}));
        const QList<binder::Entry> list = binder::entries(d, true);
        QCOMPARE(names(list), (QStringList{"A.md", "a.md"}));
        QVERIFY(list[0].inOrder);
        QVERIFY(!list[1].inOrder);
        QCOMPARE(list[1].title, QStringLiteral("pequeno"));
    }

    void entriesOfABinder()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(fixture::write(d, "01 Intro.md", "---\ntitle: Introdução\n---\ntexto"));
        QVERIFY(fixture::write(d, "Solta.md", "sem título"));
        QVERIFY(fixture::write(d, "Parte 1/index.md", "# Primeira parte"));
        QDir(d).mkpath("Sem índice");
        QDir(d).mkpath("Dados.zud");
        QVERIFY(fixture::write(d,
                               "index.md",
                               "---\nchapters:\n  - parte 1\n  - 01 intro.md\n  - 01 Intro.md\n  - "
                               "Falta.md\n  - Dados.zud\n  - Sem índice\n---\n"));
        const QList<binder::Entry> list = binder::entries(d, true);
        QCOMPARE(names(list),
                 (QStringList{
                     "Parte 1", "01 Intro.md", "Falta.md", "Dados.zud", "Sem índice", "Solta.md"}));
        QVERIFY(list[0].isFolder);
        QCOMPARE(list[0].title, QStringLiteral("Primeira parte"));
        QCOMPARE(list[1].title, QStringLiteral("Introdução"));
        QVERIFY(list[2].missing);
        QCOMPARE(list[2].title, QStringLiteral("Falta.md"));
        QVERIFY(list[3].missing);
        QCOMPARE(list[4].title, QStringLiteral("Sem índice"));
        QVERIFY(!list[5].inOrder);
        QCOMPARE(list[5].title, QStringLiteral("Solta"));
        QVERIFY(binder::entries(d, false)[1].title.isEmpty());
        QCOMPARE(binder::orderedNotes(d), (QStringList{"01 Intro.md", "Solta.md"}));
        QCOMPARE(binder::orderedFiles(d), (QStringList{"01 Intro.md", "index.md", "Solta.md"}));
    }

    void plainFolder()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(fixture::write(d, "10 b.md", "x"));
        QVERIFY(fixture::write(d, "2 a.md", "x"));
        QVERIFY(fixture::write(d, "index.md", "# capa"));
        const QList<binder::Entry> list = binder::entries(d, false);
        QCOMPARE(names(list), (QStringList{"2 a.md", "10 b.md"}));
        QVERIFY(list[0].inOrder && list[1].inOrder);
        QVERIFY(binder::entries(QString(), true).isEmpty());
        QVERIFY(binder::orderedNotes(QString()).isEmpty());
    }

    void titleCache()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/n.md";
        QVERIFY(fixture::write(path, "# Um"));
        const QDateTime stamp = QFileInfo(path).lastModified();
        QCOMPARE(binder::cachedTitle(path), QStringLiteral("Um"));
        // Same size, same time: the cached title stays.
        QVERIFY(fixture::write(path, "# Do"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        f.close();
        QCOMPARE(binder::cachedTitle(path), QStringLiteral("Um"));
        QVERIFY(fixture::write(path, "# Dois"));
        QCOMPARE(binder::cachedTitle(path), QStringLiteral("Dois"));
        QVERIFY(binder::cachedTitle(dir.path() + "/nada.md").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBinderListing)
#include "tst_binderlisting.moc"
