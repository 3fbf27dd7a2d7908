#include "ai/prompts/promptlib.h"

#include <QtTest>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestPromptLib : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("pt_BR"))); }

    void frontMatter()
    {
        int offset = -1;
        const QString text
            = QStringLiteral("---\nName: 'Revisar'\ndescription: \"x\ntitle: T\n---\ncorpo");
        auto map = promptlib::readFrontMatter(text, &offset);
        QCOMPARE(map.value("name"), QStringLiteral("Revisar"));
        QCOMPARE(map.value("description"), QStringLiteral("\"x")); // a quote at one end stays
        QCOMPARE(offset, text.indexOf(QStringLiteral("corpo")));
        map = promptlib::readFrontMatter("---\r\nname: a\r\n...\r\nbody", &offset);
        QCOMPARE(map.value("name"), QStringLiteral("a"));
        QCOMPARE(QStringLiteral("---\r\nname: a\r\n...\r\nbody").mid(offset),
                 QStringLiteral("body"));
        // Closed at once: no map, but the body moves after the second line.
        map = promptlib::readFrontMatter("---\n---\nb", &offset);
        QVERIFY(map.isEmpty());
        QCOMPARE(offset, 8);
        // Not closed: no front matter at all.
        map = promptlib::readFrontMatter("---\nname: a\n", &offset);
        QVERIFY(map.isEmpty());
        QCOMPARE(offset, 0);
        map = promptlib::readFrontMatter("x\n---\n", &offset);
        QVERIFY(map.isEmpty());
        // Later keys win; lines without a key are ignored.
        map = promptlib::readFrontMatter("---\n:x\nno colon\na: 1\nA: 2\n---\n", &offset);
        QCOMPARE(map.size(), 1);
        QCOMPARE(map.value("a"), QStringLiteral("2"));
    }

    void parse()
    {
        auto p = promptlib::parse("/w/Prompts/a.b.md", "só corpo");
        QCOMPARE(p.name, QStringLiteral("a.b"));
        QCOMPARE(p.body, QStringLiteral("só corpo"));
        QVERIFY(p.description.isEmpty());
        p = promptlib::parse("/w/x.md", "---\ntitle: Título\nname:\ndescription: d\n---\nb");
        QCOMPARE(p.name, QStringLiteral("Título"));
        QCOMPARE(p.description, QStringLiteral("d"));
        QCOMPARE(p.body, QStringLiteral("b"));
        p = promptlib::parse("/w/y.md", "---\nname: n\n");
        QCOMPARE(p.name, QStringLiteral("y"));
        QCOMPARE(p.body, QStringLiteral("---\nname: n\n"));
    }

    void placeholders()
    {
        promptlib::Values v;
        v.selection = QStringLiteral("sel {file}");
        v.file = QStringLiteral("/a.md");
        v.folder = QStringLiteral("w");
        v.name = QStringLiteral("a.md");
        v.language = QStringLiteral("markdown");
        QCOMPARE(
            promptlib::fillPlaceholders(
                "{seleção}|{selecao}|{Seleção}|{file}{file}|{arquivo}|{pasta}{folder}|{nome}{name}|"
                "{linguagem}{language}",
                v),
            QStringLiteral("sel /a.md|sel /a.md|{Seleção}|/a.md/a.md|/a.md|ww|a.mda.md|"
                           "markdownmarkdown"));
    }

    void listing()
    {
        QTemporaryDir dir;
        QVERIFY(promptlib::listPrompts(dir.path()).isEmpty());
        QVERIFY(promptlib::folder(dir.path()).isEmpty());
        QVERIFY(promptlib::listPrompts(QString()).isEmpty());
        const QString prompts = dir.filePath("Prompts");
        write(prompts + "/zeta.md", "---\nname: Álgebra\n---\nA");
        write(prompts + "/sub/beta.MD", "B");
        write(prompts + "/.oculto.md", "H");
        write(prompts + "/.pasta/c.md", "C");
        write(prompts + "/notas.txt", "T");
        write(prompts + "/node_modules/d.md", "D");
        const auto list = promptlib::listPrompts(dir.path());
        QStringList names;
        for (const auto &p : list)
            names << p.name;
        QCOMPARE(names, (QStringList{"Álgebra", "beta", "d"}));
        QCOMPARE(list.first().path, prompts + "/zeta.md");
        QCOMPARE(promptlib::folder(dir.path()), prompts);
    }

    void ensureFolder()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("novo/espaço");
        QCOMPARE(promptlib::ensureFolder(root), root + "/Prompts");
        QVERIFY(QFileInfo(root + "/Prompts").isDir());
        QCOMPARE(promptlib::ensureFolder(root), root + "/Prompts");
        QVERIFY(promptlib::ensureFolder(QString()).isEmpty());
        write(dir.filePath("arquivo"), "x");
        QVERIFY(promptlib::ensureFolder(dir.filePath("arquivo")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPromptLib)
#include "tst_promptlib.moc"
