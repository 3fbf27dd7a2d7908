#include "canvas/jsoncanvas.h"
#include "support/fixturefiles.h"
#include "workspace/aliasindex.h"
#include "workspace/canvasindex.h"
#include "workspace/links/vaultindex.h"
#include "workspace/noteindexbuild.h"
#include "workspace/noteindexcache.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <utime.h>

// The note index of a real workspace folder: notes with front matter, inline tags, aliases,
// links between them and canvases pointing at them; the cache it writes, reuses and renews.
class TestNoteIndexBuild : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString newRoot()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        return root;
    }

    static QHash<QString, noteindex::Entry> byPath(const QList<noteindex::Entry> &entries)
    {
        QHash<QString, noteindex::Entry> out;
        for (const noteindex::Entry &e : entries)
            out.insert(e.path, e);
        return out;
    }

    // Moves a file's modification time without changing its bytes.
    static void touch(const QString &path, qint64 secondsFromNow)
    {
        struct utimbuf times;
        times.actime = times.modtime = time(nullptr) + secondsFromNow;
        QCOMPARE(utime(QFile::encodeName(path).constData(), &times), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath(QStringLiteral("profile")).toUtf8());
    }

    void init() { noteindex::clearAliasMemo(); }

    void indexesNotesTagsAliasesLinksAndBacklinks()
    {
        const QString root = newRoot();
        QVERIFY(fixture::write(root,
                               "Projetos/Plano.md",
                               "---\ntitle: Plano geral\ntags: [projeto/alfa, Reuniao]\naliases:\n"
                               "  - O Plano\n  - plano mestre\nautor: Ana\nextra:\n  chave: 1\n"
                               "vazio:\n---\n# Cabeçalho\n\nTexto com #ideia e #projeto/beta.\n"
                               "Volta a [[Plano]] e ![[foto.png]].\n"));
        QVERIFY(fixture::write(root,
                               "diario.md",
                               "# Dia\n\nVer [[Plano|o plano]] e [de novo](Projetos/Plano.md), "
                               "[[O Plano]] e [[manual.pdf]] e [[falta]].\n"));
        QVERIFY(fixture::write(root, "a.b.md", "sem título nem cabeçalho\n"));
        QVERIFY(fixture::write(root, "Projetos/foto.png", "png"));
        QVERIFY(fixture::write(root, "manual.pdf", "%PDF"));
        QVERIFY(
            fixture::write(root,
                           "Modelos/Reunião.md",
                           "---\ntags: [modelo]\naliases: [pauta]\n---\n[[diario]] #rascunho\n"));
        QVERIFY(fixture::write(
            root,
            "Mapa.CANVAS",
            "{\"nodes\":[{\"id\":\"1\",\"type\":\"file\",\"file\":\"Projetos/Plano.md\"},"
            "{\"id\":\"2\",\"type\":\"file\",\"file\":\"projetos/plano.md\"},"
            "{\"id\":\"3\",\"type\":\"text\",\"text\":\"ver [[diario]]\"}],\"edges\":[],"
            "\"metadata\":{\"frontmatter\":{\"tags\":\"quadro, #mapa,, quadro\","
            "\"aliases\":[\"Mapa mental\"]}}}"));
        QVERIFY(fixture::write(root, "Mapa.canvas.bak", "{}"));
        QVERIFY(fixture::write(root, "quebrado.canvas", "{nao e json"));

        QList<noteindex::CanvasEntry> canvases;
        const QList<noteindex::Entry> entries = noteindex::build(root, &canvases);
        QCOMPARE(entries.size(), 4);
        // Ordered by path without regard to case.
        QCOMPARE(entries.at(0).path, QStringLiteral("a.b.md"));
        QCOMPARE(entries.at(3).path, QStringLiteral("Projetos/Plano.md"));
        const auto notes = byPath(entries);

        const noteindex::Entry plano = notes.value("Projetos/Plano.md");
        QCOMPARE(plano.title, QStringLiteral("Plano geral"));
        QCOMPARE(plano.tags, (QStringList{"ideia", "projeto/alfa", "projeto/beta", "Reuniao"}));
        QCOMPARE(plano.aliases, (QStringList{"O Plano", "plano mestre"}));
        QCOMPARE(plano.fmv, 3);
        QCOMPARE(plano.frontmatter.value("tags"), QStringLiteral("projeto/alfa, Reuniao"));
        QCOMPARE(plano.frontmatter.value("aliases"), QStringLiteral("O Plano, plano mestre"));
        QCOMPARE(plano.frontmatter.value("autor"), QStringLiteral("Ana"));
        QVERIFY(plano.frontmatter.contains("vazio"));
        QCOMPARE(plano.listKeys, (QStringList{"tags", "aliases"}));
        QCOMPARE(plano.nestedKeys, QStringList{"extra"});
        QCOMPARE(plano.image, QStringLiteral("Projetos/foto.png"));
        // A link to itself counts; the canvas shows it twice in two spellings: once.
        QCOMPARE(plano.linkTargets, (QStringList{"Projetos/foto.png", "Projetos/Plano.md"}));
        QCOMPARE(plano.links, 2);
        QCOMPARE(plano.backlinks, 3); // itself, diario (twice written, once counted), canvas
        QCOMPARE(plano.size, QFileInfo(root + "/Projetos/Plano.md").size());

        const noteindex::Entry diario = notes.value("diario.md");
        QCOMPARE(diario.title, QStringLiteral("Dia"));
        // The PDF is a target but nobody's backlink; the missing note is no target.
        QCOMPARE(diario.linkTargets, (QStringList{"manual.pdf", "Projetos/Plano.md"}));
        QCOMPARE(diario.words, 14);
        // The template's link and the canvas's text card count; the template's tags do not.
        QCOMPARE(diario.backlinks, 2);

        QCOMPARE(notes.value("a.b.md").title, QStringLiteral("a.b"));
        const noteindex::Entry modelo = notes.value("Modelos/Reunião.md");
        QVERIFY(modelo.tool);
        QVERIFY(modelo.tags.isEmpty());
        QVERIFY(modelo.aliases.isEmpty());

        // The canvas index: the upper-case suffix counts, the backup and the broken file do not.
        QCOMPARE(canvases.size(), 1);
        QCOMPARE(canvases.at(0).path, QStringLiteral("Mapa.CANVAS"));
        QCOMPARE(canvases.at(0).tags, (QStringList{"mapa", "quadro"}));
        QCOMPARE(canvases.at(0).aliases, QStringList{"Mapa mental"});
        QCOMPARE(canvases.at(0).linkTargets, (QStringList{"diario.md", "Projetos/Plano.md"}));
        QCOMPARE(canvases.at(0).v, 2);

        // Both caches read back as written, and the alias memo sees notes and canvases.
        const QString cache = noteindex::cacheFile(root);
        const auto cached = noteindex::readCache(cache);
        QCOMPARE(cached.size(), 4);
        QCOMPARE(cached.value("Projetos/Plano.md").tags, plano.tags);
        QCOMPARE(cached.value("Projetos/Plano.md").backlinks, 3);
        QCOMPARE(noteindex::readCanvasCache(noteindex::canvasCacheFile(cache)).size(), 1);
        const noteindex::AliasIndex aliases = noteindex::cachedAliases(root);
        QCOMPARE(aliases.paths.value("o plano"), QStringList{"Projetos/Plano.md"});
        QCOMPARE(aliases.paths.value("mapa mental"), QStringList{"Mapa.CANVAS"});
        QVERIFY(!aliases.paths.contains("pauta"));
    }

    void reusesUnchangedNotesAndRereadsChangedOnes()
    {
        const QString root = newRoot();
        QVERIFY(fixture::write(root, "um.md", "#antes\n"));
        QVERIFY(fixture::write(root, "dois.md", "#fixo\n"));
        const QString cache = noteindex::cacheFile(root);
        QCOMPARE(noteindex::build(root).size(), 2);
        const QDateTime written = QFileInfo(cache).lastModified();

        // A cache line that the build would reuse keeps its (planted) content.
        QHash<QString, noteindex::Entry> table = noteindex::readCache(cache);
        noteindex::Entry planted = table.value("dois.md");
        planted.title = QStringLiteral("do cache");
        table.insert("dois.md", planted);
        // A line of an older format is read again even though the file did not change.
        noteindex::Entry old = table.value("um.md");
        old.fmv = 2;
        old.tags = {QStringLiteral("velha")};
        table.insert("um.md", old);
        QVERIFY(noteindex::writeCache(cache, table.values()));
        auto notes = byPath(noteindex::build(root));
        QCOMPARE(notes.value("dois.md").title, QStringLiteral("do cache"));
        QCOMPARE(notes.value("um.md").tags, QStringList{"antes"});
        QCOMPARE(notes.value("um.md").fmv, 3);

        // Same size, new time: read again.
        QVERIFY(fixture::write(root, "dois.md", "#novo\n"));
        touch(root + "/dois.md", 5);
        notes = byPath(noteindex::build(root));
        QCOMPARE(notes.value("dois.md").tags, QStringList{"novo"});
        QCOMPARE(notes.value("dois.md").title, QStringLiteral("dois"));

        // Nothing changed: the cache file is left untouched.
        const QDateTime before = QFileInfo(cache).lastModified();
        QTest::qWait(20);
        noteindex::build(root);
        QCOMPARE(QFileInfo(cache).lastModified(), before);
        QVERIFY(before >= written);

        // A deleted note leaves the cache at the next build.
        QVERIFY(QFile::remove(root + "/um.md"));
        QCOMPARE(noteindex::build(root).size(), 1);
        QCOMPARE(noteindex::readCache(cache).size(), 1);
    }

    void notesOfATaskBoardCarryTheirTask()
    {
        const QString root = newRoot();
        const QString board = root + "/Obra.zut";
        QVERIFY(fixture::write(board + "/statuses.ndjson",
                               QByteArray("{\"id\":\"s1\",\"name\":\"A fazer\",\"rank\":\"a\"}\n"
                                          "{\"id\":\"s2\",\"name\":\"Feito\",\"rank\":\"b\"}\n")));
        QVERIFY(fixture::write(board + "/tags.ndjson",
                               QByteArray("{\"id\":\"g1\",\"name\":\"urgente\"}\n")));
        QVERIFY(fixture::write(
            board + "/tasks.ndjson",
            QByteArray("{\"id\":\"t1\",\"title\":\"Fundação\",\"status\":\"s2\",\"priority\":2,"
                       "\"due\":\"2026-01-05\",\"effortHours\":2.5,\"tags\":[\"g1\",\"g1\"],"
                       "\"checklist\":[{\"text\":\"a\",\"done\":true},{\"text\":\"b\"},"
                       "{\"text\":\"\"}]}\n"
                       "{\"id\":\"t2\",\"title\":\"Paredes\",\"note\":\"Paredes.MD\","
                       "\"status\":\"s1\"}\n"
                       "{\"id\":\"t3\",\"title\":\"Apagada\",\"deleted\":true}\n")));
        QVERIFY(fixture::write(board + "/plan.ndjson",
                               QByteArray("{\"id\":\"t2\",\"parent\":\"t1\",\"assignees\":"
                                          "[\" Ana \",\"\",\"Bia\"]}\n")));
        QVERIFY(fixture::write(board + "/task_t1.md", QByteArray("# Fundação\n")));
        QVERIFY(fixture::write(board + "/Paredes.MD", QByteArray("# Paredes\n")));
        QVERIFY(fixture::write(board + "/task_t3.md", QByteArray("x\n")));
        QVERIFY(fixture::write(board + "/sub/task_t1.md", QByteArray("x\n")));
        const auto notes = byPath(noteindex::build(root));

        const QMap<QString, QString> t1 = notes.value("Obra.zut/task_t1.md").task;
        QCOMPARE(t1.value("board"), QStringLiteral("Obra"));
        QCOMPARE(t1.value("status"), QStringLiteral("Feito"));
        QCOMPARE(t1.value("column"), QStringLiteral("2"));
        QCOMPARE(t1.value("done"), QStringLiteral("true"));
        QCOMPARE(t1.value("archived"), QStringLiteral("false"));
        QCOMPARE(t1.value("priority"), QStringLiteral("2"));
        QCOMPARE(t1.value("due"), QStringLiteral("2026-01-05"));
        QCOMPARE(t1.value("effort"), QStringLiteral("2.5"));
        QCOMPARE(t1.value("progress"), QStringLiteral("0"));
        QCOMPARE(t1.value("tags"), QStringLiteral("urgente"));
        QCOMPARE(t1.value("checklist"), QStringLiteral("1/2"));

        const QMap<QString, QString> t2 = notes.value("Obra.zut/Paredes.MD").task;
        QCOMPARE(t2.value("done"), QStringLiteral("false"));
        QCOMPARE(t2.value("effort"), QStringLiteral("1"));
        QCOMPARE(t2.value("assignees"), QStringLiteral("Ana, Bia"));
        QCOMPARE(t2.value("parent"), QStringLiteral("Fundação"));
        QVERIFY(!t2.contains("priority"));

        // A deleted task and a note below the bundle's own folder get nothing.
        QVERIFY(notes.value("Obra.zut/task_t3.md").task.isEmpty());
        QVERIFY(notes.value("Obra.zut/sub/task_t1.md").task.isEmpty());
        // The fields travel through the cache.
        QCOMPARE(noteindex::readCache(noteindex::cacheFile(root)).value("Obra.zut/task_t1.md").task,
                 t1);
    }

    void emptyOrMissingRootWritesNothing()
    {
        QVERIFY(noteindex::build(QString()).isEmpty());
        const QString missing = m_tmp.filePath(QStringLiteral("nao-existe"));
        QVERIFY(noteindex::build(missing).isEmpty());
        QVERIFY(!QFileInfo::exists(noteindex::cacheFile(missing)));
        const QString file = m_tmp.filePath(QStringLiteral("arquivo.md"));
        QVERIFY(fixture::write(file, QByteArray("x")));
        QVERIFY(noteindex::build(file).isEmpty());
    }

    void canvasCacheIsCreatedOnlyWhenThereAreCanvases()
    {
        const QString root = newRoot();
        QVERIFY(fixture::write(root, "nota.md", "texto\n"));
        noteindex::build(root);
        const QString canvasCache = noteindex::canvasCacheFile(noteindex::cacheFile(root));
        QVERIFY(!QFileInfo::exists(canvasCache));
        QVERIFY(fixture::write(root, "q.canvas", "{\"nodes\":[],\"edges\":[]}"));
        noteindex::build(root);
        QCOMPARE(noteindex::readCanvasCache(canvasCache).size(), 1);
        // The last canvas deleted: an empty cache, not a stale one.
        QVERIFY(QFile::remove(root + "/q.canvas"));
        noteindex::build(root);
        QVERIFY(QFileInfo::exists(canvasCache));
        QCOMPARE(QFileInfo(canvasCache).size(), 0);
    }

    void canvasIndexKeepsItsLimitsAndRebuildsOldLines()
    {
        const QString root = newRoot();
        // A canvas over 4 MiB is passed over without counting.
        QVERIFY(fixture::write(root + "/0000-grande.canvas",
                               "{\"nodes\":[],\"x\":\""
                                   + QByteArray(noteindex::kMaxCanvasBytes, 'x') + "\"}"));
        for (int i = 1; i <= noteindex::kMaxCanvases + 1; ++i) {
            QVERIFY(
                fixture::write(root + QStringLiteral("/q%1.canvas").arg(i, 4, 10, QLatin1Char('0')),
                               QByteArray("{\"nodes\":[]}")));
        }
        const notelinks::VaultIndex index(root);
        const QString cache = noteindex::canvasCacheFile(noteindex::cacheFile(root));
        QList<noteindex::CanvasEntry> entries = noteindex::canvasEntries(index, QString());
        QCOMPARE(entries.size(), noteindex::kMaxCanvases);
        QCOMPARE(entries.first().path, QStringLiteral("q0001.canvas"));
        QCOMPARE(entries.last().path, QStringLiteral("q2000.canvas"));

        // Unchanged: the cache keeps its time. A line of an older format is rebuilt.
        const QDateTime written = QFileInfo(cache).lastModified();
        QTest::qWait(20);
        noteindex::canvasEntries(index, cache);
        QCOMPARE(QFileInfo(cache).lastModified(), written);
        QByteArray lines = fixture::read(cache);
        lines.replace("\"v\":2", "\"v\":1");
        lines.replace("\"linkTargets\":[]", "\"linkTargets\":[\"antigo.md\"]");
        QVERIFY(fixture::write(cache, lines));
        entries = noteindex::canvasEntries(index, cache);
        QCOMPARE(entries.first().v, 2);
        QVERIFY(entries.first().linkTargets.isEmpty());
    }

    void largeNotesAreCutAtALineOrACharacter()
    {
        const QString root = newRoot();
        // Lines up to past 5 MiB; the tag on the last line lies beyond the limit.
        QByteArray lines;
        while (lines.size() < 5 * 1024 * 1024)
            lines += "linha de texto comum\n";
        QVERIFY(fixture::write(root + "/linhas.md", "#inicio\n" + lines + "#fim\n"));
        // No line feed at all, with a three-byte character straddling the limit.
        QByteArray word(noteindex::kMaxNoteBytes - 1, 'a');
        word += "\xe2\x82\xac"; // "€" starts one byte before the limit
        word += QByteArray(1024 * 1024, 'b');
        QVERIFY(fixture::write(root + "/palavra.md", word));
        const auto notes = byPath(noteindex::build(root));
        QCOMPARE(notes.value("linhas.md").tags, QStringList{"inicio"});
        QCOMPARE(notes.value("palavra.md").words, 1);
        QCOMPARE(notes.value("palavra.md").size, qint64(word.size()));
    }

    void firstImageSkipsNotesAndRemoteImages()
    {
        const QString root = newRoot();
        QVERIFY(fixture::write(root, "outra.md", "x\n"));
        QVERIFY(fixture::write(root, "pasta/minha foto.PNG", "png"));
        QVERIFY(fixture::write(root,
                               "pasta/nota.md",
                               "![[outra]] ![web](https://exemplo.com/a.png) ![d](data:abc.png) "
                               "![local](<minha%20foto.PNG>)\n"));
        const auto notes = byPath(noteindex::build(root));
        QCOMPARE(notes.value("pasta/nota.md").image, QStringLiteral("pasta/minha foto.PNG"));
        QVERIFY(notes.value("outra.md").image.isEmpty());
    }

    void canvasTagsFromStringsAndArrays_data()
    {
        QTest::addColumn<QByteArray>("frontmatter");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("string") << QByteArray("{\"tags\":\"a, #b,, c\"}")
                                << QStringList{"a", "b", "c"};
        QTest::newRow("array") << QByteArray("{\"tag\":[\"x,y\",\"#b\",\"B\"]}")
                               << QStringList{"b", "x,y"};
        QTest::newRow("too long") << ("{\"tags\":[\"" + QByteArray(257, 'l') + "\",\"ok\"]}")
                                  << QStringList{"ok"};
        QTest::newRow("too deep") << ("{\"tags\":[\"" + QByteArray(32, '/') + "x\"]}")
                                  << QStringList();
    }

    void canvasTagsFromStringsAndArrays()
    {
        QFETCH(QByteArray, frontmatter);
        QFETCH(QStringList, tags);
        jsoncanvas::Canvas canvas;
        QVERIFY(jsoncanvas::parse(
            "{\"nodes\":[],\"metadata\":{\"frontmatter\":" + frontmatter + "}}", &canvas));
        noteindex::CanvasEntry entry;
        noteindex::canvasTagsAndAliases(canvas, &entry);
        QCOMPARE(entry.tags, tags);
    }
};

QTEST_GUILESS_MAIN(TestNoteIndexBuild)
#include "tst_noteindexbuild.moc"
