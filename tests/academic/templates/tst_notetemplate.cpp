#include "academic/templates/notetemplate.h"
#include "support/fixturefiles.h"
#include "workspace/search/specialfolders.h"

#include <QtTest>

class TestNoteTemplate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("pt_BR"))); }

    void folderChoice()
    {
        QTemporaryDir root;
        QVERIFY(notetemplate::templatesDir(root.path()).isEmpty());
        QVERIFY(notetemplate::templatesDir(QString()).isEmpty());
        QDir(root.path()).mkpath(QStringLiteral("Templates"));
        QCOMPARE(notetemplate::templatesDir(root.path()), root.path() + "/Templates");
        QDir(root.path()).mkpath(QStringLiteral("Modelos"));
        QCOMPARE(notetemplate::templatesDir(root.path()), root.path() + "/Modelos");
        QVERIFY(fixture::write(root.path(), "Templates/Outro.md", "# x"));
        QVERIFY(notetemplate::templateNames(root.path()).isEmpty());

        QTemporaryDir fresh;
        QCOMPARE(notetemplate::ensureTemplatesDir(fresh.path()), fresh.path() + "/Modelos");
        QVERIFY(QFileInfo(fresh.path() + "/Modelos").isDir());
    }

    void listingAndOrder()
    {
        QTemporaryDir root;
        const QString r = root.path();
        QVERIFY(fixture::write(r, "Modelos/Aulas/Aula 10.md", "x"));
        QVERIFY(fixture::write(r, "Modelos/Aulas/Aula 2.md", "x"));
        QVERIFY(fixture::write(r, "Modelos/Aulas/Aula.md", "x"));
        QVERIFY(fixture::write(r, "Modelos/Reunião.md", "x"));
        QVERIFY(fixture::write(r, "Modelos/.oculto.md", "x"));
        QVERIFY(fixture::write(r, "Modelos/notas.txt", "x"));
        QVERIFY(fixture::write(
            r, "Modelos/Descrito.md", "---\ndescription:\ndescrição: Para atas\n---\n# t\n"));
        const QList<notetemplate::Template> list = notetemplate::listTemplates(r);
        QStringList names;
        for (const auto &t : list)
            names << t.name;
        QCOMPARE(
            names,
            (QStringList{"Descrito", "Reunião", "Aulas/Aula", "Aulas/Aula 2", "Aulas/Aula 10"}));
        QCOMPARE(list.at(0).description, QStringLiteral("Para atas"));
        QCOMPARE(list.at(2).title, QStringLiteral("Aula"));
        QCOMPARE(list.at(2).folder, QStringLiteral("Aulas"));
        QCOMPARE(list.at(2).path, r + "/Modelos/Aulas/Aula.md");
        QCOMPARE(notetemplate::templateNames(r), names);
    }

    void resolving()
    {
        QTemporaryDir root;
        const QString r = root.path();
        QVERIFY(fixture::write(r, "Modelos/A/Aula.md", "a"));
        QVERIFY(fixture::write(r, "Modelos/B/Aula.md", "b"));
        QVERIFY(fixture::write(r, "Modelos/Cursos/ementa.md", "e"));
        QVERIFY(fixture::write(r, "segredo.md", "s"));
        QStringList candidates{"stale"};
        QVERIFY(notetemplate::resolvePath(r, "aula", &candidates).isEmpty());
        QCOMPARE(candidates, (QStringList{"A/Aula", "B/Aula"}));
        QCOMPARE(notetemplate::resolvePath(r, "A/Aula", &candidates), r + "/Modelos/A/Aula.md");
        QVERIFY(candidates.isEmpty());
        QCOMPARE(notetemplate::resolvePath(r, "Ementa"), r + "/Modelos/Cursos/ementa.md");
        QCOMPARE(notetemplate::readTemplate(r, "Ementa"), QStringLiteral("e"));
        // A name that leaves the folder resolves to nothing, also through a link.
        QVERIFY(notetemplate::resolvePath(r, "../segredo").isEmpty());
        QVERIFY(notetemplate::readTemplate(r, "../segredo").isEmpty());
        QVERIFY(QFile::link(r + "/segredo.md", r + "/Modelos/Atalho.md"));
        QVERIFY(notetemplate::resolvePath(r, "Atalho").isEmpty());
        QVERIFY(notetemplate::resolvePath(r, "Cursos/nada").isEmpty());
        QVERIFY(notetemplate::resolvePath(r, QString()).isEmpty());
    }

    void creatingFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "Ata" << true;
        QTest::newRow("colon") << "Ata: semanal" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("trailing dot") << "Ata." << false;
        QTest::newRow("trailing blank") << "Ata " << false;
        QTest::newRow("device") << "con" << false;
        QTest::newRow("control") << QString("A\tb") << false;
    }

    void creatingFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QTemporaryDir root;
        const QString path = notetemplate::createTemplateFile(root.path(), name, "# {{titulo}}\n");
        QCOMPARE(!path.isEmpty(), accepted);
        if (accepted) {
            QCOMPARE(path, root.path() + "/Modelos/" + name + ".md");
            QCOMPARE(fixture::read(path), QByteArray("# {{titulo}}\n"));
            // An existing file wins and is left alone.
            QCOMPARE(notetemplate::createTemplateFile(root.path(), name, "outro"), path);
            QCOMPARE(fixture::read(path), QByteArray("# {{titulo}}\n"));
        }
        QVERIFY(notetemplate::createTemplateFile(root.path(), "Vazio", QString()).isEmpty());
    }

    void specialFolders()
    {
        QTemporaryDir root;
        const QString r = root.path();
        QDir(r).mkpath("Modelos");
        QDir(r).mkpath("Modelos2");
        const vaultwalk::SpecialFolders special(r);
        QVERIFY(special.isTemplate(r + "/Modelos/x.md"));
        QVERIFY(special.isTemplate(r + "/modelos/sub/x.md"));
        QVERIFY(!special.isTemplate(r + "/Modelos"));
        QVERIFY(special.isFolder(r + "/Modelos"));
        QVERIFY(special.isFolder(r + "/Modelos/"));
        QVERIFY(!special.isTemplate(r + "/Modelos2/x.md"));
        QVERIFY(special.contains(r + "/Prompts/p.md"));
        QVERIFY(!special.isTemplate(r + "/Prompts/p.md"));
        QVERIFY(!special.isFolder(r + "/Prompts"));
        // A path reached through a link to the folder is recognised too.
        QTemporaryDir other;
        QVERIFY(QFile::link(r + "/Modelos", other.path() + "/atalho"));
        QVERIFY(!vaultwalk::SpecialFolders(r).isTemplate(other.path() + "/atalho/x.md"));
        QVERIFY(vaultwalk::SpecialFolders(r).isTemplate(
            QFileInfo(r + "/Modelos").canonicalFilePath() + "/x.md"));
        QVERIFY(!vaultwalk::isInsideAny({}, r + "/x"));
        QCOMPARE(vaultwalk::normalizedPath("/a/./b/../c"), QStringLiteral("/a/c"));
    }
};

QTEST_GUILESS_MAIN(TestNoteTemplate)
#include "tst_notetemplate.moc"
