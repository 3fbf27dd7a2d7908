#include "academic/templates/builtintemplates.h"
#include "academic/templates/notetemplate.h"
#include "support/fixturefiles.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

class TestBuiltinTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("pt_BR"))); }

    void groups()
    {
        QCOMPARE(notetemplate::builtins().size(), 5);
        QCOMPARE(notetemplate::builtins().first().first, QStringLiteral("Capítulo de livro"));
        QCOMPARE(notetemplate::academicBuiltins().size(), 4);
        QCOMPARE(notetemplate::binderBuiltins().size(), 2);
        const auto work = notetemplate::normWorkBuiltin();
        QCOMPARE(work.size(), 1);
        QCOMPARE(work.first().first, QStringLiteral("Trabalho acadêmico (com norma)"));
        QVERIFY(work.first().second.contains(
            "  - 92 Anexo A.md\ntemplate: Capítulo de TCC\n---\n\n%%"));
        QVERIFY(work.first().second.endsWith("acadêmico.%%\n"));
    }

    void installing()
    {
        QTemporaryDir root;
        const QString path = notetemplate::installBuiltin(root.path(), "Aula");
        QCOMPARE(path, root.path() + "/Modelos/Aula.md");
        QVERIFY(fixture::read(path).startsWith("# {{titulo}}\n\n## Objetivos"));
        QVERIFY(fixture::write(path, "minha aula"));
        QCOMPARE(notetemplate::installBuiltin(root.path(), "Aula"), path);
        QCOMPARE(fixture::read(path), QByteArray("minha aula"));
        QVERIFY(notetemplate::installBuiltin(root.path(), "Não existe").isEmpty());
        QVERIFY(notetemplate::installBuiltin(root.path(), "Exemplo de TCC (completo)").isEmpty());
        QVERIFY(notetemplate::installBuiltin(QString(), "Aula").isEmpty());
        // Only a file counts as an installed template.
        QDir(root.path()).mkpath("Modelos/Ficha de leitura.md");
        QVERIFY(notetemplate::installBuiltin(root.path(), "Ficha de leitura").isEmpty());
    }

    void noTemplatesFolderPossible()
    {
        QTemporaryDir root;
        QVERIFY(fixture::write(root.path(), "Modelos", "um arquivo, não uma pasta"));
        QVERIFY(fixture::write(root.path(), "Templates", "idem"));
        QVERIFY(notetemplate::installBuiltin(root.path(), "Aula").isEmpty());
    }

    void failedWriteLeavesNoFile()
    {
        // A template cut short would hide the built-in for good: nothing may be left.
        QTemporaryDir root;
        QDir(root.path()).mkpath("Modelos");
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tiny = old;
        tiny.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const QString path = notetemplate::installBuiltin(root.path(), "Caderno de laboratório");
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(path.isEmpty());
        QVERIFY(QDir(root.path() + "/Modelos")
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
        QVERIFY(!notetemplate::installBuiltin(root.path(), "Caderno de laboratório").isEmpty());
    }

    void gallery()
    {
        QTemporaryDir root;
        QVERIFY(fixture::write(root.path(), "Modelos/Cursos/aula.md", "# x"));
        QVERIFY(fixture::write(root.path(), "Modelos/Aula 2.md", "# y"));
        QList<notetemplate::Builtin> builtins = notetemplate::builtins();
        builtins.append(
            notetemplate::Builtin("Com descrição", "---\ndescription:  Faz atas  \n---\n# t"));
        const QList<notetemplate::GalleryEntry> entries
            = notetemplate::galleryEntries(root.path(), builtins);
        QStringList ids;
        for (const auto &e : entries)
            ids << e.identity();
        QCOMPARE(ids,
                 (QStringList{"Aula 2",
                              "Cursos/aula",
                              "Capítulo de livro",
                              "Capítulo de TCC",
                              "Passo de procedimento",
                              "Entrada de diário",
                              "Com descrição"}));
        QCOMPARE(entries.last().description, QStringLiteral("Faz atas"));
        QVERIFY(entries.at(2).description.isEmpty());
        QCOMPARE(entries.at(1).path, root.path() + "/Modelos/Cursos/aula.md");
        QVERIFY(!entries.at(1).fromSite);
    }

    void example()
    {
        QCOMPARE(notetemplate::exampleDir("pt_BR"), QStringLiteral(":/examples/tcc/pt_BR"));
        // No folder of its own: the English one first, else the Portuguese one.
        QVERIFY(!notetemplate::exampleDir("pt").isEmpty());
        QVERIFY(!notetemplate::exampleDir(QString()).isEmpty());
        const auto builtin = notetemplate::exampleBuiltin("pt_BR");
        QCOMPARE(builtin.size(), 1);
        QCOMPARE(builtin.first().first, QStringLiteral("Exemplo de TCC (completo)"));
        QVERIFY(builtin.first().second.contains("norma: abnt"));
        QVERIFY(builtin.first().second.contains("template: Capítulo de TCC"));
        QVERIFY(builtin.first().second.contains("ano: {{data:yyyy}}"));

        QVERIFY(notetemplate::exampleFiles("Aula", "pt_BR").isEmpty());
        const auto files = notetemplate::exampleFiles("Exemplo de TCC (completo)", "pt_BR");
        QStringList names;
        for (const auto &f : files) {
            names << f.first;
            QVERIFY(!f.second.isEmpty());
        }
        QVERIFY(!names.contains("index.md"));
        QVERIFY(names.contains("01 Introdução.md"));
        QVERIFY(names.contains("90 Referências.md"));
        QVERIFY(names.contains("91 Apêndice A.md"));
        QVERIFY(names.contains("referencias.bib"));
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
    }

    void skeletons_data()
    {
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cover") << "00 Capa e folha de rosto"
                               << "[capa]\n\n[folha de rosto]\n\n[folha de aprovação]\n";
        QTest::newRow("cover en") << "00 cover and title page"
                                  << "[capa]\n\n[folha de rosto]\n";
        QTest::newRow("abstract") << "00b Abstract"
                                  << "# Abstract\n\n{{pergunta:the abstract in English}}\n\n"
                                     "**Keywords:** {{pergunta:keyword}}; {{pergunta:keyword}}; "
                                     "{{pergunta:keyword}}.\n";
        QTest::newRow("resumo") << "00a Resumo"
                                << "# Resumo\n\n{{pergunta:objetivo, método, resultados e "
                                   "conclusão, em um parágrafo de 150 a 500 palavras}}\n\n"
                                   "**Palavras-chave:** {{pergunta:palavra}}; "
                                   "{{pergunta:palavra}}; {{pergunta:palavra}}.\n";
        QTest::newRow("contents") << "00c Sumário"
                                  << "# Lista de figuras\n\n[lista de figuras]\n\n# Lista de "
                                     "tabelas\n\n[lista de tabelas]\n\n# Sumário\n\n[TOC]\n";
        QTest::newRow("references") << "90 Referências"
                                    << "# Referências\n\n[referências]\n";
        QTest::newRow("bibliography") << "90 Bibliografia"
                                      << "# Referências\n\n[referências]\n";
        QTest::newRow("appendix") << "91 Apêndice A"
                                  << "# Apêndice A – {{pergunta:título}}\n\n";
        QTest::newRow("annex") << "92 Anexo B"
                               << "# Anexo B – {{pergunta:título}}\n\n";
        QTest::newRow("appendix without letter") << "91 Apêndice"
                                                 << "";
        QTest::newRow("appendix two letters") << "91 Apêndice AB"
                                              << "";
        QTest::newRow("ordinary") << "01 Introdução"
                                  << "";
    }

    void skeletons()
    {
        QFETCH(QString, chapter);
        QFETCH(QString, expected);
        QCOMPARE(notetemplate::chapterSkeleton(chapter), expected);
    }
};

QTEST_GUILESS_MAIN(TestBuiltinTemplates)
#include "tst_builtintemplates.moc"
