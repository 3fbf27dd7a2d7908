#include "editors/code/codeeditor.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"

#include <QtTest>

// A tab without edits of its own that another program changes is reloaded on the real window;
// the caret must stay on its own line, wherever the change lies.
class TestReloadView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    static QByteArray numbered(int count, const QByteArray &eol, const QByteArray &prefix = "linha")
    {
        QByteArray out;
        for (int i = 1; i <= count; ++i)
            out += prefix + ' ' + QByteArray::number(i) + eol;
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    void caretStaysOnItsLine_data()
    {
        QTest::addColumn<QByteArray>("eol");
        QTest::addColumn<QByteArray>("newText");
        QTest::addColumn<int>("expectedLine");
        const QByteArray lf = "\n";
        const QByteArray crlf = "\r\n";
        // the caret sits on line 14 (0-based 13), column 3
        QTest::newRow("lines added above")
            << lf << ("novo 1\nnovo 2\nnovo 3\n" + numbered(60, lf)) << 16;
        QTest::newRow("lines removed above")
            << lf << numbered(60, lf).mid(QByteArray("linha 1\nlinha 2\n").size()) << 11;
        QTest::newRow("change below")
            << lf << numbered(60, lf).replace("linha 49\n", "outra\nmais\n") << 13;
        QTest::newRow("accents above, CRLF")
            << crlf << ("ação é\r\nçãõ\r\n" + numbered(60, crlf)) << 15;
    }
    void caretStaysOnItsLine()
    {
        QFETCH(QByteArray, eol);
        QFETCH(QByteArray, newText);
        QFETCH(int, expectedLine);
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        const QString path = root + "/dados.txt";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(numbered(60, eol));
        }
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->goToLineColumn(13, 3);
        int line = -1, column = -1;
        editor->cursorPosition(&line, &column);
        QCOMPARE(line, 13);
        QCOMPARE(column, 3);

        QTest::qWait(1100); // a new modification time, as slow file systems round it
        {
            QSaveFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(newText);
            QVERIFY(f.commit());
        }
        QTRY_COMPARE(editor->allText().toUtf8(), newText);
        QVERIFY(!editor->isModified());
        editor->cursorPosition(&line, &column);
        QCOMPARE(line, expectedLine);
        QCOMPARE(column, 3);
    }
};

QTEST_MAIN(TestReloadView)
#include "tst_reloadview.moc"
