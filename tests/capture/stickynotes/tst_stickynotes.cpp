#include "capture/stickynotes/stickynotes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

stickynotes::Note onlyNote(const QByteArray &json)
{
    const stickynotes::Snapshot s = stickynotes::parse(json);
    return s.notes.value(0);
}

} // namespace

// The sticky notes' stored form, checklist lines and colour themes.
class TestStickyNotes : public QObject
{
    Q_OBJECT

private slots:
    void unreadableStoreIsEmpty_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blanks") << QByteArray("  \n\t ");
        QTest::newRow("array") << QByteArray("[{\"id\":\"a\"}]");
        QTest::newRow("broken") << QByteArray("{\"notes\":[");
    }

    void unreadableStoreIsEmpty()
    {
        QFETCH(QByteArray, json);
        const stickynotes::Snapshot s = stickynotes::parse(json);
        QVERIFY(s.visible);
        QCOMPARE(s.version, 1);
        QVERIFY(s.notes.isEmpty());
    }

    // Wrong types and missing keys take the defaults; non-objects in "notes" are dropped.
    void fieldDefaults()
    {
        const stickynotes::Snapshot s = stickynotes::parse(
            R"({"version":7,"visible":"no","notes":[3,"x",{"id":"a","text":5,"x":-300,"y":12.5,
                "w":50,"h":119,"color":"","collapsed":"yes"},{"id":"b","color":"pink",
                "x":1e12,"w":400,"h":300,"collapsed":true,"text":"linha"}]})");
        QCOMPARE(s.version, 7);
        QVERIFY(s.visible);
        QCOMPARE(s.notes.size(), 2);
        const stickynotes::Note a = s.notes.at(0);
        QCOMPARE(a.id, QStringLiteral("a"));
        QCOMPARE(a.text, QString());
        QCOMPARE(a.x, -300);
        QCOMPARE(a.y, 80);
        QCOMPARE(a.w, 120);
        QCOMPARE(a.h, 120);
        QCOMPARE(a.color, QStringLiteral("yellow"));
        QVERIFY(!a.collapsed);
        const stickynotes::Note b = s.notes.at(1);
        QCOMPARE(b.color, QStringLiteral("pink"));
        QCOMPARE(b.x, 80);
        QCOMPARE(b.w, 400);
        QCOMPARE(b.h, 300);
        QVERIFY(b.collapsed);
        QCOMPARE(b.text, QStringLiteral("linha"));
    }

    // A note without an id gets a fresh one at each read, and keeps the one written back.
    void missingIdIsMadeAndKept()
    {
        const QByteArray json = R"({"notes":[{"text":"sem id"}]})";
        const stickynotes::Note first = onlyNote(json);
        const stickynotes::Note second = onlyNote(json);
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
        QVERIFY(uuid.match(first.id).hasMatch());
        QVERIFY(first.id != second.id);
        stickynotes::Snapshot written;
        written.notes << first;
        QCOMPARE(onlyNote(stickynotes::serialize(written)).id, first.id);
    }

    // Writing is compact, holds every key of every note and always version 1 from the manager;
    // a read gives the same records back.
    void roundTrip()
    {
        stickynotes::Snapshot s;
        s.visible = false;
        stickynotes::Note n;
        n.id = stickynotes::newId();
        n.text = QStringLiteral("- [x] feito\nlinha \"aspas\"");
        n.x = -5;
        n.y = 40;
        n.w = 300;
        n.h = 200;
        n.color = QStringLiteral("#12ab34");
        n.collapsed = true;
        s.notes << n << stickynotes::Note{};
        s.notes[1].id = QStringLiteral("x");
        const QByteArray json = stickynotes::serialize(s);
        QVERIFY(!json.contains("\": "));
        QVERIFY(!json.contains('\n'));
        const QJsonObject root = QJsonDocument::fromJson(json).object();
        QCOMPARE(root.value("version").toInt(), 1);
        QCOMPARE(root.value("visible").toBool(true), false);
        const QJsonObject first = root.value("notes").toArray().at(0).toObject();
        QCOMPARE(first.keys(),
                 QStringList({"collapsed", "color", "h", "id", "text", "w", "x", "y"}));
        const stickynotes::Snapshot back = stickynotes::parse(json);
        QVERIFY(!back.visible);
        QCOMPARE(back.notes.size(), 2);
        QCOMPARE(back.notes.at(0).text, n.text);
        QCOMPARE(back.notes.at(0).x, -5);
        QCOMPARE(back.notes.at(0).color, n.color);
        QVERIFY(back.notes.at(0).collapsed);
        QCOMPARE(back.notes.at(1).color, QStringLiteral("yellow"));
        // A version of 7 is read, ignored and written back as the snapshot says.
        stickynotes::Snapshot seven = stickynotes::parse(R"({"version":7})");
        seven.version = 1;
        QCOMPARE(QJsonDocument::fromJson(stickynotes::serialize(seven))
                     .object()
                     .value("version")
                     .toInt(),
                 1);
    }

    void writtenLines()
    {
        QCOMPARE(stickynotes::checklistLine(true, QString()), QStringLiteral("- [x]"));
        QCOMPARE(stickynotes::checklistLine(false, QString()), QStringLiteral("- [ ]"));
        QCOMPARE(stickynotes::checklistLine(false, QStringLiteral("pão")),
                 QStringLiteral("- [ ] pão"));
        QCOMPARE(stickynotes::checklistLine(true, QStringLiteral("leite")),
                 QStringLiteral("- [x] leite"));
    }

    void readLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("item");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("text");
        QTest::newRow("unchecked") << "- [ ] pão" << true << false << "pão";
        QTest::newRow("checked") << "- [x] leite" << true << true << "leite";
        QTest::newRow("upper X") << "- [X] ovo" << true << true << "ovo";
        QTest::newRow("bare checked") << "- [x]" << true << true << "";
        QTest::newRow("bare unchecked") << "- [ ]" << true << false << "";
        QTest::newRow("two blanks") << "- [ ]  dois" << true << false << " dois";
        QTest::newRow("glued text") << "- [ ]texto" << false << false << "";
        QTest::newRow("no blank after dash") << "-[ ] a" << false << false << "";
        QTest::newRow("leading blank") << " - [ ] a" << false << false << "";
        QTest::newRow("star") << "* [ ] a" << false << false << "";
        QTest::newRow("other mark") << "- [v] a" << false << false << "";
        QTest::newRow("short") << "- [" << false << false << "";
    }

    void readLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, item);
        QFETCH(bool, checked);
        QFETCH(QString, text);
        bool gotChecked = !checked;
        QString gotText = QStringLiteral("?");
        QCOMPARE(stickynotes::parseChecklistLine(line, &gotChecked, &gotText), item);
        if (item) {
            QCOMPARE(gotChecked, checked);
            QCOMPARE(gotText, text);
        }
        QCOMPARE(stickynotes::parseChecklistLine(line), item);
    }

    void checkBoxes()
    {
        bool checked = false;
        QVERIFY(stickynotes::parseCheckBox(QStringLiteral("a [x]"), 2, &checked));
        QVERIFY(checked);
        QVERIFY(stickynotes::parseCheckBox(QStringLiteral("[ ]"), 0, &checked));
        QVERIFY(!checked);
        QVERIFY(!stickynotes::parseCheckBox(QStringLiteral("[ ]"), 1));
        QVERIFY(!stickynotes::parseCheckBox(QStringLiteral("[-]"), 0));
        QVERIFY(!stickynotes::parseCheckBox(QStringLiteral("( )"), 0));
    }

    void triggers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("trigger");
        QTest::addColumn<bool>("checked");
        QTest::newRow("[]") << "[]" << true << false;
        QTest::newRow("[ ]") << "[ ]" << true << false;
        QTest::newRow("[x]") << "[x]" << true << true;
        QTest::newRow("[X]") << "[X]" << true << true;
        QTest::newRow("- [x]") << "- [x]" << true << true;
        QTest::newRow("- []") << "- []" << true << false;
        QTest::newRow("other mark") << "[o]" << false << false;
        QTest::newRow("two dashes") << "- - [ ]" << false << false;
        QTest::newRow("text after") << "[ ] a" << false << false;
        QTest::newRow("text before") << "a [ ]" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }

    void triggers()
    {
        QFETCH(QString, before);
        QFETCH(bool, trigger);
        QFETCH(bool, checked);
        bool got = !checked;
        QCOMPARE(stickynotes::isChecklistTrigger(before, &got), trigger);
        if (trigger)
            QCOMPARE(got, checked);
    }

    void lighten()
    {
        QCOMPARE(stickynotes::lighten(QStringLiteral("#000000"), 0.5), QStringLiteral("#808080"));
        QCOMPARE(stickynotes::lighten(QStringLiteral("#ffffff"), 0.7), QStringLiteral("#ffffff"));
        QCOMPARE(stickynotes::lighten(QStringLiteral("#fff"), 0.7), QStringLiteral("#fff"));
        QCOMPARE(stickynotes::lighten(QStringLiteral("yellow"), 0.7), QStringLiteral("yellow"));
        // Digits that do not parse read as 0.
        QCOMPARE(stickynotes::lighten(QStringLiteral("#zzzzzz"), 0.7), QStringLiteral("#b3b3b3"));
    }

    void paletteThemes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("header");
        QTest::newRow("red") << "red"
                             << "#f7d5d5"
                             << "#f1b2b2";
        QTest::newRow("orange") << "orange"
                                << "#ffe9ca"
                                << "#ffd79d";
        QTest::newRow("yellow") << "yellow"
                                << "#fffbd6"
                                << "#fff7b4";
        QTest::newRow("green") << "green"
                               << "#d9eeda"
                               << "#bae0bb";
        QTest::newRow("blue") << "blue"
                              << "#d1e9fc"
                              << "#aad6fa";
        QTest::newRow("purple") << "purple"
                                << "#ead2ef"
                                << "#d9ace1";
    }

    void paletteThemes()
    {
        QFETCH(QString, name);
        QFETCH(QString, background);
        QFETCH(QString, header);
        const stickynotes::Theme t = stickynotes::themeFor(name);
        QCOMPARE(t.name, name);
        QCOMPARE(t.background, background);
        QCOMPARE(t.header, header);
        QCOMPARE(t.textColor, QStringLiteral("#2B2B2B"));
    }

    void otherColours()
    {
        QCOMPARE(stickynotes::themes().size(), 6);
        QCOMPARE(stickynotes::themes().at(2).name, QStringLiteral("yellow"));
        // A name outside the palette paints red, not the default yellow.
        QCOMPARE(stickynotes::themeFor(QStringLiteral("pink")).background,
                 QStringLiteral("#f7d5d5"));
        const stickynotes::Theme custom = stickynotes::themeFor(QStringLiteral("#000000"));
        QCOMPARE(custom.name, QStringLiteral("#000000"));
        QCOMPARE(custom.background, QStringLiteral("#b3b3b3"));
        QCOMPARE(custom.header, QStringLiteral("#737373"));
        const stickynotes::Theme shortHex = stickynotes::themeFor(QStringLiteral("#abc"));
        QCOMPARE(shortHex.background, QStringLiteral("#FFF8C4"));
        QCOMPARE(shortHex.header, QStringLiteral("#FCEE8C"));
        QCOMPARE(shortHex.textColor, QStringLiteral("#2B2B2B"));
    }
};

QTEST_GUILESS_MAIN(TestStickyNotes)
#include "tst_stickynotes.moc"
