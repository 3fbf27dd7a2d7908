#include "academic/binders/binder.h"
#include "app/text/textcodec.h"
#include "support/fixturefiles.h"

#include <QtTest>

class TestBinder : public QObject
{
    Q_OBJECT

    static QString index(const QTemporaryDir &dir)
    {
        return fixture::readText(dir.path(), "index.md");
    }

private slots:
    void noIndex()
    {
        QTemporaryDir dir;
        const binder::IndexInfo info = binder::readIndex(dir.path());
        QCOMPARE(info.mtimeMs, -1);
        QCOMPARE(info.size, -1);
        QVERIFY(info.chapters.isEmpty());
        QVERIFY(info.templateName.isEmpty());
        QVERIFY(!binder::hasDeclaredOrder(dir.path()));
        QVERIFY(!binder::hasDeclaredOrder(QString()));
        QVERIFY(binder::indexPath(QString()).isEmpty());
        QVERIFY(binder::isIndexFile("INDEX.md"));
        QVERIFY(!binder::isIndexFile("index.markdown"));
    }

    void listForms_data()
    {
        QTest::addColumn<QString>("frontMatter");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("key");
        QTest::newRow("block") << "chapters:\n  - a.md\n  - \"b, c.md\"\n"
                               << QStringList{"a.md", "b, c.md"} << "chapters";
        QTest::newRow("flow") << "capitulos: [a.md, 'b.md']\n"
                              << QStringList{"a.md", "b.md"} << "capitulos";
        QTest::newRow("empty first key") << "chapters:\ncapítulos:\n  - x.md\n"
                                         << QStringList{"x.md"} << "capítulos";
    }

    void listForms()
    {
        QFETCH(QString, frontMatter);
        QFETCH(QStringList, expected);
        QFETCH(QString, key);
        QTemporaryDir dir;
        QVERIFY(fixture::write(
            dir.path(), "index.md", "---\n" + frontMatter + "modelo: Aula\n---\ncorpo\n"));
        const binder::IndexInfo info = binder::readIndex(dir.path());
        QCOMPARE(info.chapters, expected);
        QCOMPARE(info.chaptersKey, key);
        QCOMPARE(info.templateName, QStringLiteral("Aula"));
    }

    void writingKeepsKeyAndRest()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::write(
            dir.path(),
            "index.md",
            "---\ntitle: Tese\nchapters:\ncapitulos:\n  - a.md\nautor: Eu\n---\n\nCapa.\n"));
        QVERIFY(binder::setChapters(dir.path(), {"b.md", " ", "[c].md", "-d.md", "e#1.md"}));
        QCOMPARE(index(dir),
                 QStringLiteral("---\ntitle: Tese\ncapitulos:\n  - b.md\n  - \"[c].md\"\n  - "
                                "\"-d.md\"\n  - \"e#1.md\"\nautor: Eu\n---\n\nCapa.\n"));
        QCOMPARE(binder::chapters(dir.path()), (QStringList{"b.md", "[c].md", "-d.md", "e#1.md"}));
        // Only blank entries: no declared order any more.
        QVERIFY(binder::setChapters(dir.path(), {"  "}));
        QVERIFY(!binder::hasDeclaredOrder(dir.path()));
        QCOMPARE(index(dir), QStringLiteral("---\ntitle: Tese\nautor: Eu\n---\n\nCapa.\n"));
    }

    void limits()
    {
        QTemporaryDir dir;
        QString text = "---\nchapters:\n";
        for (int i = 0; i < 2500; ++i)
            text += QStringLiteral("  - c%1.md\n").arg(i);
        text += "---\n";
        QVERIFY(fixture::write(dir.path(), "index.md", text));
        const QStringList read = binder::chapters(dir.path());
        QCOMPARE(read.size(), 2000);
        QVERIFY(binder::setChapters(dir.path(), read));
        QString error;
        QVERIFY(!binder::setChapters(dir.path(), read + QStringList{"extra.md"}, &error));
        QCOMPARE(error, QStringLiteral("too many chapters"));

        // A list running past line 3000 is seen only on the first 3000 lines.
        QString longText = "---\n";
        for (int i = 0; i < 2990; ++i)
            longText += QStringLiteral("k%1: v\n").arg(i);
        longText += "chapters:\n";
        for (int i = 0; i < 20; ++i)
            longText += QStringLiteral("  - n%1.md\n").arg(i);
        longText += "---\n";
        QTemporaryDir other;
        QVERIFY(fixture::write(other.path(), "index.md", longText));
        QCOMPARE(binder::chapters(other.path()).size(), 8);
    }

    void errors()
    {
        QString error;
        QVERIFY(!binder::setChapters(QString(), {"a.md"}, &error));
        QCOMPARE(error, QStringLiteral("empty folder"));
        QVERIFY(!binder::setChapters("/nao/existe/mesmo", {"a.md"}, &error));
        QCOMPARE(error, QStringLiteral("not a folder"));
        QVERIFY(!binder::setTemplate(QString(), "x", &error));
        QCOMPARE(error, QStringLiteral("not a folder"));
        QTemporaryDir dir;
        QVERIFY(!binder::declareChapter(dir.path(), "a.md", &error));
        QCOMPARE(error, QStringLiteral("folder has no declared order"));
        error.clear();
        QVERIFY(!binder::declareChapter(dir.path(), "  ", &error));
        QVERIFY(error.isEmpty());
        // An index note that cannot be read as text is never replaced by a skeleton.
        QVERIFY(fixture::write(dir.path() + "/index.md",
                               QByteArray("---\nchapters: [a.md]\n\0---", 26)));
        QVERIFY(!binder::setTemplate(dir.path(), "Aula", &error));
        QVERIFY(error.startsWith("cannot read"));
        QCOMPARE(fixture::read(dir.path() + "/index.md").size(), 26);
        // A failed write keeps the old note.
        QTemporaryDir blocked;
        QDir(blocked.path()).mkpath("index.md");
        QVERIFY(!binder::setChapters(blocked.path(), {"a.md"}, &error));
        QVERIFY(!error.isEmpty());
    }

    void templates()
    {
        QTemporaryDir dir;
        const QString name = QFileInfo(dir.path()).fileName();
        QVERIFY(binder::setTemplate(dir.path(), QString()));
        QCOMPARE(index(dir), QStringLiteral("---\ntitle: %1\n---\n\n").arg(name));
        QVERIFY(binder::setTemplate(dir.path(), " Capítulo: livro "));
        QCOMPARE(binder::templateName(dir.path()), QStringLiteral("Capítulo: livro"));
        QVERIFY(index(dir).contains("template: \"Capítulo: livro\"\n"));

        QTemporaryDir pt;
        QVERIFY(fixture::write(pt.path(), "index.md", "---\nmodelo: Aula\ntemplate:\n---\n"));
        QVERIFY(binder::setTemplate(pt.path(), "Ficha"));
        QCOMPARE(index(pt), QStringLiteral("---\nmodelo: Ficha\n---\n"));
        QVERIFY(binder::setTemplate(pt.path(), QString()));
        QVERIFY(binder::templateName(pt.path()).isEmpty());
    }

    void declareAndRename()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::write(dir.path(), "index.md", "---\nchapters: [Intro.md, Fim.md]\n---\n"));
        QVERIFY(binder::declareChapter(dir.path(), "intro.MD"));
        QCOMPARE(index(dir), QStringLiteral("---\nchapters: [Intro.md, Fim.md]\n---\n"));
        QVERIFY(binder::declareChapter(dir.path(), " Nota 01.md "));
        QCOMPARE(binder::chapters(dir.path()), (QStringList{"Intro.md", "Fim.md", "Nota 01.md"}));

        QVERIFY(!binder::renameChapter(dir.path(), "Fim.md", "Fim.md"));
        QVERIFY(!binder::renameChapter(dir.path(), "Outro.md", "X.md"));
        QVERIFY(binder::renameChapter(dir.path(), "intro.md", "INTRO.md"));
        QCOMPARE(binder::chapters(dir.path()), (QStringList{"INTRO.md", "Fim.md", "Nota 01.md"}));
        QVERIFY(binder::renameChapter(dir.path(), "Fim.md", "Conclusão.md"));
        QCOMPARE(index(dir),
                 QStringLiteral(
                     "---\nchapters:\n  - INTRO.md\n  - Conclusão.md\n  - Nota 01.md\n---\n"));
    }

    void keepsTextFormat()
    {
        // A UTF-16 note with CR LF line ends and a windows-1252 one are written back as they were.
        QTemporaryDir dir;
        const QString utf16 = "---\r\ntitle: Ação\r\nchapters: [a.md]\r\n---\r\nCorpo ç\r\n";
        QByteArray bytes("\xFF\xFE", 2);
        bytes += QByteArray(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2);
        QVERIFY(fixture::write(dir.path() + "/index.md", bytes));
        QCOMPARE(binder::chapters(dir.path()), QStringList{"a.md"});
        QVERIFY(binder::declareChapter(dir.path(), "b.md"));
        QString text;
        TextFileFormat format;
        QCOMPARE(textcodec::readFile(dir.path() + "/index.md", &text, &format), textcodec::ReadOk);
        QVERIFY(format.bom);
        QCOMPARE(format.lineEnding, int(textcodec::CrLf));
        QVERIFY(format.encoding != QStringConverter::Utf8);
        QCOMPARE(text,
                 QStringLiteral("---\ntitle: Ação\nchapters:\n  - a.md\n  - b.md\n---\nCorpo ç\n"));

        QTemporaryDir ansi;
        QVERIFY(fixture::write(ansi.path() + "/index.md",
                               QByteArray("---\ntitle: Cora\xe7\xe3o\nchapters: [a.md]\n---\n")));
        QVERIFY(binder::setTemplate(ansi.path(), "Aula"));
        QCOMPARE(fixture::read(ansi.path() + "/index.md"),
                 QByteArray("---\ntitle: Cora\xe7\xe3o\nchapters: [a.md]\ntemplate: Aula\n---\n"));
    }

    void cacheFollowsOutsideChanges()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::write(dir.path(), "index.md", "---\nchapters: [a.md]\n---\n"));
        QCOMPARE(binder::chapters(dir.path()), QStringList{"a.md"});
        QVERIFY(fixture::write(dir.path(), "index.md", "---\nchapters: [a.md, bb.md]\n---\n"));
        QCOMPARE(binder::chapters(dir.path()), (QStringList{"a.md", "bb.md"}));
        binder::invalidateCaches();
        QCOMPARE(binder::chapters(dir.path()), (QStringList{"a.md", "bb.md"}));
    }
};

QTEST_GUILESS_MAIN(TestBinder)
#include "tst_binder.moc"
