#include "app/core/subsystemregistry.h"
#include "editors/code/codeeditor.h"
#include "support/realwindowprofile.h"
#include "window/codeintel/codeintelcontroller.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/tabs/editortab.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

// Go to definition, the back and forward history and the definition hints in the real window.
class TestCodeIntelController : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString workspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        QDir().mkpath(root + QStringLiteral("/pkg/sub"));
        write(root + QStringLiteral("/pkg/main.py"),
              "from util import *\n\nvalue = unico()\n\n\ndef dup():\n    return 0\n");
        write(root + QStringLiteral("/pkg/util.py"),
              "def unico(a, b):\n    return a + b\n\n\ndef dup():\n    return 1\n");
        write(root + QStringLiteral("/pkg/sub/far.py"), "def dup():\n    return 2\n");
        write(root + QStringLiteral("/top.py"), "def dup():\n    return 3\n");
        return root;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static void prepare(MainWindow &w)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    static CodeEditor *currentEditor(MainWindow &w)
    {
        return qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(w.currentTabPage()));
    }
    static int caretLine(CodeEditor *editor)
    {
        int line = -1;
        int column = -1;
        editor->caretLineColumn(&line, &column);
        return line;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void definitionsAreOrderedByNearness()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + QStringLiteral("/pkg/main.py"), false);
        const QList<ProjectSymbolIndex::Hit> hits
            = w.codeIntel()->definitionsOf(QStringLiteral("dup"));
        QStringList order;
        for (const ProjectSymbolIndex::Hit &hit : hits)
            order.append(hit.relPath);
        // The current file, its folder, then one folder away (a subfolder and the parent tie).
        QCOMPARE(order.mid(0, 2), QStringList({"pkg/main.py", "pkg/util.py"}));
        QCOMPARE(QSet<QString>(order.begin() + 2, order.end()),
                 QSet<QString>({"pkg/sub/far.py", "top.py"}));
        QVERIFY(w.codeIntel()->definitionsOf(QStringLiteral("  ")).isEmpty());
    }

    void unknownWordOnlyTellsTheStatusBar()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + QStringLiteral("/pkg/main.py"), false);
        CodeEditor *editor = currentEditor(w);
        QVERIFY(editor);
        emit editor->goToDefinitionRequested(QStringLiteral("naoexiste"), 0);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Definição de \"naoexiste\" não encontrada no espaço"));
        QCOMPARE(w.navHistory().entries().size(), 0);
        QVERIFY(!w.menus()->menus.navBackAction->isEnabled());
    }

    void singleDefinitionOpensAndSelectsTheName_andBackReturns()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + QStringLiteral("/pkg/main.py"), false);
        CodeEditor *editor = currentEditor(w);
        editor->goToLineColumn(2, 9);
        emit editor->goToDefinitionRequested(QStringLiteral("unico"), 0);
        CodeEditor *target = currentEditor(w);
        QCOMPARE(target->filePath(), root + QStringLiteral("/pkg/util.py"));
        QCOMPARE(caretLine(target), 0);
        QCOMPARE(target->selectedText(), QStringLiteral("unico"));
        QCOMPARE(w.navHistory().entries().size(), 2);
        QVERIFY(w.menus()->menus.navBackAction->isEnabled());
        QVERIFY(!w.menus()->menus.navForwardAction->isEnabled());

        w.menus()->menus.navBackAction->trigger();
        QCOMPARE(currentEditor(w)->filePath(), root + QStringLiteral("/pkg/main.py"));
        QCOMPARE(caretLine(currentEditor(w)), 2);
        QVERIFY(w.menus()->menus.navForwardAction->isEnabled());
        w.menus()->menus.navForwardAction->trigger();
        QCOMPARE(currentEditor(w)->filePath(), root + QStringLiteral("/pkg/util.py"));
    }

    // Several definitions open a menu of "path:line" entries; a percent sign in a file name
    // stays as it is.
    void severalDefinitionsOfferAMenu()
    {
        const QString root = workspace();
        write(root + QStringLiteral("/pkg/a%2b.py"), "x = 1\ndef multi():\n    pass\n");
        write(root + QStringLiteral("/pkg/c.py"), "def multi():\n    pass\n");
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + QStringLiteral("/pkg/main.py"), false);
        CodeEditor *editor = currentEditor(w);
        QVERIFY(editor);
        emit editor->goToDefinitionRequested(QStringLiteral("multi"), 0);
        QMenu *menu = nullptr;
        for (QMenu *candidate : w.findChildren<QMenu *>()) {
            const QList<QAction *> actions = candidate->actions();
            if (!actions.isEmpty()
                && actions.first()->text() == QStringLiteral("Ir à definição de \"multi\""))
                menu = candidate;
        }
        QVERIFY(menu);
        QStringList entries;
        for (QAction *action : menu->actions().mid(2))
            entries << action->text();
        entries.sort();
        QCOMPARE(entries, QStringList({"pkg/a%2b.py:2", "pkg/c.py:1"}));
        menu->close();
    }

    void definitionHint()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        // The first question starts the walk instead of waiting for it.
        QTRY_COMPARE(w.codeIntel()->definitionHint(QStringLiteral("unico")),
                     QStringLiteral("def unico(a, b):\npkg/util.py:1"));
        QCOMPARE(w.codeIntel()->definitionHint(QStringLiteral("nada")), QString());
        QCOMPARE(w.codeIntel()->definitionHint(QString()), QString());
    }

    void saveSelectionAsNewFile()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        const QString source = root + QStringLiteral("/pkg/util.py");
        QString proposed;
        auto answer = [&proposed](const QString &name) {
            QTimer::singleShot(0, [&proposed, name] {
                auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                proposed = dialog->textValue();
                dialog->setTextValue(name);
                dialog->accept();
            });
        };
        answer(QStringLiteral("novo.py"));
        w.codeIntel()->saveSelectionAsNewFile(source, QStringLiteral("x = 1\n"));
        QCOMPARE(proposed, QStringLiteral("novo.py"));
        QFile made(root + QStringLiteral("/pkg/novo.py"));
        QVERIFY(made.open(QIODevice::ReadOnly));
        QCOMPARE(made.readAll(), QByteArray("x = 1\n"));
        QCOMPARE(w.currentFilePath(), root + QStringLiteral("/pkg/novo.py"));

        // A file without a suffix proposes no name; a folder that does not exist fails cleanly.
        answer(QStringLiteral("falta/dentro.txt"));
        w.codeIntel()->saveSelectionAsNewFile(root + QStringLiteral("/LEIAME"),
                                              QStringLiteral("y"));
        QCOMPARE(proposed, QString());
        QVERIFY(
            w.statusBar()->currentMessage().startsWith(QStringLiteral("Não foi possível gravar")));
    }
};

QTEST_MAIN(TestCodeIntelController)
#include "tst_codeintelcontroller.moc"
