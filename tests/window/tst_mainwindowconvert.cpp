#include "app/core/subsystemregistry.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "support/realwindowprofile.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

QMenu *editMenuChild(MainWindow &w, const QString &name)
{
    for (QMenu *menu : w.findChildren<QMenu *>()) {
        if (menu->objectName() == name)
            return menu;
    }
    return nullptr;
}

// Opens the menu the way the user does, so that it is rebuilt from the current editor.
void showMenu(QMenu *menu)
{
    emit menu->aboutToShow();
}

QAction *child(QMenu *menu, const QString &name)
{
    return menu->findChild<QAction *>(name);
}

QAction *actionIn(QMenu *menu, const QString &name)
{
    for (QAction *action : menu->actions()) {
        if (action->objectName() == name)
            return action;
        if (action->menu()) {
            if (QAction *inner = actionIn(action->menu(), name))
                return inner;
        }
    }
    return nullptr;
}

// The titles of the code editor's context menu, read while it is open.
QStringList contextMenuTitles(CodeEditor *editor)
{
    QStringList titles;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            titles.append(a->text());
        menu->close();
    });
    const QPoint at(20, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->viewport()->mapToGlobal(at));
    QApplication::sendEvent(editor->viewport(), &event);
    return titles;
}

} // namespace

// The "Converter" and "Markdown" submenus of the real window's Edit menu.
class TestMainWindowConvert : public QObject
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

    static QString status(MainWindow &w) { return w.statusBar()->currentMessage(); }

private slots:
    void initTestCase()
    {
        QVERIFY(useTemporaryProfile(m_tmp));
        subsystemregistry::registerAll();
    }

    void menusAreInTheEditMenu()
    {
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMenu *convert = editMenuChild(w, QStringLiteral("convertMenu"));
        QVERIFY(convert);
        QVERIFY(convert->menuAction()->isVisible());
        QCOMPARE(w.property("zuConvertMenu").value<QMenu *>(), convert);
        QVERIFY(editMenuChild(w, QStringLiteral("markdownMenu")));
        // Without an editor every conversion is disabled with the reason.
        showMenu(convert);
        QCOMPARE(child(convert, QStringLiteral("convertHeader"))->text(),
                 QStringLiteral("Nenhum editor de texto ativo."));
        QAction *base64 = actionIn(convert, QStringLiteral("convert_17"));
        QVERIFY(base64);
        QVERIFY(!base64->isEnabled());
        QCOMPARE(base64->toolTip(), QStringLiteral("Nenhum editor de texto ativo."));
        // Kinds this build cannot run are not offered.
        QVERIFY(!actionIn(convert, QStringLiteral("convert_14")));
    }

    void wholeFileConversionSwitchesTheLanguage()
    {
        const QString path = write("rows.json", "[{\"a\":1},\n{\"a\":2}]\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->goToLineColumn(1, 3);
        QVERIFY(contextMenuTitles(editor).contains(QStringLiteral("Converter")));
        QMenu *convert = w.convertMenu();
        showMenu(convert);
        QCOMPARE(child(convert, QStringLiteral("convertHeader"))->text(),
                 QStringLiteral("Texto todo: JSON"));
        // The suggestion stands first, right under the header.
        QAction *suggestion = convert->actions().value(1);
        QVERIFY(suggestion);
        QCOMPARE(suggestion->objectName(), QStringLiteral("convert_1"));
        QVERIFY(suggestion->isEnabled());
        QMenu *keys = convert->findChild<QMenu *>(QStringLiteral("convertKeysMenu"));
        QVERIFY(keys);
        QCOMPARE(keys->title(), QStringLiteral("Nomes dos campos"));
        QCOMPARE(keys->actions().value(2)->text(), QStringLiteral("snake_case"));
        QAction *decode = actionIn(convert, QStringLiteral("convert_18"));
        QVERIFY(!decode->isEnabled());
        QCOMPARE(decode->toolTip(), QStringLiteral("O texto não é Base64 válido."));

        suggestion->trigger();
        QCOMPARE(editor->allText(), QStringLiteral("{\"a\":1}\n{\"a\":2}\n"));
        QCOMPARE(editor->languageKey(), QStringLiteral("jsonl"));
        int line = -1, column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 0);
        QCOMPARE(column, 0);
        QCOMPARE(status(w),
                 QStringLiteral("Convertido: JSON → JSON Lines (NDJSON) (2 item(ns)). O arquivo "
                                "continua .json — use \"Mudar tipo do arquivo\" na barra de status "
                                "para trocar a extensão."));
        // One undo step brings the text back.
        editor->SendScintilla(QsciScintillaBase::SCI_UNDO);
        QCOMPARE(editor->allText(), QStringLiteral("[{\"a\":1},\n{\"a\":2}]\n"));

        editor->setLanguage(QStringLiteral("json"));
        showMenu(convert);
        actionIn(convert, QStringLiteral("convert_2"))->trigger();
        QCOMPARE(editor->allText(), QStringLiteral("- a: 1\n- a: 2"));
        QCOMPARE(editor->languageKey(), QStringLiteral("yaml"));
        QVERIFY(status(w).startsWith(
            QStringLiteral("Convertido: JSON → YAML. O arquivo continua .json")));
    }

    void selectionConversionKeepsLanguageAndLine()
    {
        const QString path = write("notes.txt", "first\nsay hello\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        const QString language = editor->languageKey();
        editor->SendScintilla(
            QsciScintillaBase::SCI_SETSEL, editor->positionAt(1, 4), editor->positionAt(1, 9));
        QMenu *convert = w.convertMenu();
        showMenu(convert);
        QCOMPARE(child(convert, QStringLiteral("convertHeader"))->text(),
                 QStringLiteral("Seleção: texto"));
        actionIn(convert, QStringLiteral("convert_17"))->trigger();
        QCOMPARE(editor->allText(), QStringLiteral("first\nsay aGVsbG8=\n"));
        QCOMPARE(editor->languageKey(), language);
        int line = -1, column = -1;
        editor->caretLineColumn(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(status(w), QStringLiteral("Convertido: Codificar em Base64."));

        // A failure says why and changes nothing.
        editor->SendScintilla(
            QsciScintillaBase::SCI_SETSEL, editor->positionAt(0, 0), editor->positionAt(0, 5));
        showMenu(convert);
        QVERIFY(!actionIn(convert, QStringLiteral("convert_22"))->isEnabled());
        EditorCommands::of(&w, w)->convert(22);
        QCOMPARE(editor->allText(), QStringLiteral("first\nsay aGVsbG8=\n"));
        QCOMPARE(status(w),
                 QStringLiteral("O texto não tem entidades HTML (&lt;, &amp;…) para decodificar."));
    }

    void readOnlyEditorsAreNotChanged()
    {
        const QString path = write("locked.txt", "aGVsbG8h\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1);
        EditorCommands::of(&w, w)->convert(18);
        QCOMPARE(editor->allText(), QStringLiteral("aGVsbG8h\n"));
        QCOMPARE(
            status(w),
            QStringLiteral("O arquivo está aberto somente para leitura: nada foi convertido."));
    }

    void tooLongTextIsNotExamined()
    {
        const QString path = write("big.txt", "a\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->setAllText(QString(1048577, u'a'));
        EditorCommands *commands = EditorCommands::of(&w, w);
        const EditorCommands::ConversionState state = commands->conversionState();
        QVERIFY(!state.blocked);
        QVERIFY(!state.sizeOk);
        QVERIFY(state.reasons.isEmpty());
        showMenu(w.convertMenu());
        QCOMPARE(child(w.convertMenu(), QStringLiteral("convertHeader"))->text(),
                 QStringLiteral("Texto todo"));
        QVERIFY(actionIn(w.convertMenu(), QStringLiteral("convert_17"))->isEnabled());
    }

    void noteSourceAndFormattedMode()
    {
        const QString path = write("nota.md", "# Nota\n\nSGVsbG8gd29ybGQh\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.openInTab(path, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        note->setMode(MarkdownView::EditorMode);
        MarkdownEditor *source = note->sourceEditor();
        QTextCursor cursor = source->textCursor();
        const int start = source->document()->findBlockByNumber(2).position();
        cursor.setPosition(start);
        cursor.setPosition(start + 16, QTextCursor::KeepAnchor);
        source->setTextCursor(cursor);

        QMenu *convert = w.convertMenu();
        showMenu(convert);
        QCOMPARE(child(convert, QStringLiteral("convertHeader"))->text(),
                 QStringLiteral("Seleção: Base64"));
        actionIn(convert, QStringLiteral("convert_18"))->trigger();
        QCOMPARE(source->toPlainText(), QStringLiteral("# Nota\n\nHello world!\n"));
        source->undo();
        QCOMPARE(source->toPlainText(), QStringLiteral("# Nota\n\nSGVsbG8gd29ybGQh\n"));

        // The formatted editor is not converted: the menu says where to go.
        note->setMode(MarkdownView::FormattedMode);
        QVERIFY(note->formattedEditor());
        showMenu(convert);
        const QString blocked
            = QStringLiteral("No editor formatado, use Ctrl+E para converter no editor de texto.");
        QCOMPARE(child(convert, QStringLiteral("convertHeader"))->text(), blocked);
        EditorCommands::of(&w, w)->convert(17);
        QCOMPARE(status(w), blocked);
    }

    void markdownMenuOnNotesAndCodeTabs()
    {
        const QString notePath = write("titulo.md", "Primeiro\n\nsegundo\n");
        const QString codePath = write("readme.txt", "texto\n");
        MainWindow w(m_tmp.filePath("ws"));
        w.askSaveChanges = [](QWidget *, const QString &) {
            return int(QMessageBox::Discard);
        };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QMenu *markdown = editMenuChild(w, QStringLiteral("markdownMenu"));
        QVERIFY(markdown);

        w.openInTab(notePath, false);
        MarkdownView *note = w.currentMarkdownView();
        QVERIFY(note);
        note->setMode(MarkdownView::EditorMode);
        MarkdownEditor *source = note->sourceEditor();
        QTextCursor cursor = source->textCursor();
        cursor.setPosition(2);
        source->setTextCursor(cursor);
        showMenu(markdown);
        QAction *h2 = child(markdown, QStringLiteral("mdHeader2"));
        QAction *bold = child(markdown, QStringLiteral("mdWrapBold"));
        QVERIFY(h2->isEnabled());
        QVERIFY(bold->isEnabled());
        h2->trigger();
        QCOMPARE(source->toPlainText().section(u'\n', 0, 0), QStringLiteral("## Primeiro"));

        // In the formatted mode the heading and the emphasis go to the formatted editor.
        note->setMode(MarkdownView::FormattedMode);
        WysiwygEditor *formatted = note->formattedEditor();
        QVERIFY(formatted);
        QTextCursor fc = formatted->textCursor();
        fc.setPosition(formatted->document()->lastBlock().position());
        formatted->setTextCursor(fc);
        showMenu(markdown);
        QVERIFY(h2->isEnabled());
        QVERIFY(bold->isEnabled());
        child(markdown, QStringLiteral("mdHeader3"))->trigger();
        QCOMPARE(formatted->currentHeadingLevel(), 3);
        QTRY_VERIFY(note->markdownText().contains(QStringLiteral("### segundo")));

        // A Markdown code tab: heading and emphasis in the code editor.
        w.openInTab(codePath, false);
        CodeEditor *editor = w.currentCodeEditor();
        QVERIFY(editor);
        editor->setLanguage(QStringLiteral("md"));
        editor->goToLineColumn(0, 2);
        showMenu(markdown);
        QVERIFY(bold->isEnabled());
        child(markdown, QStringLiteral("mdHeader1"))->trigger();
        QCOMPARE(editor->allText(), QStringLiteral("# texto\n"));
        editor->SendScintilla(
            QsciScintillaBase::SCI_SETSEL, editor->positionAt(0, 2), editor->positionAt(0, 7));
        bold->trigger();
        QCOMPARE(editor->allText(), QStringLiteral("# **texto**\n"));

        // Other code files leave the entries disabled.
        const QString pyPath = write("calc.py", "x = 1\n");
        w.openInTab(pyPath, false);
        showMenu(markdown);
        QVERIFY(!h2->isEnabled());
        QVERIFY(!bold->isEnabled());
    }
};

QTEST_MAIN(TestMainWindowConvert)
#include "tst_mainwindowconvert.moc"
