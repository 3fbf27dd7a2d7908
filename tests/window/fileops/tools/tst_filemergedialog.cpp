#include "support/fixturefiles.h"
#include "window/fileops/tools/filemergedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace {

// Writes the bytes and hands back the path.
QString put(const QString &path, const QByteArray &bytes)
{
    return fixture::write(path, bytes) ? path : QString();
}

QLineEdit *outputField(FileMergeDialog &d)
{
    for (QLineEdit *e : d.findChildren<QLineEdit *>()) {
        if (e->placeholderText().isEmpty())
            return e;
    }
    return nullptr;
}

QPushButton *button(QDialog &d, const QString &text)
{
    for (QPushButton *b : d.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Answers the next message box and hands back its text.
void answerNextBox(QString *text, bool accept = true)
{
    QTimer::singleShot(0, [text, accept] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *text = box->text();
            if (accept) {
                for (QAbstractButton *b : box->buttons()) {
                    if (box->buttonRole(b) != QMessageBox::RejectRole)
                        b->click();
                }
            } else {
                box->reject();
            }
        }
    });
}

} // namespace

class TestFileMergeDialog : public QObject
{
    Q_OBJECT

private slots:
    void proposedOutput_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("natural order")
            << QStringList{"capitulo10.md", "capitulo2.md"} << "merged.md";
        QTest::newRow("no extension") << QStringList{"LEIAME"} << "merged.txt";
        QTest::newRow("empty folder") << QStringList{} << "merged.txt";
    }
    void proposedOutput()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, proposal);
        QTemporaryDir dir;
        for (const QString &f : files)
            put(dir.filePath(f), "x");
        FileMergeDialog d(dir.path());
        QCOMPARE(QDir::fromNativeSeparators(outputField(d)->text()), dir.filePath(proposal));
        if (files.size() == 2)
            QCOMPARE(QFileInfo(d.paths().first()).fileName(), QString("capitulo2.md"));
    }

    void outputAmongInputsIsRefused()
    {
        QTemporaryDir dir;
        put(dir.filePath("a.md"), "a\n");
        put(dir.filePath("merged.md"), "old\n");
        FileMergeDialog d(dir.path());
        QCOMPARE(d.paths().size(), 2);
        QString text;
        answerNextBox(&text);
        button(d, "Unir")->click();
        QCOMPARE(text, QString("O arquivo de saída é um dos arquivos a unir. Escolha outro nome."));
        QCOMPARE(fixture::read(dir.filePath("merged.md")), QByteArray("old\n"));
    }

    void dropInsertsFilesInNaturalOrderOnce()
    {
        QTemporaryDir dir;
        for (const char *n : {"a.txt", "d.txt"})
            put(dir.filePath(n), "x");
        QTemporaryDir other;
        const QString b10 = put(other.filePath("b10.txt"), "x");
        const QString b2 = put(other.filePath("b2.txt"), "x");
        QDir(other.path()).mkdir("pasta");
        FileMergeDialog d(dir.path());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto *list = d.findChild<QListWidget *>("fileMergeList");
        auto dropOnSecondRow = [&] {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(other.filePath("pasta")),
                          QUrl::fromLocalFile(b10),
                          QUrl::fromLocalFile(b2)});
            const QPoint at = list->visualItemRect(list->item(1)).center();
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Without a real drag Qt delivers no drop: hand it to the dialog's filter.
            QVERIFY(static_cast<QObject *>(&d)->eventFilter(list->viewport(), &drop));
        };
        dropOnSecondRow();
        QStringList names;
        for (const QString &p : d.paths())
            names << QFileInfo(p).fileName();
        QCOMPARE(names, (QStringList{"a.txt", "b2.txt", "b10.txt", "d.txt"}));
        dropOnSecondRow();
        QCOMPARE(d.paths().size(), 4);
    }

    void mergesCsvWithOneHeader()
    {
        QTemporaryDir dir;
        put(dir.filePath("1.csv"), "id,v\n1,a\n");
        put(dir.filePath("2.csv"), "id,v\n2,b\n");
        put(dir.filePath("3.csv"), "id,v\n3,c\n");
        QDir(dir.path()).mkdir("out");
        FileMergeDialog d(dir.path());
        outputField(d)->setText(dir.filePath("out/todos.csv"));
        for (QCheckBox *c : d.findChildren<QCheckBox *>()) {
            if (c->text().startsWith("CSV"))
                c->setChecked(true);
        }
        button(d, "Unir")->click();
        QTRY_COMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.resultPath(), dir.filePath("out/todos.csv"));
        QCOMPARE(fixture::read(d.resultPath()), QByteArray("id,v\n1,a\n2,b\n3,c\n"));
    }

    void existingOutputAsksAndMissingInputLeavesItAlone()
    {
        QTemporaryDir dir;
        const QString a = put(dir.filePath("a.txt"), "a\n");
        const QString b = put(dir.filePath("b.txt"), "b\n");
        QTemporaryDir outDir;
        const QString out = put(outDir.filePath("saida.txt"), "antes");
        FileMergeDialog d(dir.path());
        d.setFiles({a, b});
        outputField(d)->setText(out);
        QString question;
        answerNextBox(&question, false);
        button(d, "Unir")->click();
        QVERIFY(question.contains("saida.txt"));
        QCOMPARE(fixture::read(out), QByteArray("antes"));

        QFile::remove(b);
        d.show();
        QString replace, failure;
        answerNextBox(&replace);
        button(d, "Unir")->click();
        QVERIFY(replace.contains("Substituir"));
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&failure] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                failure = box->text();
                box->accept();
            }
        });
        closer.start(20);
        QTRY_VERIFY(!d.isRunning());
        QTRY_VERIFY(!failure.isEmpty());
        QCOMPARE(d.errorText(),
                 QString("Não foi possível ler \"%1\". Nada foi unido em \"saida.txt\".").arg(b));
        QCOMPARE(fixture::read(out), QByteArray("antes"));
        QVERIFY(d.result() != QDialog::Accepted);
    }
};

QTEST_MAIN(TestFileMergeDialog)
#include "tst_filemergedialog.moc"
