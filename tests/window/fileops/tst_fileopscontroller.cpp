#include "app/runtime/askaction.h"
#include "window/fileops/fileopscontroller.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void write(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the next question box with its verb button (or Cancel) and keeps its text.
void answerNextBox(bool accept, QString *text)
{
    QTimer::singleShot(0, [accept, text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(accept, text);
            return;
        }
        if (text)
            *text = box->text();
        const char *name = accept ? askaction::verbButtonName : askaction::cancelButtonName;
        for (QAbstractButton *b : box->buttons()) {
            if (b->objectName() == QLatin1String(name)) {
                b->click();
                return;
            }
        }
        box->reject();
    });
}

} // namespace

class TestFileOpsController : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QList<int> finished;
    QStringList reloaded;
    QStringList unsaved;
    QStringList closed;
    QString status;
    QStringList moved;

    FileOpsController *make(QObject *parent)
    {
        FileOpsController::Hooks hooks;
        hooks.rootPath = [this] {
            return root.path();
        };
        hooks.hasUnsavedTab = [this](const QString &p) {
            return unsaved.contains(p);
        };
        hooks.reloadNote = [this](const QString &p) {
            reloaded << p;
        };
        hooks.showStatus = [this](const QString &t, int) {
            status = t;
        };
        hooks.linksRewritten = [this](int n) {
            finished << n;
        };
        hooks.closeTabsUnder = [this](const QString &p) {
            closed << p;
        };
        hooks.pathMoved = [this](const QString &from, const QString &to) {
            moved << from + " -> " + to;
        };
        hooks.reloadTab = [this](const QString &p) {
            reloaded << p;
        };
        return new FileOpsController(hooks, parent);
    }

    QString path(const QString &rel) const { return root.filePath(rel); }

private slots:
    void init()
    {
        finished.clear();
        reloaded.clear();
        unsaved.clear();
        closed.clear();
        status.clear();
        moved.clear();
    }

    void canvasesFollowARenameWithoutAQuestion()
    {
        write(path("A.md"), "a\n");
        write(path("board.canvas"),
              R"({"nodes":[{"id":"1","type":"file","file":"A.md"},)"
              R"({"id":"2","type":"text","text":"ver [[A]]"}],"edges":[]})");
        write(path("docs/open.canvas"), R"({"nodes":[{"id":"1","type":"file","file":"A.md"}]})");
        write(path("other.canvas"), R"({"nodes":[{"id":"1","type":"file","file":"Z.md"}]})");
        write(path("broken.canvas"), "{nope");
        const QByteArray otherBefore = readAll(path("other.canvas"));
        unsaved << path("docs/open.canvas");
        QDir().mkpath(path("sub"));
        QVERIFY(QFile::rename(path("A.md"), path("sub/B.md")));
        QObject owner;
        FileOpsController *ops = make(&owner);
        const QStringList found
            = FileOpsController::quadrosDoRename(root.path(), "A.md", "sub/B.md", {});
        QCOMPARE(found.size(), 2);
        QVERIFY(found.contains(path("board.canvas")));
        ops->updateCanvasesAfterRename(path("A.md"), path("sub/B.md"));
        QTRY_VERIFY(status.contains("canvas"));
        QVERIFY(readAll(path("board.canvas")).contains("\"sub/B.md\""));
        // The wiki link of the text card follows the new name too.
        QVERIFY(readAll(path("board.canvas")).contains("[[B]]"));
        // A canvas with unsaved edits in a tab is left alone.
        QVERIFY(readAll(path("docs/open.canvas")).contains("\"A.md\""));
        QCOMPARE(readAll(path("other.canvas")), otherBefore);
        QCOMPARE(reloaded, QStringList{path("board.canvas")});
    }

    void rekeyPairsAndReports()
    {
        const QStringList sources{"/from/nome.txt", "/from/b.zue"};
        // Without destinations each source goes to the folder under its own name.
        QCOMPARE(FileOpsController::transferPairs(sources, "/to", {}),
                 (FileOpsController::RekeyPairs{{"/from/nome.txt", "/to/nome.txt"},
                                                {"/from/b.zue", "/to/b.zue"}}));
        // A destination the shell renamed goes with the first source.
        QCOMPARE(
            FileOpsController::transferPairs(sources, "/to", {"/to/B.zue", "/to/nome (2).txt"}),
            (FileOpsController::RekeyPairs{{"/from/b.zue", "/to/B.zue"},
                                           {"/from/nome.txt", "/to/nome (2).txt"}}));

        QObject owner;
        FileOpsController *ops = make(&owner);
        // No protection of folders in this build: nothing happens.
        ops->rekeyAfterTransfer(sources, "/to", {});
        QVERIFY(status.isEmpty());
        FileOpsController::RekeyPairs seen;
        FileOpsController::rekeyMoved() = [&seen](const FileOpsController::RekeyPairs &pairs,
                                                  const FileOpsController::PhrasePrompt &) {
            seen = pairs;
            FileOpsController::RekeyResult r;
            r.rekeyed = 2;
            return r;
        };
        ops->rekeyAfterTransfer(sources, "/to", {});
        QCOMPARE(seen.size(), 2);
        QVERIFY(status.contains("recifrado"));
        // An item open in a tab is named in the warning, and the count is not shown.
        status.clear();
        FileOpsController::rekeyMoved()
            = [](const FileOpsController::RekeyPairs &, const FileOpsController::PhrasePrompt &) {
                  FileOpsController::RekeyResult r;
                  r.rekeyed = 1;
                  r.openInTab << "/to/b.zue";
                  return r;
              };
        QString warning;
        answerNextBox(true, &warning);
        ops->rekeyAfterTransfer(sources, "/to", {});
        FileOpsController::rekeyMoved() = {};
        QVERIFY(warning.startsWith("Abertos numa aba"));
        QVERIFY(warning.contains("b.zue"));
        QVERIFY(status.isEmpty());
    }

    void renameRewritesLinksAfterOneQuestion()
    {
        write(path("ref.md"), "[[A]], [[a|x]], [[A#Título]], ![[A.md]] e [l](A.md)\n");
        write(path("B.md"), "eu mesmo: [[A]]\n");
        write(path("plain.md"), "A sem colchetes\n");
        QObject owner;
        FileOpsController *ops = make(&owner);
        QString question;
        answerNextBox(true, &question);
        ops->queueLinkRename(path("A.md"), path("B.md"));
        // A move without a new name asks nothing.
        ops->queueLinkRename(path("x/C.md"), path("C.md"));
        QTRY_COMPARE(finished, QList<int>{1});
        QVERIFY(question.contains("\"A\""));
        QVERIFY(question.contains("\"B\""));
        QCOMPARE(readAll(path("ref.md")),
                 QByteArray("[[B]], [[B|x]], [[B#Título]], ![[B]] e [l](A.md)\n"));
        QCOMPARE(readAll(path("B.md")), QByteArray("eu mesmo: [[A]]\n"));
        QCOMPARE(reloaded, QStringList{path("ref.md")});
        QVERIFY(status.contains("\"B\""));
    }

    void batchAsksOnce()
    {
        write(path("batch.md"), "[[N1]] [[N2]] [[N3]]\n");
        QObject owner;
        FileOpsController *ops = make(&owner);
        QString question;
        answerNextBox(true, &question);
        for (int i = 1; i <= 3; ++i)
            ops->queueLinkRename(path(QString("N%1.md").arg(i)), path(QString("M%1.md").arg(i)));
        QTRY_COMPARE(finished, QList<int>{1});
        QVERIFY2(question.contains("as 3 notas renomeadas"), qPrintable(question));
        QCOMPARE(readAll(path("batch.md")), QByteArray("[[M1]] [[M2]] [[M3]]\n"));
    }

    void declinedOrUnsavedWritesNothing()
    {
        write(path("keep.md"), "[[K]]\n");
        QObject owner;
        FileOpsController *ops = make(&owner);
        answerNextBox(false, nullptr);
        ops->queueLinkRename(path("K.md"), path("L.md"));
        QTRY_COMPARE(finished, QList<int>{0});
        QCOMPARE(readAll(path("keep.md")), QByteArray("[[K]]\n"));

        // The only candidate has unsaved edits: no question at all.
        unsaved << path("keep.md");
        ops->queueLinkRename(path("K.md"), path("L.md"));
        QTRY_COMPARE(finished, (QList<int>{0, 0}));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(readAll(path("keep.md")), QByteArray("[[K]]\n"));
    }

    void scanOutlivingControllerIsDropped()
    {
        write(path("late.md"), "[[Z]]\n");
        auto *owner = new QObject;
        FileOpsController *ops = make(owner);
        ops->queueLinkRename(path("Z.md"), path("Y.md"));
        delete owner;
        QTest::qWait(100);
        QVERIFY(finished.isEmpty());
        QCOMPARE(readAll(path("late.md")), QByteArray("[[Z]]\n"));
    }

    void clipboardPasteAndDuplicate()
    {
        write(path("cp/src/n.txt"), "n");
        write(path("cp/dst/n.txt"), "antigo");
        QObject owner;
        FileOpsController *ops = make(&owner);
        QStringList asked;
        ops->askPasteConflict = [&asked](const QStringList &c, bool) {
            asked = c;
            return 0;
        };
        // A copy that collides gets a new name; the existing file is kept.
        ops->copyToClipboard({path("cp/src/n.txt")}, false);
        QVERIFY(status.contains("copiado"));
        QVERIFY(ops->pasteInto(path("cp/dst")));
        QCOMPARE(asked, QStringList{path("cp/src/n.txt")});
        QCOMPARE(readAll(path("cp/dst/n.txt")), QByteArray("antigo"));
        QCOMPARE(readAll(path("cp/dst/n (2).txt")), QByteArray("n"));
        QVERIFY(moved.isEmpty());

        // A cut moves and reports the move; pasting into its own folder does nothing.
        ops->copyToClipboard({path("cp/src/n.txt")}, true);
        QVERIFY(!ops->pasteInto(path("cp/src")));
        asked.clear();
        ops->askPasteConflict = [&asked](const QStringList &c, bool) {
            asked = c;
            return -1;
        };
        QVERIFY(!ops->pasteInto(path("cp/dst")));
        QVERIFY(QFileInfo::exists(path("cp/src/n.txt")));
        write(path("cp/src/m.txt"), "m");
        ops->copyToClipboard({path("cp/src/m.txt")}, true);
        QVERIFY(ops->pasteInto(path("cp/dst")));
        QCOMPARE(moved, QStringList{path("cp/src/m.txt") + " -> " + path("cp/dst/m.txt")});
        QVERIFY(!QFileInfo::exists(path("cp/src/m.txt")));

        const QStringList made = ops->duplicatePaths({path("cp/src/n.txt"), path("cp/dst/m.txt")});
        QCOMPARE(made.size(), 2);
        QCOMPARE(readAll(path("cp/src/n (2).txt")), QByteArray("n"));
        QCOMPARE(readAll(path("cp/dst/m (2).txt")), QByteArray("m"));
        QVERIFY(status.contains("2"));
    }

    void renameGuard()
    {
        QObject owner;
        FileOpsController *ops = make(&owner);
        QStringList asked;
        ops->askRename = [&asked](const QString &text) {
            asked << text;
            return false;
        };
        QVERIFY(ops->confirmRename(path("a.txt"), " b.txt "));
        QVERIFY(ops->confirmRename(path("q.zut"), "r.ZUT"));
        QVERIFY(!ops->confirmRename(path("a.txt"), "  "));
        QVERIFY(asked.isEmpty());
        QVERIFY(!ops->confirmRename(path("board.zut"), "board.txt"));
        QVERIFY(!ops->confirmRename(path("nota.md"), "nota.zuq"));
        QVERIFY(!ops->confirmRename(path("cofre.zue"), "cofre.md"));
        QCOMPARE(asked.size(), 3);
        QVERIFY(asked.at(0).contains("deixa de ser reconhecido"));
        QVERIFY(asked.at(1).contains("passaria a usar"));
        QVERIFY(asked.at(2).contains("Markdown Seguro"));
        ops->askRename = [](const QString &) {
            return true;
        };
        QVERIFY(ops->confirmRename(path("board.zut"), "board.txt"));
    }

    void trash()
    {
        QTemporaryDir data(root.filePath("xdg-XXXXXX"));
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        write(path("lixo/a.md"), "a");
        write(path("solto.txt"), "b");
        QObject owner;
        FileOpsController *ops = make(&owner);
        const QStringList gone = ops->trashPaths({path("lixo"), path("solto.txt"), QString()});
        QCOMPARE(gone.size(), 2);
        QVERIFY(!QFileInfo::exists(path("lixo")));
        QVERIFY(!QFileInfo::exists(path("solto.txt")));
        QCOMPARE(closed, gone);
        QVERIFY(QFileInfo::exists(data.filePath("Trash/files/solto.txt")));

        // When the trash cannot be used, declining the question keeps the file.
        write(path("fica.txt"), "c");
        const QString blocker = data.filePath("blocked");
        write(blocker, "x");
        qputenv("XDG_DATA_HOME", blocker.toUtf8());
        closed.clear();
        QString question;
        answerNextBox(false, &question);
        const QStringList kept = ops->trashPaths({path("fica.txt")});
        if (!question.isEmpty()) {
            QVERIFY(kept.isEmpty());
            QVERIFY(QFileInfo::exists(path("fica.txt")));
            QVERIFY(closed.isEmpty());
        } else {
            // Qt found another trash on this volume: the file went there, not lost.
            QCOMPARE(kept, QStringList{path("fica.txt")});
        }
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_MAIN(TestFileOpsController)
#include "tst_fileopscontroller.moc"
