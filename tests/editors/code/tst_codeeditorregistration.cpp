#include "app/core/subsystemregistry.h"
#include "editors/code/codeeditor.h"
#include "editors/code/dialogs/numberlinesdialog.h"
#include "editors/code/sci.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

// The action of the window's menus with this text, searched through every submenu.
QAction *menuAction(QWidget *window, const QString &text)
{
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

} // namespace

// The line, case and clean-up commands as the real window's Edit menu offers them.
class TestCodeEditorRegistration : public QObject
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

    void editMenuRunsTheCommands()
    {
        const QString path = write("list.txt", "pear\napple\nfig_tree\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (WindowCommand c : {WindowCommand::CaseUpper,
                                WindowCommand::CaseCamel,
                                WindowCommand::LinesSortAscending,
                                WindowCommand::LinesNumber,
                                WindowCommand::TrimTrailing,
                                WindowCommand::LineDuplicate})
            QVERIFY(w.hasCommand(c));
        QAction *sort = menuAction(&w, QStringLiteral("Ordenar linhas (A→Z)"));
        QVERIFY(sort);
        QVERIFY(sort->isVisible());

        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        sort->trigger();
        QCOMPARE(editor->allText(), QStringLiteral("apple\nfig_tree\npear\n"));

        editor->goToLineColumn(1, 3);
        w.runCommand(WindowCommand::CasePascal);
        QCOMPARE(editor->allText(), QStringLiteral("apple\nFigTree\npear\n"));

        editor->goToLineColumn(0, 0); // no selection: every line is numbered
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<NumberLinesDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QSpinBox *>(QStringLiteral("numStart"))->setValue(7);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        w.runCommand(WindowCommand::LinesNumber);
        QCOMPARE(editor->allText(), QStringLiteral("7. apple\n8. FigTree\n9. pear\n"));
        QVERIFY(editor->isModified());
    }

    void nameStyleWithoutNameReports()
    {
        const QString path = write("blank.txt", "   \n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->goToLineColumn(0, 1);
        w.runCommand(WindowCommand::CaseSnake);
        QCOMPARE(editor->allText(), QStringLiteral("   \n"));
        QTRY_VERIFY(w.statusBar()->currentMessage().contains(QStringLiteral("Selecione o texto")));
    }
};

QTEST_MAIN(TestCodeEditorRegistration)
#include "tst_codeeditorregistration.moc"
