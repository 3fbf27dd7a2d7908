#include "workspace/derivedtext.h"
#include "workspace/links/notelinks.h"

#include <QtTest>

// Block markers of notes and the anchors that place a file.
class TestNoteLinks : public QObject
{
    Q_OBJECT

private slots:
    void blockLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("line");
        QTest::newRow("end of a line") << "a\nUm parágrafo ^b1\nc"
                                       << "b1" << 1;
        QTest::newRow("with caret") << "a\nUm parágrafo ^b1\nc"
                                    << "^b1" << 1;
        QTest::newRow("marker line marks the one above") << "# T\n\n- item\n\n^lista\n"
                                                         << "lista" << 2;
        QTest::newRow("needs a blank before") << "a^b1\n"
                                              << "b1" << -1;
        QTest::newRow("longer name is another block") << "x ^b10\n"
                                                      << "b1" << -1;
        QTest::newRow("inside fenced code") << "```\nx ^b1\n```\ny ^b1\n"
                                            << "b1" << 3;
        QTest::newRow("tilde fence") << "~~~\nx ^b1\n~~~\n"
                                     << "b1" << -1;
        QTest::newRow("missing") << "texto\n"
                                 << "b1" << -1;
        QTest::newRow("empty name") << "x ^\n"
                                    << "" << -1;
    }

    void blockLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(int, line);
        QCOMPARE(notelinks::blockLine(text, name), line);
    }

    void anchorValue_data()
    {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("one item") << "page=3"
                                  << "page"
                                  << "3";
        QTest::newRow("second item") << "line=4;page=7"
                                     << "page"
                                     << "7";
        QTest::newRow("first wins") << "page=1;page=2"
                                    << "page"
                                    << "1";
        QTest::newRow("empty items skipped") << ";;line=9;"
                                             << "line"
                                             << "9";
        QTest::newRow("value keeps its equals") << "q=a=b"
                                                << "q"
                                                << "a=b";
        QTest::newRow("no key") << "=3"
                                << ""
                                << "";
        QTest::newRow("exact key") << "Page=3"
                                   << "page"
                                   << "";
        QTest::newRow("absent") << "line=2"
                                << "page"
                                << "";
    }

    void anchorValue()
    {
        QFETCH(QString, anchor);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(derivedtext::anchorValue(anchor, key), value);
    }
};

QTEST_MAIN(TestNoteLinks)
#include "tst_notelinks.moc"
