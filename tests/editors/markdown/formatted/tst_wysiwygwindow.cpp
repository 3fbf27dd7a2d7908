#include "app/core/subsystemregistry.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/insert/slashmenu.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"
#include "window/tabs/tesseltabwidget.h"

#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

namespace {

QAction *find(QMenu *menu, const QString &prefix)
{
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(prefix))
            return action;
        if (action->menu()) {
            if (QAction *inner = find(action->menu(), prefix))
                return inner;
        }
    }
    return nullptr;
}

QMenu *shownMenu(MarkdownView *note, const QString &button)
{
    auto *tool = note->findChild<QToolButton *>(button);
    QMenu *menu = tool ? tool->menu() : nullptr;
    if (menu)
        emit menu->aboutToShow();
    return menu;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void type(QWidget *target, const QString &text)
{
    for (QChar ch : text) {
        const int key = ch.unicode() < 128 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
    }
}

void caretAtEndOf(WysiwygEditor *editor, const QString &text)
{
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(text)) {
            QTextCursor cursor(b);
            cursor.movePosition(QTextCursor::EndOfBlock);
            editor->setTextCursor(cursor);
            return;
        }
    }
    QFAIL("text not found");
}

} // namespace

// The formatted editor's keys, slash menu, toolbar menus and line commands in the real window,
// with a note open in the formatted mode and saved to disk.
class TestWysiwygWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    int m_counter = 0;

    QString write(const QByteArray &bytes)
    {
        const QString path = m_tmp.filePath(QStringLiteral("ws/nota%1.md").arg(++m_counter));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

    static WysiwygEditor *openFormatted(MainWindow &w, const QString &path)
    {
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        if (!note)
            return nullptr;
        note->setMode(MarkdownView::FormattedMode);
        WysiwygEditor *editor = note->formattedEditor();
        if (!editor)
            return nullptr;
        editor->setFocus();
        return editor;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void slashMenuAndKeysEditTheSavedNote()
    {
        const QString path = write("Texto simples\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        WysiwygEditor *editor = openFormatted(w, path);
        QVERIFY(editor);
        QTRY_VERIFY(editor->isVisible());
        caretAtEndOf(editor, QStringLiteral("simples"));
        QTest::keyClick(editor, Qt::Key_Return);
        type(editor, QStringLiteral("/"));
        QVERIFY(editor->slashMenu() && editor->slashMenu()->isVisible());
        // While open, the popup holds the keyboard and hands the typed letters to the editor.
        type(editor->slashMenu(), QStringLiteral("toc"));
        QCOMPARE(editor->slashMenu()->filter(), QStringLiteral("toc"));
        QTest::keyClick(editor->slashMenu(), Qt::Key_Return);
        QVERIFY(!editor->slashMenu()->isVisible());
        // Ctrl+B reaches the editor before any window shortcut.
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
        type(editor, QStringLiteral("forte"));
        QVERIFY(w.saveViewNow(w.mainTabWidget()->currentWidget(), true));
        QCOMPARE(readFile(path), QByteArray("Texto simples\n\n[TOC]\n\n**forte**\n"));
    }

    void typingRulesListsAndTablesInTheWindow()
    {
        const QString path
            = write("Veja [site](https://exemplo.org)\n\n| A | B |\n| --- | --- |\n| a | b |\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        WysiwygEditor *editor = openFormatted(w, path);
        QVERIFY(editor);
        // Typing right after a link continues as plain text.
        caretAtEndOf(editor, QStringLiteral("site"));
        type(editor, QStringLiteral(" agora"));
        // Tab in the last cell adds a row; Enter in a cell stays in the cell.
        caretAtEndOf(editor, QStringLiteral("b"));
        QTest::keyClick(editor, Qt::Key_Tab);
        type(editor, QStringLiteral("c"));
        // A list typed as Markdown; Enter on the empty line below the table adds a row.
        caretAtEndOf(editor, QStringLiteral("agora"));
        QTest::keyClick(editor, Qt::Key_Return);
        type(editor, QStringLiteral("- um"));
        QTest::keyClick(editor, Qt::Key_Return);
        type(editor, QStringLiteral("dois"));
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        editor->setTextCursor(end);
        QTest::keyClick(editor, Qt::Key_Return);
        // Block marks typed in a cell stay text: a cell holds no list.
        type(editor, QStringLiteral("- x"));
        QVERIFY(w.saveViewNow(w.mainTabWidget()->currentWidget(), true));
        const QByteArray saved = readFile(path);
        QVERIFY2(saved.startsWith("Veja [site](https://exemplo.org) agora\n"), saved.constData());
        QVERIFY2(saved.contains("| c |"), saved.constData());
        QVERIFY2(saved.contains("agora\n\n- um\n- dois\n\n|"),
                 QByteArray(saved).replace('\n', "\\n").constData());
        QVERIFY2(saved.endsWith("| - x |  |\n"),
                 QByteArray(saved).replace('\n', "\\n").constData());
    }

    void toolbarMenusActOnTheFormattedEditor()
    {
        const QString path = write("uma palavra\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        WysiwygEditor *editor = openFormatted(w, path);
        QVERIFY(editor);
        MarkdownView *note = w.currentMarkdownView();
        QTextCursor word = editor->document()->find(QStringLiteral("palavra"));
        editor->setTextCursor(word);
        QMenu *format = shownMenu(note, QStringLiteral("mdFormatButton"));
        QVERIFY(format);
        QAction *bold = find(format, QStringLiteral("Negrito"));
        QVERIFY(bold && bold->isEnabled());
        // The source editor's own table entry cannot act over the formatted text: it says why.
        QAction *reflow = find(format, QStringLiteral("Formatar tabela"));
        QVERIFY(!reflow || !reflow->isEnabled());
        bold->trigger();
        caretAtEndOf(editor, QStringLiteral("palavra"));
        QMenu *insert = shownMenu(note, QStringLiteral("mdInsertButton"));
        QVERIFY(insert);
        QAction *toc = find(insert, QStringLiteral("Sumário"));
        QVERIFY(toc);
        toc->trigger();
        QVERIFY(w.saveViewNow(w.mainTabWidget()->currentWidget(), true));
        QCOMPARE(readFile(path), QByteArray("uma **palavra**\n\n[TOC]\n"));
    }

    void lineCommandsActOnTheFormattedEditor()
    {
        const QString path = write("# Um\n\ndois\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        WysiwygEditor *editor = openFormatted(w, path);
        QVERIFY(editor);
        caretAtEndOf(editor, QStringLiteral("Um"));
        w.runCommand(WindowCommand::LineMoveDown);
        w.runCommand(WindowCommand::LineDuplicate);
        QVERIFY(w.saveViewNow(w.mainTabWidget()->currentWidget(), true));
        QCOMPARE(readFile(path), QByteArray("dois\n\n# Um\n\n# Um\n"));
    }
};

QTEST_MAIN(TestWysiwygWindow)
#include "tst_wysiwygwindow.moc"
