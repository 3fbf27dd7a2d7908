#include "app/files/audionotes.h"

#include <QtTest>

class TestAudioNotes : public QObject
{
    Q_OBJECT

    static void touch(const QString &path,
                      const QByteArray &bytes = QByteArray(),
                      const QDateTime &mtime = QDateTime())
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        if (mtime.isValid())
            f.setFileTime(mtime, QFileDevice::FileModificationTime);
    }

private slots:
    void nextFreeNote()
    {
        QTemporaryDir d;
        const QString rec = d.filePath("Aula.m4a");
        QCOMPARE(audionotes::nextFreeNotePath(rec), d.filePath("Aula.md"));
        touch(d.filePath("Aula.md"));
        touch(d.filePath("Aula (3).md"));
        touch(d.filePath("aula (9).md"));
        QCOMPARE(audionotes::nextFreeNotePath(rec), d.filePath("Aula (4).md"));

        // regular-expression characters in the base are literal
        touch(d.filePath("[x](1).md"));
        QCOMPARE(audionotes::nextFreeNotePath(d.filePath("[x](1).wav")),
                 d.filePath("[x](1) (2).md"));
        QCOMPARE(audionotes::numberedCopies(d.path(), "Aula.").size(), 0);
    }

    void summaries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("has");
        QTest::newRow("lower") << "# T\n## resumo\nx" << true;
        QTest::newRow("spaces") << "##    Summary   \r\n" << true;
        QTest::newRow("third level") << "### Resumo\n" << false;
        QTest::newRow("no space") << "##Resumo\n" << false;
        QTest::newRow("more words") << "## Resumo geral\n" << false;
        QTest::newRow("japanese") << QString::fromUtf8("## 要約\n") << true;
    }
    void summaries()
    {
        QFETCH(QString, text);
        QFETCH(bool, has);
        QCOMPARE(audionotes::hasSummarySection(text), has);
    }

    void recordings()
    {
        QTemporaryDir d;
        const QDateTime t = QDateTime::currentDateTime().addSecs(-100);
        touch(d.filePath("a.wav"), {}, t);
        touch(d.filePath("b.wav"), {}, t);
        touch(d.filePath("c.txt"));
        touch(d.filePath("new.mp3"), {}, t.addSecs(50));
        QCOMPARE(audionotes::listRecordings(d.path()),
                 (QStringList{d.filePath("new.mp3"), d.filePath("b.wav"), d.filePath("a.wav")}));
        QVERIFY(audionotes::listRecordings(d.filePath("none")).isEmpty());

        touch(d.filePath("Aula.md"));
        touch(d.filePath("Aula (9).md"));
        touch(d.filePath("Aula (10).md"), "## Resumo\n");
        touch(d.filePath("Aula (x).md"));
        touch(d.filePath("Aula ().md"));
        const auto entries
            = audionotes::recordingEntries({d.filePath("Aula.m4a"), d.filePath("Outra.wav")});
        QCOMPARE(entries.at(0).notePath, d.filePath("Aula (10).md"));
        QVERIFY(entries.at(0).hasSummary);
        QVERIFY(entries.at(1).notePath.isEmpty());
    }

    void audioOfNote()
    {
        QTemporaryDir d;
        touch(d.filePath("X (2).wav"));
        touch(d.filePath("X.m4a"));
        touch(d.filePath("Y.wav"));
        touch(d.filePath("Y.mp3"));
        QCOMPARE(audionotes::audioForNote(d.filePath("X (2).MD")), d.filePath("X (2).wav"));
        QCOMPARE(audionotes::audioForNote(d.filePath("X (3).md")), d.filePath("X.m4a"));
        QCOMPARE(audionotes::audioForNote(d.filePath("Y.md")), d.filePath("Y.wav"));
        QVERIFY(audionotes::audioForNote(d.filePath("Y.txt")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAudioNotes)
#include "tst_audionotes.moc"
