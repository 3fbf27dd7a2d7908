#include "app/core/subsystemregistry.h"
#include "codeintel/problems/problemspanel.h"
#include "editors/code/codeeditor.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"

#include <QFile>
#include <QTreeWidget>
#include <QtTest>

// The format and lint commands and the terminal area's problems panel as the real window offers
// them.
class TestCodeIntelRegistration : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_tmp.filePath("ws/" + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void lintFillsTheProblemsPanelAndRowsLeadToTheFile()
    {
        const QString script = write("check.sh", "#!/bin/sh\necho $1\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.hasCommand(WindowCommand::LintCurrent));
        QVERIFY(w.hasCommand(WindowCommand::FormatCurrent));
        w.openInTab(script, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);

        w.runCommand(WindowCommand::LintCurrent);
        ProblemsPanel *panel = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((panel = w.findChild<ProblemsPanel *>("problemsPanel")), 20000);
        auto *tree = panel->findChild<QTreeWidget *>("problemsTree");
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 1, 20000);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->path(), script);
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("2:6"));

        emit tree->itemActivated(tree->topLevelItem(0), 0);
        int line = -1;
        int column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 5);

        // A clean file empties the list.
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho \"$1\"\n");
        f.close();
        editor->loadFile(script);
        w.runCommand(WindowCommand::LintCurrent);
        QTRY_COMPARE_WITH_TIMEOUT(tree->topLevelItemCount(), 0, 20000);
    }

    void formatReplacesTheTextOnlyOnSuccess()
    {
        const QString source = write("hello.cpp", "int  main( ){return 0;}\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(source, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        w.runCommand(WindowCommand::FormatCurrent);
        QTRY_COMPARE_WITH_TIMEOUT(
            editor->allText(), QStringLiteral("int main() { return 0; }\n"), 20000);
        QVERIFY(editor->isModified());
    }
};

QTEST_MAIN(TestCodeIntelRegistration)
#include "tst_codeintelregistration.moc"
