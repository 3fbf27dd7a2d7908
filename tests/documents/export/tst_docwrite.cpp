#include "documents/export/docwrite.h"

#include <QtTest>

class TestDocWrite : public QObject
{
    Q_OBJECT

private slots:
    void newRecords()
    {
        const docwrite::Options options;
        QCOMPARE(options.bibFileName, QString("refs.bib"));
        QVERIFY(options.embedImages);
        QVERIFY(!options.linkWikilinks && !options.xhtml && !options.fragment);
        QVERIFY(!options.canRead && !options.drawingPicture && !options.norm);
        const docwrite::Output output;
        QVERIFY(output.text.isEmpty() && output.files.isEmpty() && output.warnings.isEmpty());
        QVERIFY(docwrite::Picture().png.isEmpty());
    }

    void warningsCompareByCodeAndArguments()
    {
        const docwrite::Warning a{"image-missing", {"a.png"}};
        QVERIFY(a == (docwrite::Warning{"image-missing", {"a.png"}}));
        QVERIFY(!(a == docwrite::Warning{"image-missing", {"b.png"}}));
        QVERIFY(!(a == docwrite::Warning{"image-too-large", {"a.png"}}));
    }
};

QTEST_GUILESS_MAIN(TestDocWrite)
#include "tst_docwrite.moc"
