#include "editors/code/codeeditor.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QtTest>

// The status bar follows typing in the code editor, and Alt with a letter is left to the
// window instead of being typed.
class TestCodeStatus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    static QString caretText(MainWindow &w)
    {
        for (QWidget *child : w.statusBar()->findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(child))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(child))
                text = button->text();
            if (text.startsWith(QLatin1String("Ln ")) && child->isVisible())
                return text;
        }
        return QString();
    }

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    void typingMovesTheColumnAndAltLettersAreNotTyped()
    {
        const QString root = m_tmp.filePath("ws");
        QDir().mkpath(root);
        const QString path = root + "/script.py";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("print(1)\n");
        }
        MainWindow w(root);
        w.askSaveChanges = [](QWidget *, const QString &) { return int(QMessageBox::Discard); };
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        auto *editor = qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(w.mainTabWidget()->currentWidget()));
        QVERIFY(editor);
        editor->setFocus();
        QTRY_VERIFY(caretText(w).contains("Col 1"));
        QTest::keyClicks(editor, "abc");
        QTRY_VERIFY2(caretText(w).endsWith("Col 4"), qPrintable(caretText(w)));

        QTest::keyClick(editor, Qt::Key_A, Qt::AltModifier);
        QTest::keyClick(editor, Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(editor->allText(), QString("abcprint(1)\n"));
    }
};

QTEST_MAIN(TestCodeStatus)
#include "tst_codestatus.moc"
