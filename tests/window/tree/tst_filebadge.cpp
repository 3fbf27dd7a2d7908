#include "window/tree/filebadge.h"
#include "window/tree/filebadgecache.h"
#include "window/tree/originindex.h"

#include <QFontMetricsF>
#include <QSignalSpy>
#include <QtTest>

using filebadge::Badge;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QList<Badge> read(const QString &path)
{
    return filebadge::readBadges(path, {}).badges;
}

QStringList texts(const QList<Badge> &badges)
{
    QStringList out;
    for (const Badge &b : badges)
        out << b.text;
    return out;
}

// A font whose badge text advances are easy to steer: widths come from the text.
QFont rowFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    return f;
}

} // namespace

class TestFileBadge : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void providers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("SQL caps") << "/w/A.SQL"
                                  << ".sql";
        QTest::newRow("mixed zuh") << "/w/x.Zuh"
                                   << ".zuh";
        QTest::newRow("zus") << "/w/x.zus"
                             << ".zus";
        QTest::newRow("backup") << "/w/x.zuc.bak"
                                << "";
        QTest::newRow("markdown") << "/w/x.md"
                                  << "";
    }
    void providers()
    {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        const filebadge::Provider *p = filebadge::providerFor(path);
        QCOMPARE(p ? p->suffix : QString(), suffix);
    }

    void httpBadges_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("patch") << QByteArray("{\"method\":\"patch\"}") << QStringList{"PCH"};
        QTest::newRow("propfind") << QByteArray("{\"method\":\"PROPFIND\"}") << QStringList{"PRO"};
        QTest::newRow("get") << QByteArray("{\"method\":\"get\"}") << QStringList{"GET"};
        QTest::newRow("hyphen") << QByteArray("{\"method\":\"M-SEARCH\"}") << QStringList{};
        QTest::newRow("17 letters")
            << QByteArray("{\"method\":\"ABCDEFGHIJKLMNOPQ\"}") << QStringList{};
        QTest::newRow("env first")
            << QByteArray("{\"method\":\"POST\",\"environment\":\" Production \"}")
            << QStringList{"PRD", "POST"};
        QTest::newRow("development")
            << QByteArray("{\"environment\":\"development\"}") << QStringList{};
        QTest::newRow("version 2")
            << QByteArray("{\"version\":2,\"method\":\"GET\",\"environment\":\"staging\"}")
            << QStringList{};
        QTest::newRow("version text")
            << QByteArray("{\"version\":\"2\",\"method\":\"GET\"}") << QStringList{"GET"};
        QTest::newRow("version 1.0")
            << QByteArray("{\"version\":1.0e1,\"method\":\"GET\"}") << QStringList{"GET"};
        QTest::newRow("twice") << QByteArray("{\"method\":\"PUT\",\"method\":\"GET\"}")
                               << QStringList{"PUT"};
        QTest::newRow("not a string")
            << QByteArray("{\"method\":5,\"environment\":\"staging\"}") << QStringList{"HML"};
        QTest::newRow("malformed tail")
            << QByteArray("{\"method\":\"GET\",\"environment\":staging}") << QStringList{"GET"};
    }
    void httpBadges()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, expected);
        const QString path = m_dir.filePath("req.zuh");
        writeFile(path, json);
        QCOMPARE(texts(read(path)), expected);
    }

    void badgeDetails()
    {
        const QString path = m_dir.filePath("detail.zuh");
        writeFile(path, "{\"method\":\"patch\",\"environment\":\"PRODUCTION\"}");
        const QList<Badge> badges = read(path);
        QCOMPARE(badges.size(), 2);
        QCOMPARE(badges[0].kind, int(Badge::Environment));
        QCOMPARE(badges[0].environment, 3);
        QCOMPARE(badges[0].toolTip, QStringLiteral("Ambiente: Produção"));
        QVERIFY(!badges[0].color.isValid());
        QCOMPARE(badges[1].toolTip, QStringLiteral("Método PATCH"));
        QCOMPARE(badges[1].color, QColor(130, 80, 223));
        QCOMPARE(badges[1].colorOnDark, QColor(130, 80, 223).lighter(160));
    }

    void memberPastTheReadLimit()
    {
        const QString path = m_dir.filePath("big.zuh");
        writeFile(path, "{\"pad\":\"" + QByteArray(70000, 'x') + "\",\"method\":\"GET\"}");
        QVERIFY(read(path).isEmpty());
    }

    void connectionBadges()
    {
        const QString path = m_dir.filePath("db.zuc");
        writeFile(path, "{\"environment\":\"production\",\"driver\":\"postgres\"}");
        const QList<Badge> badges = read(path);
        QCOMPARE(texts(badges), (QStringList{"PRD", "PG"}));
        QCOMPARE(badges[0].kind, int(Badge::Environment));
        QCOMPARE(badges[1].kind, int(Badge::Info));
        QCOMPARE(badges[1].toolTip, QStringLiteral("PostgreSQL"));
        writeFile(path, "{\"driver\":\"Oracle\"}");
        QVERIFY(read(path).isEmpty());
        writeFile(path, "{\"driver\":\"sqlite\"}");
        QCOMPARE(texts(read(path)), QStringList{"SQLite"});
        const QString ssh = m_dir.filePath("host.zus");
        writeFile(ssh, "{\"environment\":\"staging\",\"driver\":\"mysql\"}");
        QCOMPARE(texts(read(ssh)), QStringList{"HML"});
    }

    void missingOrFolder()
    {
        const auto e = filebadge::readBadges(m_dir.filePath("none.zuh"), {});
        QVERIFY(e.badges.isEmpty());
        QCOMPARE(e.modifiedMs, -1);
        QDir().mkpath(m_dir.filePath("folder.zuh"));
        QCOMPARE(filebadge::readBadges(m_dir.filePath("folder.zuh"), {}).size, -1);
    }

    void unchangedFileIsNotRead()
    {
        const QString path = m_dir.filePath("snap.zuh");
        writeFile(path, "{\"method\":\"GET\"}");
        filebadge::CacheEntry snap = filebadge::readBadges(path, {});
        snap.badges = {filebadge::methodBadge("DELETE")};
        // Same time and size: the snapshot's badges stand, the file is not read.
        QCOMPARE(texts(filebadge::readBadges(path, snap).badges), QStringList{"DEL"});
    }

    void layoutShortensTheName()
    {
        const QFont font = rowFont();
        const QFontMetricsF fm(filebadge::badgeFont(font));
        Badge a;
        a.kind = Badge::Environment;
        a.text = QStringLiteral("HML");
        Badge b = a;
        b.text = QStringLiteral("PRD");
        Badge info;
        info.text = QStringLiteral("GET");
        const double wa = fm.horizontalAdvance(a.text) + 8;
        const double wb = fm.horizontalAdvance(b.text) + 8;
        const double sum = wa + wb + 4;
        const double room = 250;
        // The name needs room; it is cut to fit the environment badges, and the info goes.
        auto out = filebadge::layout({a, info, b}, font, 200, 50, room);
        QCOMPARE(out.nameWidth, room - 6 - sum);
        QCOMPARE(out.badges.size(), 2);
        QCOMPARE(out.badges[0].x, room - sum);
        QCOMPARE(out.badges[1].x, room - sum + wa + 4);
        QCOMPARE(out.badges[1].text, QStringLiteral("PRD"));
        // With a minimum name width that leaves no room, nothing is placed.
        out = filebadge::layout({a, b}, font, 200, room - 6 - sum + 1, room);
        QCOMPARE(out.nameWidth, -1.0);
        QVERIFY(out.badges.isEmpty());
    }

    void layoutSecondaryBadges()
    {
        const QFont font = rowFont();
        const QFontMetricsF fm(filebadge::badgeFont(font));
        Badge x;
        x.text = QStringLiteral("POST");
        Badge y;
        y.text = QStringLiteral("PG");
        const double wx = fm.horizontalAdvance(x.text) + 8;
        const double wy = fm.horizontalAdvance(y.text) + 8;
        auto out = filebadge::layout({x, y}, font, 100, 20, 106 + wx + 4 + wy - 1);
        QCOMPARE(out.nameWidth, -1.0);
        QCOMPARE(out.badges.size(), 1);
        QCOMPARE(out.badges[0].x, 106.0);
        out = filebadge::layout({x, y}, font, 100, 20, 106 + wx + 4 + wy);
        QCOMPARE(out.badges.size(), 2);
    }

    void badgeFontSizes()
    {
        QFont px;
        px.setPixelSize(9);
        QCOMPARE(filebadge::badgeFont(px).pixelSize(), 8);
        QVERIFY(filebadge::badgeFont(px).bold());
        QFont pt;
        pt.setPointSizeF(10);
        QCOMPARE(filebadge::badgeFont(pt).pointSizeF(), 7.8);
    }

    void cacheRefreshes()
    {
        filebadge::Cache *cache = filebadge::Cache::instance();
        QSignalSpy updated(cache, &filebadge::Cache::updated);
        const QString path = m_dir.filePath("cached.zuh");
        writeFile(path, "{\"method\":\"DELETE\"}");
        QVERIFY(cache->badges(path, {}).isEmpty());
        QVERIFY(cache->isPending(path));
        QTRY_VERIFY(updated.count() >= 1);
        QCOMPARE(texts(cache->badges(path, {})), QStringList{"DEL"});
        // Fresh: nothing queued.
        QVERIFY(!cache->isPending(path));

        // Old entry: queued again, old badges answered at once; unchanged file, no signal.
        cache->expireForTest();
        updated.clear();
        QCOMPARE(texts(cache->badges(path, {})), QStringList{"DEL"});
        QVERIFY(cache->isPending(path));
        QTRY_VERIFY(!cache->isBusy() && !cache->isPending(path));
        QTest::qWait(50);
        QCOMPARE(updated.count(), 0);

        // A changed file (other size) is read again.
        writeFile(path, "{\"method\":\"OPTIONS\"}");
        cache->expireForTest();
        cache->badges(path, {});
        QTRY_COMPARE(texts(cache->badges(path, {})), QStringList{"OPT"});
    }

    void originIndex()
    {
        filebadge::OriginIndex::resetForTest();
        QTemporaryDir ws;
        writeFile(
            ws.filePath("db/main.zuc"),
            R"({"environment":"production","scriptsBase":"zuc","scripts":{"sql/q1.sql":{}}})");
        writeFile(ws.filePath("other.zuc"),
                  R"({"environment":"staging","scripts":{"sql/q1.sql":{},"db/sql/q1.sql":{}}})");
        writeFile(ws.filePath("dev.zuc"),
                  R"({"environment":"development","scripts":{"dev.sql":{}}})");
        writeFile(ws.filePath("new.zuc"),
                  R"({"version":2,"environment":"production","scripts":{"new.sql":{}}})");
        const QString root = ws.path();
        auto *cache = filebadge::Cache::instance();
        QSignalSpy updated(cache, &filebadge::Cache::updated);

        QCOMPARE(filebadge::OriginIndex::environmentFor(QString(), root + "/db/sql/q1.sql"), 0);
        QVERIFY(!filebadge::OriginIndex::hasRoot(QString()));

        QCOMPARE(filebadge::OriginIndex::environmentFor(root, root + "/db/sql/q1.sql"), 0);
        QVERIFY(filebadge::OriginIndex::isBuilding(root));
        QTRY_VERIFY(updated.count() >= 1);
        QTRY_VERIFY(!filebadge::OriginIndex::isBuilding(root));
        // scriptsBase "zuc": relative to the connection file; both lists count, highest wins.
        QCOMPARE(filebadge::OriginIndex::environmentFor(root, root + "/db/sql/q1.sql"), 3);
        QCOMPARE(filebadge::OriginIndex::environmentFor(root, root + "/sql/q1.sql"), 2);
        // Case and separators do not matter.
        QCOMPARE(filebadge::OriginIndex::environmentFor(root, root + "/DB/./Sql//Q1.SQL"), 3);
        QCOMPARE(filebadge::OriginIndex::environmentFor(root, root + "/dev.sql"), 0);
        QCOMPARE(filebadge::OriginIndex::environmentFor(root, root + "/new.sql"), 0);

        // The SQL badge rule reads the index.
        const QList<Badge> badges = filebadge::sqlScriptBadges(root + "/db/sql/q1.sql", root);
        QCOMPARE(texts(badges), QStringList{"PRD"});
        QCOMPARE(badges[0].toolTip, QStringLiteral("Ambiente da conexão de origem: Produção"));
        QVERIFY(filebadge::sqlScriptBadges(root + "/db/sql/q1.sql", QString()).isEmpty());

        // A rebuild with the same result emits nothing.
        updated.clear();
        filebadge::OriginIndex::ageForTest(root, 400000);
        filebadge::OriginIndex::environmentFor(root, root + "/x.sql");
        QTRY_VERIFY(!filebadge::OriginIndex::isBuilding(root));
        QTest::qWait(30);
        QCOMPARE(updated.count(), 0);
    }

    void originIndexKeepsFourRoots()
    {
        filebadge::OriginIndex::resetForTest();
        QList<QSharedPointer<QTemporaryDir>> dirs;
        for (int i = 0; i < 5; ++i) {
            dirs << QSharedPointer<QTemporaryDir>::create();
            filebadge::OriginIndex::environmentFor(dirs.last()->path(), "a.sql");
            QTRY_VERIFY(!filebadge::OriginIndex::isBuilding(dirs.last()->path()));
            QTest::qWait(2);
        }
        QVERIFY(!filebadge::OriginIndex::hasRoot(dirs.first()->path()));
        for (int i = 1; i < 5; ++i)
            QVERIFY(filebadge::OriginIndex::hasRoot(dirs[i]->path()));
    }
};

QTEST_MAIN(TestFileBadge)
#include "tst_filebadge.moc"
