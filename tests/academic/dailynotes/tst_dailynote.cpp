#include "academic/dailynotes/dailynote.h"
#include "support/fixturefiles.h"

#include <QtTest>

class TestDailyNote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "America/Sao_Paulo");
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    }

    void folders()
    {
        QTemporaryDir root;
        const QString r = root.path();
        QCOMPARE(dailynote::folderName(r), QStringLiteral("Notas Diárias"));
        QDir(r).mkpath("Daily Notes");
        QCOMPARE(dailynote::folderName(r), QStringLiteral("Daily Notes"));
        QCOMPARE(dailynote::notePath(r, QDate(2025, 3, 4), QString()),
                 r + "/Daily Notes/2025-03-04.md");
        QDir(r).mkpath("Notas Diárias");
        QCOMPARE(dailynote::folderName(r), QStringLiteral("Notas Diárias"));
        QCOMPARE(dailynote::notePath(r, QDate(2025, 3, 4), "Diário/2025"),
                 r + "/Diário/2025/2025-03-04.md");
        QTemporaryDir elsewhere;
        QCOMPARE(dailynote::notePath(r, QDate(2025, 3, 4), elsewhere.path()),
                 elsewhere.path() + "/2025-03-04.md");
    }

    void creating()
    {
        QTemporaryDir root;
        const QString r = root.path();
        const QString path = dailynote::ensureNote(r, QDate(2025, 3, 4), QString());
        QCOMPARE(path, r + "/Notas Diárias/2025-03-04.md");
        QCOMPARE(fixture::read(path), QByteArray("# 2025-03-04\n\n"));
        QVERIFY(fixture::write(path, "meu dia"));
        QCOMPARE(dailynote::ensureNote(r, QDate(2025, 3, 4), QString()), path);
        QCOMPARE(fixture::read(path), QByteArray("meu dia"));
        // A folder that cannot be made.
        QVERIFY(fixture::write(r, "arquivo", "x"));
        QVERIFY(dailynote::ensureNote(r, QDate(2025, 3, 5), "arquivo/sub").isEmpty());
    }

    void fromTemplate()
    {
        QTemporaryDir root;
        const QString r = root.path();
        QVERIFY(fixture::write(r, "Modelos/Outros/nota diária.md", "errado"));
        QVERIFY(dailynote::findTemplate(r).isEmpty());
        QVERIFY(
            fixture::write(r,
                           "Modelos/Diário/Nota Diária.md",
                           "---\ndescription: modelo do dia\n---\n# {{titulo}}\nàs {{hora}}\n"));
        QVERIFY(fixture::write(r, "Modelos/Daily Note.md", "segundo"));
        QCOMPARE(dailynote::findTemplate(r), QStringLiteral("Diário/Nota Diária"));
        const QString path = dailynote::ensureNote(r, QDate(2025, 3, 4), "Diário");
        QCOMPARE(fixture::read(path), QString("# 2025-03-04\nàs 00:00\n").toUtf8());
    }

    void appending()
    {
        QTemporaryDir root;
        const QString r = root.path();
        const QDateTime when(QDate(2025, 3, 4), QTime(14, 5));
        QVERIFY(!dailynote::appendEntry(r, " \n\t\n ", when, QString()));
        QVERIFY(!QFileInfo::exists(r + "/Notas Diárias"));

        const QString path = dailynote::notePath(r, when.date(), QString());
        QVERIFY(fixture::write(path, "# 2025-03-04\nsem quebra"));
        QVERIFY(dailynote::appendEntry(
            r, "  Reunião de equipe  \nlevar o relatório \n\n fim", when, QString()));
        QCOMPARE(QString::fromUtf8(fixture::read(path)),
                 QStringLiteral("# 2025-03-04\nsem quebra\n- 14:05 — Reunião de equipe\n  levar o "
                                "relatório\n\n   fim\n"));
        QVERIFY(dailynote::appendEntry(r, "outra", when.addSecs(60), QString()));
        QVERIFY(QString::fromUtf8(fixture::read(path)).endsWith("   fim\n- 14:06 — outra\n"));
    }

    void appendingKeepsFormat()
    {
        QTemporaryDir root;
        const QString r = root.path();
        const QDateTime when(QDate(2025, 3, 4), QTime(8, 30));
        const QString path = dailynote::notePath(r, when.date(), QString());
        const QString original = "# Dia\r\n";
        QByteArray bytes("\xFF\xFE", 2);
        bytes += QByteArray(reinterpret_cast<const char *>(original.utf16()), original.size() * 2);
        QVERIFY(fixture::write(path, bytes));
        QVERIFY(dailynote::appendEntry(r, "café", when, QString()));
        const QString added = "- 08:30 — café\r\n";
        QByteArray expected = bytes;
        expected += QByteArray(reinterpret_cast<const char *>(added.utf16()), added.size() * 2);
        QCOMPARE(fixture::read(path), expected);

        // Content that is not text is never appended to.
        QVERIFY(fixture::write(path, QByteArray("bin\0ario", 8)));
        QVERIFY(!dailynote::appendEntry(r, "x", when, QString()));
        QCOMPARE(fixture::read(path).size(), 8);
    }

    void recognisingFolders_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("expected");
        QTest::newRow("valid") << "2024-02-29.md" << true;
        QTest::newRow("month 13") << "2024-13-01.md" << false;
        QTest::newRow("other name") << "notas.md" << false;
    }

    void recognisingFolders()
    {
        QFETCH(QString, file);
        QFETCH(bool, expected);
        QTemporaryDir root;
        QVERIFY(!dailynote::hasDatedNotes(root.path(), QString()));
        QVERIFY(fixture::write(root.path(), "Daily Notes/" + file, "x"));
        QCOMPARE(dailynote::hasDatedNotes(root.path(), QString()), expected);
        QCOMPARE(dailynote::hasDatedNotes(root.path(), "Daily Notes"), expected);
        QVERIFY(!dailynote::hasDatedNotes(QString(), QString()));
    }
};

QTEST_GUILESS_MAIN(TestDailyNote)
#include "tst_dailynote.moc"
