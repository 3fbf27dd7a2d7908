#include "viewers/unsupportedfileview.h"

#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

// The binary-file page never squeezes the pane beside it.
class TestUnsupportedFileView : public QObject
{
    Q_OBJECT

private slots:
    void claimsNoWideMinimum()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("blob.bin");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\x00\x01", 2));
        f.close();

        QSplitter splitter;
        auto *other = new QWidget(&splitter);
        auto *page = new UnsupportedFileView(path, false, &splitter);
        splitter.resize(800, 400);
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        QVERIFY2(page->minimumSizeHint().width() < 150,
                 qPrintable(QString::number(page->minimumSizeHint().width())));
        splitter.setSizes({700, 100});
        QVERIFY(splitter.sizes().at(0) >= 600);
        Q_UNUSED(other);
    }
};

QTEST_MAIN(TestUnsupportedFileView)
#include "tst_unsupportedfileview.moc"
