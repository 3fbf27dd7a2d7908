#include "app/files/linkrewrite.h"
#include "canvas/jsoncanvas.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

// The paths and wiki links of a canvas after a file or folder was renamed.
class TestJsonCanvas : public QObject
{
    Q_OBJECT

private:
    static jsoncanvas::Canvas canvasOf(const QByteArray &json)
    {
        jsoncanvas::Canvas canvas;
        if (!jsoncanvas::parse(json, &canvas))
            qFatal("bad canvas");
        return canvas;
    }
    static QString nodeValue(const jsoncanvas::Canvas &canvas, int i, const char *key)
    {
        return canvas.document.value(QLatin1String("nodes"))
            .toArray()
            .at(i)
            .toObject()
            .value(QLatin1String(key))
            .toString();
    }

private slots:
    void fileCardsAndBackgroundsFollow_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("oldRel");
        QTest::addColumn<QString>("newRel");
        QTest::addColumn<QString>("expected");
        QTest::newRow("moved into a folder") << "A.md"
                                             << "A.md"
                                             << "sub/A.md"
                                             << "sub/A.md";
        QTest::newRow("under a renamed folder") << "fotos/2024/a.png"
                                                << "fotos"
                                                << "imagens"
                                                << "imagens/2024/a.png";
        QTest::newRow("case only") << "a.png"
                                   << "a.png"
                                   << "A.png"
                                   << "A.png";
        QTest::newRow("written in another case") << "FOTO.PNG"
                                                 << "foto.png"
                                                 << "x.png"
                                                 << "x.png";
        QTest::newRow("backslashes") << "sub\\a.png"
                                     << "sub/a.png"
                                     << "b.png"
                                     << "b.png";
        QTest::newRow("only a shared prefix") << "fotos2/a.png"
                                              << "fotos"
                                              << "imagens"
                                              << "";
        QTest::newRow("other file") << "b.png"
                                    << "a.png"
                                    << "c.png"
                                    << "";
    }
    void fileCardsAndBackgroundsFollow()
    {
        QFETCH(QString, written);
        QFETCH(QString, oldRel);
        QFETCH(QString, newRel);
        QFETCH(QString, expected);
        QJsonObject file{{"id", "1"}, {"type", "file"}, {"file", written}, {"x", 3}};
        QJsonObject group{{"id", "2"}, {"type", "group"}, {"background", written}};
        QJsonObject doc{{"nodes", QJsonArray{file, group}}, {"edges", QJsonArray{}}, {"extra", 1}};
        jsoncanvas::Canvas canvas{doc};
        const int changed = canvas.renamePaths(oldRel, newRel, {}, QString(), QString());
        QCOMPARE(changed, expected.isEmpty() ? 0 : 2);
        QCOMPARE(nodeValue(canvas, 0, "file"), expected.isEmpty() ? written : expected);
        QCOMPARE(nodeValue(canvas, 1, "background"), expected.isEmpty() ? written : expected);
        // What the rename does not concern stays.
        QCOMPARE(canvas.document.value(QLatin1String("extra")).toInt(), 1);
        QCOMPARE(canvas.document.value(QLatin1String("nodes"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .value(QLatin1String("x")),
                 QJsonValue(3));
    }

    void noRenameChangesNothing()
    {
        jsoncanvas::Canvas canvas = canvasOf(R"({"nodes":[{"type":"file","file":"a.md"}]})");
        QCOMPARE(canvas.renamePaths(QStringLiteral("."), QStringLiteral("b.md"), {}, {}, {}), 0);
        QCOMPARE(canvas.renamePaths(QStringLiteral("a.md"), QStringLiteral("a.md"), {}, {}, {}), 0);
        QCOMPARE(canvas.renamePaths(QString(), QStringLiteral("b.md"), {}, {}, {}), 0);
    }

    void pathsRelativeToTheCanvasFolder()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("docs"))));
        const QString canvasPath = root.filePath(QStringLiteral("docs/q.canvas"));
        jsoncanvas::Canvas canvas = canvasOf(
            R"({"nodes":[{"type":"file","file":"img.png"},{"type":"file","file":"../fora.png"}]})");
        QCOMPARE(canvas.renamePaths(QStringLiteral("docs/img.png"),
                                    QStringLiteral("docs/foto.png"),
                                    {},
                                    root.path(),
                                    canvasPath),
                 1);
        QCOMPARE(nodeValue(canvas, 0, "file"), QStringLiteral("docs/foto.png"));
        QCOMPARE(nodeValue(canvas, 1, "file"), QStringLiteral("../fora.png"));

        // When the root has an img.png of its own, the card means that one.
        QFile own(root.filePath(QStringLiteral("img.png")));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        jsoncanvas::Canvas again = canvasOf(R"({"nodes":[{"type":"file","file":"img.png"}]})");
        QCOMPARE(again.renamePaths(QStringLiteral("docs/img.png"),
                                   QStringLiteral("docs/foto.png"),
                                   {},
                                   root.path(),
                                   canvasPath),
                 0);
    }

    void textCardsGoThroughTheRewriter()
    {
        QTemporaryDir root;
        bool ok = false;
        const linkrewrite::LinkRename rename
            = linkrewrite::makeLinkRename(root.path(),
                                          root.filePath(QStringLiteral("A.md")),
                                          root.filePath(QStringLiteral("B.md")),
                                          &ok);
        QVERIFY(ok);
        const QString canvasPath = root.filePath(QStringLiteral("c.canvas"));
        jsoncanvas::Canvas canvas = canvasOf(
            R"({"nodes":[{"type":"text","text":"ver [[A]] e [[A|x]]"},{"type":"text","text":"nada"}]})");
        const int changed = canvas.renamePaths(
            QStringLiteral("A.md"),
            QStringLiteral("B.md"),
            [&](const QString &text) {
                return linkrewrite::reescreveLinks(canvasPath, text, {rename});
            },
            root.path(),
            canvasPath);
        QCOMPARE(changed, 1);
        QCOMPARE(nodeValue(canvas, 0, "text"), QStringLiteral("ver [[B]] e [[B|x]]"));
    }

    void writingKeepsTheFileAsItWas()
    {
        const QByteArray before
            = "{\n  \"nodes\": [\n"
              "    {\"type\":\"file\", \"id\":\"1\", \"file\":\"A.md\", "
              "\"z\":[1,{\"file\":\"A.md\"}]},\n"
              "    {\"id\":\"2\",\"type\":\"text\",\"text\":\"ver [[A]] \\\"x\\\"\"}\n"
              "  ],\n  \"edges\": [], \"zz\": \"fim\"\n}\n";
        jsoncanvas::Canvas canvas = canvasOf(before);
        QCOMPARE(jsoncanvas::serialize(canvas), before);
        const int changed = canvas.renamePaths(
            QStringLiteral("A.md"),
            QStringLiteral("pasta/Ção.md"),
            [](const QString &text) {
                return QString(text).replace(QStringLiteral("[[A]]"), QStringLiteral("[[B]]"));
            },
            QString(),
            QString());
        QCOMPARE(changed, 2);
        QByteArray expected = before;
        expected.replace("\"file\":\"A.md\", \"z\"",
                         QStringLiteral("\"file\":\"pasta/Ção.md\", \"z\"").toUtf8());
        expected.replace("[[A]]", "[[B]]");
        QCOMPARE(QString::fromUtf8(jsoncanvas::serialize(canvas)), QString::fromUtf8(expected));
    }

    void readingAndWriting()
    {
        QTemporaryDir dir;
        jsoncanvas::Canvas canvas;
        QString error;
        QVERIFY(!jsoncanvas::parse("[1,2]", &canvas, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!jsoncanvas::parse("{nope", &canvas, &error));
        const QString path = dir.filePath(QStringLiteral("big.canvas"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"nodes":[],"edges":[]})");
        f.close();
        QVERIFY(!jsoncanvas::readFile(path, 4, &canvas, &error));
        QVERIFY(jsoncanvas::readFile(path, jsoncanvas::kMaxFileBytes, &canvas, &error));
        jsoncanvas::Canvas back;
        QVERIFY(jsoncanvas::parse(jsoncanvas::serialize(canvas), &back));
        QCOMPARE(back.document, canvas.document);
        QVERIFY(!jsoncanvas::readFile(
            dir.filePath(QStringLiteral("none.canvas")), jsoncanvas::kMaxFileBytes, &canvas));
    }
};

QTEST_GUILESS_MAIN(TestJsonCanvas)
#include "tst_jsoncanvas.moc"
