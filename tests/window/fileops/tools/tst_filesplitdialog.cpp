#include "support/fixturefiles.h"
#include "window/fileops/tools/filesplitdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Writes the bytes and hands back the path.
QString put(const QString &path, const QByteArray &bytes)
{
    return fixture::write(path, bytes) ? path : QString();
}

QByteArray lines(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "linha " + QByteArray::number(i) + "\n";
    return out;
}

} // namespace

class TestFileSplitDialog : public QObject
{
    Q_OBJECT

    static QLabel *summary(FileSplitDialog &d)
    {
        for (QLabel *label : d.findChildren<QLabel *>()) {
            if (label->text().startsWith("Resultado") || label->text().startsWith("Contando")
                || label->text().startsWith("Arquivo grande"))
                return label;
        }
        return nullptr;
    }
    static QPushButton *splitButton(FileSplitDialog &d)
    {
        for (QPushButton *b : d.findChildren<QPushButton *>()) {
            if (b->text() == "Dividir")
                return b;
        }
        return nullptr;
    }

private slots:
    void summaryCounts_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("2500 lines") << 2500 << false << "Resultado: 3 parte(s)." << true;
        QTest::newRow("2501 with header") << 2501 << true << "Resultado: 3 parte(s)." << true;
        QTest::newRow("1000 lines") << 1000 << false << "Resultado: 1 parte(s)." << false;
    }
    void summaryCounts()
    {
        QFETCH(int, lineCount);
        QFETCH(bool, header);
        QFETCH(QString, expected);
        QFETCH(bool, enabled);
        QTemporaryDir dir;
        FileSplitDialog d(put(dir.filePath("t.csv"), lines(lineCount)));
        if (header)
            d.findChildren<QCheckBox *>().first()->setChecked(true);
        QTRY_COMPARE(summary(d)->text(), expected);
        QCOMPARE(splitButton(d)->isEnabled(), enabled);
    }

    void sizeAndSeparatorModes()
    {
        QTemporaryDir dir;
        FileSplitDialog d(put(dir.filePath("b.bin"), QByteArray(1536 * 1024, 'x')));
        auto *mode = d.findChildren<QComboBox *>().first();
        mode->setCurrentIndex(1);
        QCOMPARE(summary(d)->text(), QString("Resultado: 2 parte(s)."));
        d.findChildren<QComboBox *>().at(1)->setCurrentIndex(0); // KB
        QCOMPARE(summary(d)->text(), QString("Resultado: 1536 parte(s)."));

        FileSplitDialog note(put(dir.filePath("n.md"), "intro\n# Um\na\n## Dois\nb\n# Três\nc\n"));
        note.findChildren<QComboBox *>().first()->setCurrentIndex(2);
        QLineEdit *pattern = nullptr;
        for (QLineEdit *e : note.findChildren<QLineEdit *>()) {
            if (!e->placeholderText().isEmpty())
                pattern = e;
        }
        QVERIFY(pattern);
        QTRY_COMPARE(summary(note)->text(), QString("Resultado: 1 parte(s)."));
        QVERIFY(!splitButton(note)->isEnabled());
        pattern->setText(pattern->placeholderText());
        QTRY_COMPARE(summary(note)->text(), QString("Resultado: 4 parte(s)."));
    }

    void textModesRefusedAboveTheLimit()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("big.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(FileSplitDialog::kTextModeLimit + 1));
        f.close();
        FileSplitDialog d(f.fileName());
        QVERIFY(summary(d)->text().startsWith("Arquivo grande demais"));
        QVERIFY(!splitButton(d)->isEnabled());
        d.findChildren<QComboBox *>().first()->setCurrentIndex(1);
        QVERIFY(splitButton(d)->isEnabled());
    }

    void splitWritesPartsOrNothing()
    {
        QTemporaryDir dir;
        const QString source = put(dir.filePath("notas.md"), lines(2500));
        FileSplitDialog d(source);
        QTRY_VERIFY(splitButton(d)->isEnabled());
        splitButton(d)->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.writtenParts().size(), 3);
        QVERIFY(QFile::exists(dir.filePath("notas_003.md")));
        QCOMPARE(QFileInfo(dir.filePath("notas_003.md")).size(),
                 qint64(lines(2500).size() - lines(2000).size()));

        // A second run finds its names taken: nothing is written, the warning names one.
        QFile::remove(dir.filePath("notas_001.md"));
        QFile::remove(dir.filePath("notas_003.md"));
        FileSplitDialog again(source);
        QTRY_VERIFY(splitButton(again)->isEnabled());
        QString warning;
        QTimer::singleShot(0, [&warning] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->accept();
            }
        });
        splitButton(again)->click();
        QVERIFY(warning.contains("notas_002.md"));
        QVERIFY(!QFile::exists(dir.filePath("notas_001.md")));
        QVERIFY(again.writtenParts().isEmpty());
    }

    void emptyBaseNamesParts()
    {
        QTemporaryDir dir;
        FileSplitDialog d(put(dir.filePath("x.md"), lines(2)));
        for (QSpinBox *box : d.findChildren<QSpinBox *>()) {
            if (box->maximum() == 100000000)
                box->setValue(1);
        }
        QLineEdit *base = nullptr;
        for (QLineEdit *e : d.findChildren<QLineEdit *>()) {
            if (e->text() == "x")
                base = e;
        }
        QVERIFY(base);
        base->clear();
        QTRY_VERIFY(splitButton(d)->isEnabled());
        splitButton(d)->click();
        QVERIFY(QFile::exists(dir.filePath("_001.md")));
        QVERIFY(QFile::exists(dir.filePath("_002.md")));
    }
};

QTEST_MAIN(TestFileSplitDialog)
#include "tst_filesplitdialog.moc"
