#include "academic/docprofile.h"
#include "academic/norms/layoutprofile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Norm files read into layout profiles, found in the workspace's norms folder, and the norm
// that a note names in its front matter or through its binder.
class TestLayoutProfile : public QObject
{
    Q_OBJECT

private slots:
    void defaultProfileIsTheProgramLayout()
    {
        const layoutprofile::Profile profile;
        QVERIFY(profile.key.isEmpty());
        QCOMPARE(profile.paper, QStringLiteral("A4"));
        QCOMPARE(profile.marginLeft, 30.0);
        QCOMPARE(profile.marginTop, 30.0);
        QCOMPARE(profile.marginRight, 20.0);
        QCOMPARE(profile.marginBottom, 20.0);
        QCOMPARE(profile.fonts, QStringList{"Times New Roman"});
        QCOMPARE(profile.fontSize, 12.0);
    }

    void parseRules_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("error");
        QTest::newRow("key trimmed and lower-cased") << QByteArray(R"({"key": " ABNT "})") << "abnt"
                                                     << "";
        QTest::newRow("schema 1.0") << QByteArray(R"({"schema": 1.0, "key": "a"})") << "a"
                                    << "";
        QTest::newRow("schema null") << QByteArray(R"({"schema": null, "key": "a"})") << "a"
                                     << "";
        QTest::newRow("schema 2") << QByteArray(R"({"schema": 2, "key": "a"})") << ""
                                  << "newer profile version";
        QTest::newRow("schema 1.5") << QByteArray(R"({"schema": 1.5, "key": "a"})") << ""
                                    << "newer profile version";
        QTest::newRow("schema text") << QByteArray(R"({"schema": "1", "key": "a"})") << ""
                                     << "newer profile version";
        QTest::newRow("no key") << QByteArray(R"({"name": "x"})") << ""
                                << "profile without key";
        QTest::newRow("array root") << QByteArray("[1]") << ""
                                    << "invalid JSON: ";
        QTest::newRow("broken") << QByteArray("{") << ""
                                << "invalid JSON: ";
    }

    void parseRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QFETCH(QString, error);
        QString got;
        const layoutprofile::Profile profile = layoutprofile::parse(json, &got);
        QCOMPARE(profile.key, key);
        if (error.isEmpty())
            QVERIFY(got.isEmpty());
        else
            QVERIFY2(got.startsWith(error), qPrintable(got));
    }

    void parseReadsPageAndText()
    {
        const layoutprofile::Profile profile = layoutprofile::parse(R"({
            "key": "tese", "name": "",
            "page": {"paper": "letter", "margins": {"left": 25, "inner": 35, "right": 15, "top": 10}},
            "text": {"font": [" ", "Arial", " Liberation Serif "], "size": 11}
        })");
        QCOMPARE(profile.key, QStringLiteral("tese"));
        QCOMPARE(profile.name, QString());
        QCOMPARE(profile.paper, QStringLiteral("letter"));
        QCOMPARE(profile.marginLeft, 35.0);
        QCOMPARE(profile.marginRight, 15.0);
        QCOMPARE(profile.marginTop, 10.0);
        QCOMPARE(profile.marginBottom, 20.0);
        QCOMPARE(profile.fonts, (QStringList{"Arial", "Liberation Serif"}));
        QCOMPARE(profile.fontSize, 11.0);
        QCOMPARE(layoutprofile::parse(R"({"key": "x"})").name, QStringLiteral("x"));
        QCOMPARE(layoutprofile::parse(R"({"key": "x", "text": {"font": 12}})").fonts,
                 QStringList{"Times New Roman"});
    }

    void findAndNoteNorms()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QString error;
        // No templates folder: no norms folder.
        QVERIFY(!layoutprofile::find(root, QStringLiteral("abnt"), nullptr, &error));
        QCOMPARE(error, QStringLiteral("profile not found: abnt"));

        const QString norms = root + QStringLiteral("/Modelos/Normas");
        write(norms + "/tese.json", R"({"key": "abnt", "page": {"paper": "letter"}})");
        write(norms + "/quebrada.json", "{");
        write(norms + "/outra.json", R"({"key": "quebrada"})");
        QCOMPARE(layoutprofile::folder(root), norms);
        layoutprofile::Profile found;
        QVERIFY(layoutprofile::find(root, QStringLiteral("tese"), &found));
        QCOMPARE(found.key, QStringLiteral("abnt"));
        // A name that is a key of another file finds that file.
        found = {};
        QVERIFY(layoutprofile::find(root, QStringLiteral(" ABNT "), &found));
        QCOMPARE(found.paper, QStringLiteral("letter"));
        // A name from a note never reaches a file outside the norms folder.
        write(root + "/Modelos/fora.json", R"({"key": "fora", "page": {"paper": "letter"}})");
        write(root + "/fora.json", R"({"key": "fora2", "page": {"paper": "letter"}})");
        QVERIFY(!layoutprofile::find(root, QStringLiteral("../fora"), &found));
        QVERIFY(!layoutprofile::find(root, QStringLiteral("../../fora"), &found));
        QVERIFY(!layoutprofile::find(root, root + QStringLiteral("/fora"), &found));
        // A broken file named after the norm hides the valid file of that key.
        QVERIFY(!layoutprofile::find(root, QStringLiteral("quebrada"), &found, &error));
        QVERIFY(error.startsWith(QStringLiteral("invalid JSON: ")));

        // The note's own front matter names the norm; "none" names none.
        layoutprofile::Profile out;
        out.paper = QStringLiteral("sentinel");
        const QString note = root + QStringLiteral("/nota.md");
        QVERIFY(!docprofile::forWorkspace(root, note, QStringLiteral("# sem norma\n"), out));
        QVERIFY(!docprofile::forWorkspace(root, note, "---\nnorma: nenhuma\n---\n", out));
        QVERIFY(!docprofile::forWorkspace(root, note, "---\nlayout: inexistente\n---\n", out));
        QCOMPARE(out.paper, QStringLiteral("sentinel"));
        QVERIFY(docprofile::forWorkspace(root, note, "---\nnorma: tese\n---\ntexto\n", out));
        QCOMPARE(out.key, QStringLiteral("abnt"));

        // A chapter of a binder takes the norm its index note names.
        write(root + "/livro/index.md", "---\nchapters:\n  - cap1.md\nlayout: abnt\n---\n");
        write(root + "/livro/cap1.md", "# Um\n");
        out = {};
        QVERIFY(docprofile::forWorkspace(root, root + "/livro/cap1.md", "# Um\n", out));
        QCOMPARE(out.paper, QStringLiteral("letter"));
        // The note's own "none" wins over the binder's norm.
        QVERIFY(!docprofile::forWorkspace(
            root, root + "/livro/cap1.md", "---\nlayout: none\n---\n# Um\n", out));
    }
};

QTEST_MAIN(TestLayoutProfile)
#include "tst_layoutprofile.moc"
