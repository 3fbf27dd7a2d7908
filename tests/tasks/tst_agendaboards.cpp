#include "tasks/agendaboards.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestAgendaBoards : public QObject
{
    Q_OBJECT

private slots:
    // The winning record of each id counts, deleted records go, and the status with the
    // greatest rank is the board's done column.
    void readsTheWinningRecords()
    {
        QTemporaryDir dir;
        const QString board = dir.filePath(QStringLiteral("Projeto.zut"));
        write(board + QStringLiteral("/statuses.ndjson"),
              "{\"id\":\"todo\",\"name\":\"A fazer\",\"color\":\"#888\",\"rank\":\"a\"}\n"
              "{\"id\":\"done\",\"name\":\"Feito\",\"color\":\"#0a0\",\"rank\":\"c\"}\n"
              "{\"id\":\"old\",\"name\":\"Antigo\",\"rank\":\"z\",\"deleted\":true}\n");
        write(board + QStringLiteral("/tasks.ndjson"),
              "{\"id\":\"t1\",\"title\":\"Primeira\",\"status\":\"todo\",\"due\":\"2026-03-01\","
              "\"version\":1}\n"
              "<<<<<<< ours\n"
              "{\"id\":\"t2\",\"title\":\"Segunda\",\"status\":\"done\",\"due\":\"2026-13-01\"}\n"
              "=======\n"
              ">>>>>>> theirs\n"
              "{\"id\":\"t1\",\"title\":\"Primeira nova\",\"status\":\"todo\",\"version\":2,"
              "\"due\":\"2026-03-02\",\"fixedStart\":\"2026-02-27\"}\n"
              "{\"id\":\"t3\",\"title\":\"Apagada\",\"deleted\":true}\n"
              "not json\n"
              "{\"id\":\"t4\",\"title\":\"Sem status\"}\n");
        const agenda::Board b = agenda::readBoard(board, QStringLiteral("Trabalho"), dir.path());
        QCOMPARE(b.tasks.size(), 3);
        const agenda::Task &first = b.tasks.at(0);
        QCOMPARE(first.title, QStringLiteral("Primeira nova"));
        QCOMPARE(first.due, QDate(2026, 3, 2));
        QCOMPARE(first.fixedStart, QDate(2026, 2, 27));
        QVERIFY(!first.fixedEnd.isValid());
        QCOMPARE(first.statusName, QStringLiteral("A fazer"));
        QVERIFY(!first.done);
        QCOMPARE(first.workspaceName, QStringLiteral("Trabalho"));
        QCOMPARE(first.boardPath, board);
        const agenda::Task &second = b.tasks.at(1);
        QVERIFY(second.done);
        QVERIFY(!second.due.isValid());
        QCOMPARE(second.statusColor, QStringLiteral("#0a0"));
        QVERIFY(!b.tasks.at(2).done);
    }

    void unreadableBoardHasNoTasks()
    {
        QTemporaryDir dir;
        QVERIFY(
            agenda::readBoard(dir.filePath(QStringLiteral("missing.zut")), {}, {}).tasks.isEmpty());
        // A folder in place of the record file is no file to read.
        QDir().mkpath(dir.filePath(QStringLiteral("b.zut/tasks.ndjson")));
        QVERIFY(agenda::readBoard(dir.filePath(QStringLiteral("b.zut")), {}, {}).tasks.isEmpty());
    }

    // Boards at the root and one level below, sorted by name, never in build output or
    // hidden folders, and never two levels down.
    void findsBoardsAtTwoDepths()
    {
        QTemporaryDir dir;
        const QDir root(dir.path());
        for (const char *folder : {"b.zut",
                                   "a.zut",
                                   "notas/plano.zut",
                                   "notas/fundo/profundo.zut",
                                   "node_modules/pacote.zut",
                                   ".oculto/x.zut",
                                   "Build/y.zut",
                                   "c.ZUT"})
            QVERIFY(root.mkpath(QString::fromLatin1(folder)));
        QCOMPARE(agenda::findBoards(dir.path()),
                 QStringList({root.filePath(QStringLiteral("a.zut")),
                              root.filePath(QStringLiteral("b.zut")),
                              root.filePath(QStringLiteral("notas/plano.zut"))}));
        QVERIFY(agenda::findBoards(root.filePath(QStringLiteral("nada"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAgendaBoards)
#include "tst_agendaboards.moc"
