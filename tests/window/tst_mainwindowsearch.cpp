#include "app/core/subsystemregistry.h"
#include "editors/code/codeeditor.h"
#include "editors/code/sci.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/blockeditbar.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/menus/mainwindowmenus.h"
#include "window/tabs/editortab.h"
#include "window/tabs/lazytab.h"
#include "window/tabs/tesseltabwidget.h"
#include "workspace/search/searchpanel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextTable>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// The search page of the real window: its tab, its commands, opening results, Replace all
// through the open tabs, and the code editor's find usages.
class TestMainWindowSearch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    static void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString workspace()
    {
        const QString root = m_tmp.filePath(QStringLiteral("ws%1").arg(++m_counter));
        write(root + "/code.py", "gato = 1\nprint(gato)\n");
        write(root + "/ro.py", "gato = 2\n");
        write(root + "/lazy.py", "gato = 3\n");
        write(root + "/same.py", "gato = 4\n");
        write(root + "/note.md", "# Gato\n\num gato aqui\n");
        write(root + "/lib/more.py", "gatos = gato\n");
        return root;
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
    static QToolButton *searchTab(MainWindow &w)
    {
        for (QToolButton *tab : w.findChildren<QToolButton *>(QStringLiteral("sidebarTab"))) {
            if (tab->toolTip() == QStringLiteral("Buscar"))
                return tab;
        }
        return nullptr;
    }
    static CodeEditor *editorOf(QWidget *page)
    {
        return qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(page));
    }
    static QString status(SearchPanel *panel)
    {
        return panel->findChild<QLabel *>(QStringLiteral("searchStatus"))->text();
    }
    static void search(SearchPanel *panel, const QString &text)
    {
        panel->findChild<QLineEdit *>(QStringLiteral("searchQuery"))->setText(text);
        panel->runSearch();
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isSearching(), 20000);
    }
    static QString upper(const QString &text) { return text.toUpper(); }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
        if (RipgrepSearch::program().isEmpty())
            QSKIP("ripgrep is not installed");
    }

    void tabAndCommandBuildOnePanelWithTheSavedFilter()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        QToolButton *tab = searchTab(w);
        QVERIFY(tab);
        QVERIFY(tab->isVisible());
        QVERIFY(!w.searchPanel());
        w.setSearchGlobs(QStringLiteral("*.py"));

        QSignalSpy created(&w, &MainWindow::searchPanelCreated);
        tab->click();
        tab->click();
        QCOMPARE(created.size(), 1);
        SearchPanel *panel = w.searchPanel();
        QVERIFY(panel);
        QCOMPARE(w.sidebarStack()->currentWidget(), panel);
        QCOMPARE(panel->globFilter(), QStringLiteral("*.py"));
        QCOMPARE(panel->root(), root);
        panel->setGlobFilter(QStringLiteral("*.md"));
        QCOMPARE(w.searchGlobs(), QStringLiteral("*.md"));

        // Ctrl+Shift+F's entry comes back to the page and puts the caret in the query.
        w.showExplorerPanel();
        QVERIFY(w.hasCommand(WindowCommand::ToggleSearchPanel));
        QAction *entry = w.findChild<QAction *>(QStringLiteral("windowSearch"));
        QVERIFY(entry && entry->isVisible());
        QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
        entry->trigger();
        QCOMPARE(w.sidebarStack()->currentWidget(), panel);
        QTRY_VERIFY(panel->findChild<QLineEdit *>(QStringLiteral("searchQuery"))->hasFocus());
        QCOMPARE(created.size(), 1);

        // The filter goes with the folder's session and comes back in the next window.
        w.saveSession();
        {
            MainWindow again(root);
            QCOMPARE(again.searchGlobs(), QStringLiteral("*.md"));
            QCOMPARE(again.showSearchPage()->globFilter(), QStringLiteral("*.md"));
        }

        // A new folder in the window is the folder of the next search.
        const QString other = workspace();
        QVERIFY(w.switchWorkspace(other));
        QCOMPARE(panel->root(), other);
    }

    void explorerWindowHasNoSearchPage()
    {
        MainWindow w(workspace(), MainWindow::Explorer);
        QVERIFY(searchTab(w));
        QVERIFY(searchTab(w)->isHidden());
        QVERIFY(!w.hasCommand(WindowCommand::ToggleSearchPanel));
    }

    void resultOpensTheFileAtItsLine()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        SearchPanel *panel = w.showSearchPage();
        QVERIFY(panel);
        search(panel, "print");
        auto *tree = panel->findChild<QTreeWidget *>(QStringLiteral("searchResults"));
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *row = tree->topLevelItem(0)->child(0);
        QCOMPARE(row->text(0), QStringLiteral("2: print(gato)"));
        emit tree->itemActivated(row, 0);
        CodeEditor *editor = editorOf(w.currentTabPage());
        QVERIFY(editor);
        QCOMPARE(editor->filePath(), root + "/code.py");
        int line = -1;
        int column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 1);
    }

    void bufferEditAnswers()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        const SearchPanel::Transform toUpper = &TestMainWindowSearch::upper;
        const SearchPanel::Transform same = [](const QString &text) {
            return text;
        };

        QCOMPARE(w.searchBufferEdit(root + "/code.py", toUpper), SearchPanel::NotOpen);
        w.openInTab(root + "/code.py", false);
        QCOMPARE(w.searchBufferEdit(root + "/code.py", same), SearchPanel::Unchanged);
        QCOMPARE(w.searchBufferEdit(root + "/code.py", toUpper), SearchPanel::Edited);
        QCOMPARE(editorOf(w.currentTabPage())->allText(),
                 QStringLiteral("GATO = 1\nPRINT(GATO)\n"));
        QVERIFY(editorOf(w.currentTabPage())->isModified());
        QCOMPARE(read(root + "/code.py"), QByteArray("gato = 1\nprint(gato)\n"));

        w.openInTab(root + "/ro.py", false);
        sci::send(editorOf(w.currentTabPage()), QsciScintillaBase::SCI_SETREADONLY, 1);
        QCOMPARE(w.searchBufferEdit(root + "/ro.py", toUpper), SearchPanel::Refused);

        const int lazy = w.addLazyTab(root + "/lazy.py");
        QVERIFY(qobject_cast<LazyTab *>(w.mainTabWidget()->widget(lazy)));
        QCOMPARE(w.searchBufferEdit(root + "/lazy.py", toUpper), SearchPanel::NotOpen);

        // A note keeps its caret, or ends at the end of a shorter text.
        w.openInTab(root + "/note.md", false);
        auto *note = qobject_cast<MarkdownView *>(w.currentTabPage());
        QVERIFY(note);
        QTextCursor cursor = note->sourceEditor()->textCursor();
        cursor.movePosition(QTextCursor::End);
        note->sourceEditor()->setTextCursor(cursor);
        const SearchPanel::Transform shorter = [](const QString &) {
            return QStringLiteral("x\n");
        };
        QCOMPARE(w.searchBufferEdit(root + "/note.md", shorter), SearchPanel::Edited);
        QCOMPARE(note->markdownText(), QStringLiteral("x\n"));
        QCOMPARE(note->sourceEditor()->textCursor().position(), 2);
        QCOMPARE(read(root + "/note.md"), QByteArray("# Gato\n\num gato aqui\n"));
    }

    // A note whose drawn block is open in the block bar is busy: Replace all leaves it, and the
    // block the user is editing, as they are.
    void busyNoteIsRefused()
    {
        const QString root = workspace();
        const QString path = root + "/cal.md";
        write(path, "# Gato\n\n```calendar\n2026-09\n15: gato\n```\n");
        MainWindow w(root);
        prepare(w);
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        note->setMode(MarkdownView::FormattedMode);
        QTextTable *table = nullptr;
        QTextDocument *doc = note->formattedEditor()->document();
        for (QTextBlock b = doc->begin(); b.isValid() && !table; b = b.next()) {
            QTextTable *t = QTextCursor(b).currentTable();
            if (t && calendartable::isCalendarTable(t))
                table = t;
        }
        QVERIFY(table);
        note->openBlockEdit(table->cellAt(2, 3).firstPosition());
        QVERIFY(note->isEditingBlock());
        const QString opened = note->blockEditBar()->blockText();

        QCOMPARE(w.searchBufferEdit(path, &TestMainWindowSearch::upper), SearchPanel::Refused);
        QVERIFY(note->isEditingBlock());
        QCOMPARE(note->blockEditBar()->blockText(), opened);
        QVERIFY(!note->isModified());
    }

    void replaceAllGoesThroughTheOpenTabs()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + "/code.py", false);
        w.openInTab(root + "/ro.py", false);
        sci::send(editorOf(w.currentTabPage()), QsciScintillaBase::SCI_SETREADONLY, 1);
        w.addLazyTab(root + "/lazy.py");
        w.openInTab(root + "/note.md", false);

        SearchPanel *panel = w.showSearchPage();
        panel->setGlobFilter(QStringLiteral("!lib/**"));
        search(panel, "gato");
        QCOMPARE(panel->matchedFiles().size(), 5);
        panel->findChild<QLineEdit *>(QStringLiteral("searchReplace"))->setText("cão");
        panel->confirmReplace = [](int files) {
            return files == 5;
        };
        QSignalSpy finished(panel, &SearchPanel::replaceFinished);
        panel->replaceAll();
        QVERIFY(finished.wait(10000));
        QCOMPARE(read(root + "/code.py"), QByteArray("gato = 1\nprint(gato)\n"));
        QCOMPARE(editorOf(w.tabForPath(root + "/code.py"))->allText(),
                 QStringLiteral("cão = 1\nprint(cão)\n"));
        QCOMPARE(read(root + "/ro.py"), QByteArray("gato = 2\n"));
        QCOMPARE(read(root + "/same.py"), QByteArray("cão = 4\n"));
        QCOMPARE(read(root + "/lazy.py"), QByteArray("cão = 3\n"));
        QCOMPARE(read(root + "/note.md"), QByteArray("# Gato\n\num gato aqui\n"));
        auto *note = qobject_cast<MarkdownView *>(w.tabForPath(root + "/note.md"));
        QVERIFY(note);
        QCOMPARE(note->markdownText(), QStringLiteral("# cão\n\num cão aqui\n"));
        QCOMPARE(read(root + "/lib/more.py"), QByteArray("gatos = gato\n"));
        QCOMPARE(status(panel),
                 QStringLiteral("4 arquivo(s) alterado(s) · 2 em aba aberta, ainda não salvo(s) · "
                                "1 não alterado(s) (sem permissão, aba ocupada ou caractere "
                                "fora da codificação)"));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isSearching(), 20000);
    }

    void findUsagesSearchesTheWholeWord()
    {
        const QString root = workspace();
        MainWindow w(root);
        prepare(w);
        w.openInTab(root + "/lib/more.py", false);
        CodeEditor *editor = editorOf(w.currentTabPage());
        QVERIFY(editor);
        editor->goToLineColumn(0, 10); // on "gato"

        // The editor's menu offers the entry and its click opens the search page.
        bool offered = false;
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *usages = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("Localizar usos"))
                    usages = action;
            }
            offered = usages && usages->isVisible() && usages->isEnabled();
            menu->close();
            if (usages)
                usages->trigger();
        });
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, QPoint(5, 5), editor->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(editor->viewport(), &event);
        QVERIFY(offered);

        SearchPanel *panel = w.searchPanel();
        QVERIFY(panel);
        QCOMPARE(w.sidebarStack()->currentWidget(), panel);
        QCOMPARE(panel->findChild<QLineEdit *>(QStringLiteral("searchQuery"))->text(),
                 QStringLiteral("gato"));
        QVERIFY(panel->findChild<QToolButton *>(QStringLiteral("searchWordToggle"))->isChecked());
        QVERIFY(!panel->findChild<QToolButton *>(QStringLiteral("searchRegexToggle"))->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isSearching(), 20000);
        // "gatos" is not a use of "gato"; the heading "Gato" is, unless case counts.
        QCOMPARE(panel->matchedFiles().size(), 6);
        QCOMPARE(status(panel), QStringLiteral("8 ocorrência(s) em 6 arquivo(s)"));

        // Through the window's own entry point too; a blank word does nothing.
        w.findUsagesOf(QStringLiteral("  "));
        QCOMPARE(panel->findChild<QLineEdit *>(QStringLiteral("searchQuery"))->text(),
                 QStringLiteral("gato"));
        w.findUsagesOf(QStringLiteral(" print "));
        QCOMPARE(panel->findChild<QLineEdit *>(QStringLiteral("searchQuery"))->text(),
                 QStringLiteral("print"));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isSearching(), 20000);
        QCOMPARE(panel->matchedFiles(), QSet<QString>({root + "/code.py"}));
    }
};

QTEST_MAIN(TestMainWindowSearch)
#include "tst_mainwindowsearch.moc"
