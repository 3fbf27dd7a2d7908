#include "editors/code/codeeditor.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/editortab.h"
#include "workspace/links/symbolpanel.h"

#include <QListWidget>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

QStringList rows(SymbolPanel &panel)
{
    QStringList out;
    for (int i = 0; i < panel.list()->count(); ++i)
        out << panel.list()->item(i)->text();
    return out;
}

codeoutline::Symbol symbol(const QString &name, int line, int depth)
{
    codeoutline::Symbol s;
    s.name = name;
    s.line = line;
    s.depth = depth;
    return s;
}

} // namespace

// The symbol column of code tabs: the panel over a real editor, and the real window's code tab
// that shows it and moves its caret to a clicked symbol.
class TestSymbolPanel : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private slots:
    void initTestCase() { QVERIFY(useTemporaryProfile(m_tmp)); }

    void listsThePatternOutlineAndFollowsEdits()
    {
        CodeEditor editor;
        editor.setFilePath(m_tmp.filePath(QStringLiteral("calc.py")));
        editor.setAllText(
            QStringLiteral("def soma(a, b):\n    return a + b\n\nclass Conta:\n    pass\n"));
        SymbolPanel panel;
        QVERIFY(!panel.showsList());
        panel.setEditor(&editor);
        QCOMPARE(rows(panel), (QStringList{"soma", "Conta"}));
        QVERIFY(panel.showsList());
        QListWidgetItem *first = panel.list()->item(0);
        QCOMPARE(first->toolTip(), QStringLiteral("Linha 1"));
        QCOMPARE(first->data(Qt::UserRole).toInt(), 0);
        QSignalSpy activated(&panel, &SymbolPanel::symbolActivated);
        emit panel.list()->itemClicked(panel.list()->item(1));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().first().toInt(), 3);

        // The same editor again does not rebuild.
        panel.setEditor(&editor);
        QCOMPARE(panel.list()->item(0), first);

        // Typing rebuilds after the pause.
        editor.setAllText(QStringLiteral("x = 1\n\ndef nova():\n    pass\n"));
        QCOMPARE(rows(panel), (QStringList{"soma", "Conta"}));
        QTRY_COMPARE(rows(panel), QStringList{"nova"});

        // Text without symbols shows the empty label.
        editor.setAllText(QStringLiteral("x = 1\n"));
        QTRY_VERIFY(!panel.showsList());
        QCOMPARE(panel.list()->count(), 0);

        // Detached, the panel is idle.
        editor.setAllText(QStringLiteral("def outra():\n    pass\n"));
        panel.setEditor(nullptr);
        QVERIFY(!panel.showsList());
        QTest::qWait(SymbolPanel::kRebuildDelayMs + 100);
        QCOMPARE(panel.list()->count(), 0);
    }

    void overrideTakesThePlaceOfThePatterns()
    {
        CodeEditor editor;
        editor.setFilePath(m_tmp.filePath(QStringLiteral("x.py")));
        editor.setAllText(QStringLiteral("def a():\n    pass\n"));
        SymbolPanel panel;
        panel.setEditor(&editor);
        QCOMPARE(rows(panel), QStringList{"a"});
        editor.setSymbolsOverride(
            {symbol("topo", 0, 0), symbol("fundo", 1, 10), symbol("meio", 1, 2)});
        QCOMPARE(rows(panel),
                 (QStringList{"topo", QString(24, QLatin1Char(' ')) + "fundo", "      meio"}));
        // An empty override shows the label although the patterns would find a symbol.
        editor.setSymbolsOverride({});
        QVERIFY(!panel.showsList());
        editor.clearSymbolsOverride();
        QCOMPARE(rows(panel), QStringList{"a"});
    }

    void codeTabShowsThePanelAndMovesTheCaret()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws"));
        QDir().mkpath(root);
        const QString path = root + QStringLiteral("/prog.py");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("import os\n\ndef primeira():\n    pass\n\ndef segunda():\n    pass\n");
        f.close();
        auto w = std::make_unique<MainWindow>(root);
        w->askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w->resize(1200, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->openInTab(path, false);
        auto *tab = qobject_cast<EditorTab *>(w->currentPageLoaded());
        QVERIFY(tab);
        tab->symbolsAction()->setChecked(true);
        auto *panel = tab->findChild<SymbolPanel *>();
        QVERIFY(panel);
        QVERIFY(!tab->sidePanelStack()->isHidden());
        QCOMPARE(tab->sidePanelStack()->currentWidget(), panel);
        QCOMPARE(rows(*panel), (QStringList{"primeira", "segunda"}));
        CodeEditor *editor = w->currentCodeEditor();
        QVERIFY(editor);
        QCOMPARE(panel->editor(), editor);

        emit panel->list()->itemActivated(panel->list()->item(1));
        int line = -1;
        int column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 5);
        QCOMPARE(column, 0);

        // Turned off, the panel lets the editor go.
        tab->symbolsAction()->setChecked(false);
        QVERIFY(tab->sidePanelStack()->isHidden());
        QCOMPARE(panel->editor(), nullptr);
        w.reset();
    }
};

QTEST_MAIN(TestSymbolPanel)
#include "tst_symbolpanel.moc"
