#include "app/text/textcodec.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"

#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QtTest>

// "Converter para" in the status bar, then an edit and a save: the file is written in the
// chosen encoding, in code files and notes alike, and nothing else stops the save.
class TestEncodingConversion : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QAction *convertAction(MainWindow &w, const QString &label)
    {
        for (QMenu *menu : w.findChildren<QMenu *>()) {
            if (menu->title() != QLatin1String("Converter para"))
                continue;
            for (QAction *a : menu->actions()) {
                if (a->text() == label)
                    return a;
            }
        }
        return nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    void savedInTheChosenEncoding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("encoding");
        QTest::newRow("code to ANSI") << "a.txt" << textcodec::ansiCodePageName(textcodec::ansiCodePage())
                                      << int(QStringConverter::System);
        QTest::newRow("code to UTF-16 LE") << "a.txt" << "UTF-16 LE" << int(QStringConverter::Utf16LE);
        QTest::newRow("note to UTF-16 LE") << "b.md" << "UTF-16 LE" << int(QStringConverter::Utf16LE);
        QTest::newRow("note to ANSI") << "b.md" << textcodec::ansiCodePageName(textcodec::ansiCodePage())
                                      << int(QStringConverter::System);
    }
    void savedInTheChosenEncoding()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(int, encoding);
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root);
        const QString path = root + '/' + name;
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ação 1\nlinha 2\n");
        }
        MainWindow w(root);
        w.askSaveChanges = [](QWidget *, const QString &) { return int(QMessageBox::Discard); };
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        QWidget *page = w.mainTabWidget()->currentWidget();
        QVERIFY(page);

        QAction *convert = convertAction(w, label);
        QVERIFY2(convert, qPrintable(label));
        convert->trigger();

        if (auto *editor = qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(page))) {
            editor->insertAt(1, 0, QStringLiteral("nova "));
        } else {
            auto *note = qobject_cast<MarkdownView *>(page);
            QVERIFY(note);
            QTextCursor c(note->sourceEditor()->document()->findBlockByNumber(1));
            c.insertText(QStringLiteral("nova "));
        }
        QVERIFY(w.saveViewNow(page, true));

        TextFileFormat format;
        format.encoding = encoding;
        format.lineEnding = textcodec::Lf;
        QByteArray expected;
        QVERIFY(textcodec::encode(QStringLiteral("ação 1\nnova linha 2\n"), format, &expected));
        QCOMPARE(readFile(path), expected);
    }
};

QTEST_MAIN(TestEncodingConversion)
#include "tst_encodingconversion.moc"
