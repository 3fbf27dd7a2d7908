#include "app/files/inbox.h"

#include <QtTest>

class TestInbox : public QObject
{
    Q_OBJECT

private slots:
    void pending()
    {
        QTemporaryDir root;
        QVERIFY(inbox::pendingFiles(inbox::folderFor(root.path())).isEmpty());
        QDir(root.path()).mkpath(QStringLiteral("Inbox/processados"));
        const QString in = inbox::folderFor(root.path());
        for (const char *n : {".sync-state",
                              "~$draft.docx",
                              "video.mp4.crdownload",
                              "photo.jpg.part",
                              "x.TMP",
                              "Nota.MD",
                              "LEIAME",
                              "clip.mp4"}) {
            QFile f(QDir(in).filePath(QString::fromLatin1(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A link to a file outside is not taken: its target is no arrival.
        QFile secret(root.filePath(QStringLiteral("segredo.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.close();
        QVERIFY(QFile::link(secret.fileName(), QDir(in).filePath(QStringLiteral("link.txt"))));
        const QStringList p = inbox::pendingFiles(in);
        QCOMPARE(p, (QStringList{in + "/LEIAME", in + "/Nota.MD", in + "/clip.mp4"}));
        QCOMPARE(inbox::kindOf(p.at(0)), inbox::Other);
        QCOMPARE(inbox::kindOf(p.at(1)), inbox::Text);
        QCOMPARE(inbox::kindOf(p.at(2)), inbox::Audio);
        QCOMPARE(inbox::kindOf("a.WEBP"), inbox::Image);
    }

    void shortText()
    {
        QVERIFY(inbox::isShortText(QString(139, 'a') + "\n\n" + QString(139, 'b')));
        QVERIFY(!inbox::isShortText(QString(281, 'a')));
        QVERIFY(!inbox::isShortText("a\nb\nc\nd"));
        QVERIFY(inbox::isShortText("\n\n\n a\nb\nc \n\n\n"));
    }
};

QTEST_GUILESS_MAIN(TestInbox)
#include "tst_inbox.moc"
