#include "academic/binders/binder.h"
#include "academic/binders/binderoutline.h"
#include "support/fixturefiles.h"

#include <QtTest>

class TestBinderOutline : public QObject
{
    Q_OBJECT

    // B declares the sub-folder "Parte 1" (which declares Cap 1 and Cap 2), then Conclusão.
    static void makeBook(const QString &b)
    {
        QVERIFY(fixture::write(b, "index.md", "---\nchapters: [Parte 1, Conclusão.md]\n---\n"));
        QVERIFY(fixture::write(
            b, "Parte 1/index.md", "---\nchapters: [Cap 1.md, Cap 2.md]\n---\n# Parte um"));
        QVERIFY(fixture::write(b, "Parte 1/Cap 1.md", "# Um"));
        QVERIFY(fixture::write(b, "Parte 1/Cap 2.md", "# Dois"));
        QVERIFY(fixture::write(b, "Conclusão.md", "# Fim"));
        QVERIFY(fixture::write(b, "Rascunho.md", "# Fora"));
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        binder::invalidateCaches();
    }

    void nestedBinder()
    {
        QTemporaryDir dir;
        const QString b = dir.path() + "/B";
        makeBook(b);
        QCOMPARE(binder::rootOf(b + "/Parte 1/Cap 2.md"), b);
        QCOMPARE(binder::rootOf(b + "/Conclusão.md"), b);

        const QList<binder::Entry> toc = binder::tableOfContents(b, true);
        QStringList lines;
        for (const auto &e : toc)
            lines << QStringLiteral("%1:%2:%3").arg(e.depth).arg(e.name, e.title);
        QCOMPARE(lines,
                 (QStringList{"0:Parte 1:Parte um",
                              "1:Parte 1/Cap 1.md:Um",
                              "1:Parte 1/Cap 2.md:Dois",
                              "0:Conclusão.md:Fim",
                              "0:Rascunho.md:Fora"}));

        const QStringList order = binder::compileList(b);
        QCOMPARE(
            order,
            (QStringList{b + "/Parte 1/Cap 1.md", b + "/Parte 1/Cap 2.md", b + "/Conclusão.md"}));

        const binder::Position p = binder::position(b + "/Parte 1/./Cap 2.md");
        QCOMPARE(p.index, 2);
        QCOMPARE(p.count, 3);
        QCOMPARE(p.previous, b + "/Parte 1/Cap 1.md");
        QCOMPARE(p.next, b + "/Conclusão.md");
        QVERIFY(binder::previousChapter(b + "/Parte 1/Cap 1.md").isEmpty());
        QVERIFY(binder::nextChapter(b + "/Conclusão.md").isEmpty());
        QCOMPARE(binder::nextChapter(b + "/parte 1/cap 1.md"), b + "/Parte 1/Cap 2.md");
        // In the binder but not in the order.
        const binder::Position outside = binder::position(b + "/Rascunho.md");
        QCOMPARE(outside.index, 0);
        QCOMPARE(outside.count, 0);
    }

    void roots()
    {
        QTemporaryDir dir;
        const QString b = dir.path() + "/B";
        makeBook(b);
        QVERIFY(fixture::write(b, "Anexos/Outro.md", "x"));
        QVERIFY(binder::rootOf(b + "/Anexos/Outro.md").isEmpty());
        QVERIFY(fixture::write(b, "Anexos/index.md", "---\nchapters: [Outro.md]\n---\n"));
        QCOMPARE(binder::rootOf(b + "/Anexos/Outro.md"), b + "/Anexos");
        QVERIFY(binder::rootOf(QString()).isEmpty());
        QVERIFY(binder::rootOf(dir.path() + "/solta.md").isEmpty());
    }

    void cyclesAndDepth()
    {
        QTemporaryDir dir;
        const QString b = dir.path() + "/B";
        QVERIFY(fixture::write(b, "index.md", "---\nchapters: [P, L]\n---\n"));
        QVERIFY(fixture::write(b, "P/index.md", "---\nchapters: [c.md]\n---\n"));
        QVERIFY(fixture::write(b, "P/c.md", "x"));
        QVERIFY(QFile::link(b + "/P", b + "/L"));
        QCOMPARE(binder::compileList(b), QStringList{b + "/P/c.md"});

        QString folder = dir.path() + "/D";
        const QString top = folder;
        for (int level = 0; level < 20; ++level) {
            QVERIFY(fixture::write(folder, "index.md", "---\nchapters: [n.md, s]\n---\n"));
            QVERIFY(fixture::write(folder, "n.md", "x"));
            folder += "/s";
        }
        int deepest = 0;
        for (const auto &e : binder::tableOfContents(top, false))
            deepest = qMax(deepest, int(e.depth));
        QCOMPARE(deepest, 16);
        QCOMPARE(binder::compileList(top).size(), 17);
    }

    void missingChapters()
    {
        QTemporaryDir dir;
        const QString b = dir.path() + "/B";
        QVERIFY(
            fixture::write(b,
                           "index.md",
                           "---\nchapters:\n  - Notas de campo\n  - ../Fora.md\n  - 00a Resumo.md\n"
                           "  - sub/Cap.md\n  - existe.md\n---\n"));
        QVERIFY(fixture::write(b, "existe.md", "manter"));
        QString error = "antigo";
        const QDateTime when(QDate(2025, 3, 4), QTime(9, 0));
        const QStringList written = binder::createMissingChapters(b, dir.path(), when, &error);
        QCOMPARE(written,
                 (QStringList{b + "/Notas de campo.md", b + "/00a Resumo.md", b + "/sub/Cap.md"}));
        QCOMPARE(error, QStringLiteral("chapter outside the folder: ../Fora.md"));
        QCOMPARE(fixture::readText(b, "Notas de campo.md"), QStringLiteral("# Notas de campo\n\n"));
        QVERIFY(fixture::readText(b, "00a Resumo.md").startsWith("# Resumo\n\n{{pergunta:"));
        QCOMPARE(fixture::readText(b, "sub/Cap.md"), QStringLiteral("# Cap\n\n"));
        QCOMPARE(fixture::readText(b, "existe.md"), QStringLiteral("manter"));
        QVERIFY(!QFileInfo::exists(dir.path() + "/Fora.md"));

        // Nothing missing: nothing written, no error.
        QVERIFY(fixture::write(b, "index.md", "---\nchapters: [existe.md]\n---\n"));
        QVERIFY(binder::createMissingChapters(b, dir.path(), when, &error).isEmpty());
        QVERIFY(error.isEmpty());
        QVERIFY(binder::createMissingChapters(dir.path() + "/nada", {}, when, &error).isEmpty());
        QCOMPARE(error, QStringLiteral("folder not found"));
    }

    void chapterTemplate()
    {
        QTemporaryDir dir;
        const QString b = dir.path() + "/B";
        QVERIFY(fixture::write(dir.path(),
                               "Modelos/Capítulo.md",
                               "---\ndescription: x\n---\n# {{titulo}}\n{{data}}\n"));
        QVERIFY(fixture::write(
            b, "index.md", "---\nchapters: [01 Início.md]\ntemplate: Capítulo\n---\n"));
        const QDateTime when(QDate(2025, 3, 4), QTime(9, 0));
        QCOMPARE(binder::createMissingChapters(b, dir.path(), when).size(), 1);
        QCOMPARE(fixture::readText(b, "01 Início.md"), QStringLiteral("# 01 Início\n2025-03-04\n"));
        // A template that does not exist falls back to the heading.
        QVERIFY(
            fixture::write(b, "index.md", "---\nchapters: [02 Meio.md]\ntemplate: Sumido\n---\n"));
        QCOMPARE(binder::createMissingChapters(b, dir.path(), when).size(), 1);
        QCOMPARE(fixture::readText(b, "02 Meio.md"), QStringLiteral("# 02 Meio\n\n"));
    }

    void linksCannotLeadOut()
    {
        // A folder link inside the binder that leads elsewhere: nothing is made through it.
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString b = dir.path() + "/B";
        QVERIFY(fixture::write(
            b, "index.md", "---\nchapters: [atalho/Cap.md, atalho/novo/Cap.md, ok.md]\n---\n"));
        QVERIFY(QFile::link(elsewhere.path(), b + "/atalho"));
        QVERIFY(QFile::link(elsewhere.path() + "/alvo.md", b + "/ok.md"));
        QString error;
        const QStringList written
            = binder::createMissingChapters(b, dir.path(), QDateTime::currentDateTime(), &error);
        QVERIFY(written.isEmpty());
        QVERIFY(error.startsWith("chapter outside the folder: atalho/"));
        QVERIFY(
            QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBinderOutline)
#include "tst_binderoutline.moc"
