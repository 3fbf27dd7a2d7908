#include "editors/code/codeeditor.h"
#include "support/fixturefiles.h"
#include "support/realwindowprofile.h"
#include "window/fileops/tools/renameoccurrencesdialog.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "window/tabs/tesseltabwidget.h"
#include "workspace/search/ripgrepsearch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The file tools as the real window offers them.
class TestFileToolsWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    // The code editor's rename runs over the workspace's files; the open tab reloads.
    void codeEditorRenamesAcrossTheWorkspace()
    {
        if (RipgrepSearch::program().isEmpty())
            QSKIP("ripgrep is not installed");
        const QString root = m_tmp.filePath("ws");
        QDir().mkpath(root + "/src");
        QVERIFY(fixture::write(root + "/src/main.cpp", "int total = 0;\nreturn total;\n"));
        QVERIFY(fixture::write(root + "/src/util.h", "extern int total;\n"));
        MainWindow w(root);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(root + "/src/main.cpp", false);
        auto *editor = qobject_cast<CodeEditor *>(
            EditorTab::codeEditorOf(w.mainTabWidget()->currentWidget()));
        QVERIFY(editor);

        bool sawDialog = false;
        QTimer::singleShot(0, [&] {
            auto *dialog
                = qobject_cast<RenameOccurrencesDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            sawDialog = true;
            QSignalSpy done(dialog, &RenameOccurrencesDialog::searchFinished);
            if (dialog->isSearching())
                done.wait(10000);
            dialog->setNewName("soma");
            dialog->apply();
        });
        emit editor->renameOccurrencesRequested("total");
        QVERIFY(sawDialog);
        QCOMPARE(fixture::read(root + "/src/util.h"), QByteArray("extern int soma;\n"));
        QCOMPARE(fixture::read(root + "/src/main.cpp"),
                 QByteArray("int soma = 0;\nreturn soma;\n"));
        QTRY_COMPARE(editor->allText(), QString("int soma = 0;\nreturn soma;\n"));
    }
};

QTEST_MAIN(TestFileToolsWindow)
#include "tst_filetoolswindow.moc"
