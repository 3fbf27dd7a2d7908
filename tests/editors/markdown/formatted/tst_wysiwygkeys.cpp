#include "app/themes/markdownstyle.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/insert/slashmenu.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/model/documentimages.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <QtTest>

namespace {

// Caret at the end of the first block holding `text`.
void caretAtEndOf(WysiwygEditor &editor, const QString &text)
{
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(text)) {
            QTextCursor cursor(b);
            cursor.movePosition(QTextCursor::EndOfBlock);
            editor.setTextCursor(cursor);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no block holds %1").arg(text)));
}

void caretAtStartOf(WysiwygEditor &editor, const QString &text)
{
    for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().contains(text)) {
            editor.setTextCursor(QTextCursor(b));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no block holds %1").arg(text)));
}

void selectWord(WysiwygEditor &editor, const QString &word)
{
    QTextCursor found = editor.document()->find(word);
    QVERIFY(!found.isNull());
    editor.setTextCursor(found);
}

// Typed character by character, as the keyboard sends them (any character, not only ASCII).
void type(QWidget *target, const QString &text)
{
    for (QChar ch : text) {
        const int key = ch.unicode() < 128 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

QString md(const WysiwygEditor &editor)
{
    return editor.markdown().trimmed();
}

} // namespace

// The keys, inline marks, list commands, line commands, input rules, slash menu and the format
// and insert actions of the formatted editor, checked through the Markdown it writes back.
class TestWysiwygKeys : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        MarkdownStyle::instance().setDark(0);
    }

    void formatShortcutsToggleInlineMarkup_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("bold") << int(Qt::Key_B) << ctrl << "Um **termo** aqui.";
        QTest::newRow("italic") << int(Qt::Key_I) << ctrl << "Um *termo* aqui.";
        QTest::newRow("strike") << int(Qt::Key_X) << ctrlShift << "Um ~~termo~~ aqui.";
        QTest::newRow("code") << int(Qt::Key_C) << ctrlShift << "Um `termo` aqui.";
        QTest::newRow("highlight") << int(Qt::Key_H) << ctrlShift << "Um ==termo== aqui.";
        QTest::newRow("heading") << int(Qt::Key_2) << ctrl << "## Um termo aqui.";
    }

    void formatShortcutsToggleInlineMarkup()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Um termo aqui.\n"));
        selectWord(editor, QStringLiteral("termo"));
        QTest::keyClick(&editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(md(editor), expected);
        // The same key again takes the look off (a heading key returns the block to text).
        if (QLatin1String(QTest::currentDataTag()) != QLatin1String("highlight")) {
            if (QLatin1String(QTest::currentDataTag()) != QLatin1String("heading"))
                selectWord(editor, QStringLiteral("termo"));
            QTest::keyClick(&editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(md(editor), QStringLiteral("Um termo aqui."));
        }
    }

    void formatShortcutsAreTakenBeforeWindowShortcuts()
    {
        WysiwygEditor editor;
        QKeyEvent bold(QEvent::ShortcutOverride, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(editor.isFormatShortcut(&bold));
        QKeyEvent save(QEvent::ShortcutOverride, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!editor.isFormatShortcut(&save));
        editor.setReadingMode(true);
        QVERIFY(!editor.isFormatShortcut(&bold));
    }

    void boldIsRefusedInCodeAndInTableHeader()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(
            QStringLiteral("```\ncódigo\n```\n\n| Coluna | Valor |\n| --- | --- |\n| a | 1 |\n"));
        QSignalSpy refused(&editor, &WysiwygEditor::gestureRefused);
        const QString before = editor.markdown();
        selectWord(editor, QStringLiteral("código"));
        QTest::keyClick(&editor, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(editor.markdown(), before);
        QCOMPARE(refused.count(), 1);
        QVERIFY(refused.at(0).at(0).toString().startsWith(QStringLiteral("Dentro de um bloco")));
        selectWord(editor, QStringLiteral("Coluna"));
        QTest::keyClick(&editor, Qt::Key_B, Qt::ControlModifier);
        QCOMPARE(refused.count(), 2);
        QCOMPARE(refused.at(1).at(0).toString(),
                 QStringLiteral("O cabeçalho da tabela já é negrito por natureza."));
        QCOMPARE(editor.markdown(), before);
    }

    void highlightWithoutSelectionInsertsPlaceholderAndAcrossBlocksIsRefused()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("um\n\ndois\n"));
        caretAtEndOf(editor, QStringLiteral("um"));
        QTest::keyClick(&editor, Qt::Key_Space);
        QTest::keyClick(&editor, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(md(editor), QStringLiteral("um ==texto==\n\ndois"));
        QSignalSpy oneBlock(&editor, &WysiwygEditor::inlineMarkupNeedsOneBlock);
        editor.selectAll();
        QTest::keyClick(&editor, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(oneBlock.count(), 1);
        // Right after the highlight the key takes the mark off.
        caretAtEndOf(editor, QStringLiteral("texto"));
        editor.toggleMark(QStringLiteral("=="));
        QCOMPARE(md(editor), QStringLiteral("um texto\n\ndois"));
    }

    void ctrlShiftBackspaceUnwrapsTheSpanBeforeTheCaret()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Um **forte** e ***ambos***\n"));
        QSignalSpy refused(&editor, &WysiwygEditor::gestureRefused);
        caretAtEndOf(editor, QStringLiteral("ambos"));
        QTest::keyClick(&editor, Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(),
                 QStringLiteral("O cursor não está no fim de um trecho formatado."));
        QTextCursor found = editor.document()->find(QStringLiteral("forte"));
        found.clearSelection();
        editor.setTextCursor(found);
        QTest::keyClick(&editor, Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(editor.document()->firstBlock().text().startsWith(QStringLiteral("Um **forte* e")),
                 qPrintable(editor.document()->firstBlock().text()));
    }

    void backspaceAfterAFormulaShowsItsSource()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("a $x^2$ b\n"));
        // Draws the inline formula as the view does when it shows formulas as pictures.
        wysiwyg::renderInlineMath(
            editor.document(),
            [](const QString &, bool) {
                QImage picture(20, 10, QImage::Format_ARGB32);
                picture.fill(Qt::black);
                return picture;
            },
            [](const QString &, bool) { return QString(); },
            0);
        int image = -1;
        const QTextBlock block = editor.document()->firstBlock();
        for (auto it = block.begin(); !it.atEnd() && image < 0; ++it) {
            if (it.fragment().charFormat().hasProperty(wysiwyg::MathSource))
                image = it.fragment().position();
        }
        QVERIFY2(image >= 0, "the formula is drawn as an image");
        QTextCursor after(editor.document());
        after.setPosition(image + 1);
        editor.setTextCursor(after);
        QSignalSpy hint(&editor, &WysiwygEditor::editHintChanged);
        editor.setTextCursor(after);
        QTest::keyClick(&editor, Qt::Key_Backspace);
        QCOMPARE(editor.document()->firstBlock().text(), QStringLiteral("a $x^2$ b"));
        QCOMPARE(editor.textCursor().position(), image + 5);
        QCOMPARE(md(editor), QStringLiteral("a $x^2$ b"));
    }

    void ctrlEnterOnAFormulaAsksForItsSource()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("a $x^2$ b\n"));
        wysiwyg::renderInlineMath(
            editor.document(),
            [](const QString &, bool) {
                QImage picture(20, 10, QImage::Format_ARGB32);
                picture.fill(Qt::black);
                return picture;
            },
            [](const QString &, bool) { return QString(); },
            0);
        QSignalSpy edit(&editor, &WysiwygEditor::editBlockRequested);
        QSignalSpy hint(&editor, &WysiwygEditor::editHintChanged);
        QTextCursor on(editor.document());
        on.setPosition(3);
        editor.setTextCursor(on);
        QCOMPARE(hint.count(), 1);
        QVERIFY(hint.last().at(0).toString().startsWith(QStringLiteral("Fórmula sob o cursor")));
        // Moving within the same formula does not repeat the hint.
        on.setPosition(2);
        editor.setTextCursor(on);
        QCOMPARE(hint.count(), 1);
        QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(edit.count(), 1);
        QCOMPARE(edit.at(0).at(0).toInt(), 2);
        QCOMPARE(md(editor), QStringLiteral("a $x^2$ b"));
    }

    void typingAfterInlineCodeContinuesAsPlainText()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Um `x`\n"));
        caretAtEndOf(editor, QStringLiteral("x"));
        type(&editor, QStringLiteral("yz"));
        QCOMPARE(md(editor), QStringLiteral("Um `x`yz"));
    }

    void tabIndentsListItemsAndRefusesTheFirst()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("- um\n- dois\n- três\n"));
        QSignalSpy refused(&editor, &WysiwygEditor::gestureRefused);
        caretAtStartOf(editor, QStringLiteral("um"));
        QTest::keyClick(&editor, Qt::Key_Tab);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(md(editor), QStringLiteral("- um\n- dois\n- três"));
        caretAtStartOf(editor, QStringLiteral("dois"));
        QTest::keyClick(&editor, Qt::Key_Tab);
        caretAtStartOf(editor, QStringLiteral("três"));
        QTest::keyClick(&editor, Qt::Key_Tab);
        const QTextBlock two = editor.document()->findBlockByNumber(1);
        const QTextBlock three = editor.document()->findBlockByNumber(2);
        QVERIFY(two.textList() && two.textList() == three.textList());
        QCOMPARE(two.textList()->format().indent(), 2);
        QVERIFY(md(editor).contains(QStringLiteral("dois")));
        // Shift+Tab brings it back; Backspace at the start of a top-level item leaves the list.
        caretAtStartOf(editor, QStringLiteral("três"));
        QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor.document()->findBlockByNumber(2).textList()->format().indent(), 1);
        QTest::keyClick(&editor, Qt::Key_Backspace);
        QVERIFY(!editor.document()->findBlockByNumber(2).textList());
        QVERIFY2(md(editor).endsWith(QStringLiteral("\n\ntrês")), qPrintable(md(editor)));
    }

    void taskToggleAndCtrlShiftEnter()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("fazer\n"));
        QSignalSpy refused(&editor, &WysiwygEditor::gestureRefused);
        caretAtEndOf(editor, QStringLiteral("fazer"));
        QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(refused.count(), 1);
        editor.toggleTask();
        QCOMPARE(md(editor), QStringLiteral("- [ ] fazer"));
        QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(md(editor), QStringLiteral("- [x] fazer"));
        editor.toggleTask();
        QCOMPARE(md(editor), QStringLiteral("- fazer"));
    }

    void blockTogglesGoBackAndForth()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("linha\n"));
        caretAtEndOf(editor, QStringLiteral("linha"));
        editor.toggleQuote();
        QCOMPARE(md(editor), QStringLiteral("> linha"));
        editor.toggleQuote();
        QCOMPARE(md(editor), QStringLiteral("linha"));
        editor.toggleNumberedList();
        QCOMPARE(md(editor), QStringLiteral("1. linha"));
        editor.toggleNumberedList();
        QCOMPARE(md(editor), QStringLiteral("linha"));
        editor.toggleCodeBlock();
        QVERIFY(md(editor).startsWith(QStringLiteral("```")));
        editor.toggleCodeBlock();
        QCOMPARE(md(editor), QStringLiteral("linha"));
    }

    void tableKeys()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("| A | B |\n| --- | --- |\n| a | b |\n\nfim\n"));
        QSignalSpy refused(&editor, &WysiwygEditor::gestureRefused);
        QTextCursor cursor(editor.document());
        QTextTable *table = nullptr;
        for (QTextBlock b = editor.document()->begin(); b.isValid() && !table; b = b.next())
            table = QTextCursor(b).currentTable();
        QVERIFY(table);
        editor.setTextCursor(table->cellAt(0, 0).firstCursorPosition());
        QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(),
                 QStringLiteral("Já é a primeira célula da tabela."));
        editor.setTextCursor(table->cellAt(1, 1).lastCursorPosition());
        QTest::keyClick(&editor, Qt::Key_Tab);
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->cellAt(editor.textCursor()).row(), 2);
        QCOMPARE(table->cellAt(editor.textCursor()).column(), 0);
        type(&editor, QStringLiteral("c"));
        // Enter in a cell is a line break inside it, never a new cell.
        QTest::keyClick(&editor, Qt::Key_Return);
        type(&editor, QStringLiteral("d"));
        QCOMPARE(table->rows(), 3);
        QVERIFY2(md(editor).contains(QStringLiteral("| c<br>d |"))
                     || md(editor).contains(QStringLiteral("c<br>d")),
                 qPrintable(md(editor)));
        // Ctrl+Enter adds a row below in the same column.
        editor.setTextCursor(table->cellAt(0, 1).firstCursorPosition());
        QTest::keyClick(&editor, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(table->rows(), 4);
        QCOMPARE(table->cellAt(editor.textCursor()).row(), 1);
        QCOMPARE(table->cellAt(editor.textCursor()).column(), 1);
        // A row made under the header is a data row: what is typed there is not bold.
        type(&editor, QStringLiteral("x"));
        QVERIFY2(md(editor).contains(QStringLiteral("| x |")), qPrintable(md(editor)));
    }

    void tableOperations()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("| A | B |\n| :-: | --- |\n| a | b |\n"));
        QTextTable *table = nullptr;
        for (QTextBlock b = editor.document()->begin(); b.isValid() && !table; b = b.next())
            table = QTextCursor(b).currentTable();
        QVERIFY(table);
        // Header and one data row: the menu says why a row cannot go.
        editor.setTextCursor(table->cellAt(1, 0).firstCursorPosition());
        QMenu menu;
        editor.fillTableMenu(&menu);
        auto entry = [&menu](const QString &text) -> QAction * {
            for (QAction *a : menu.actions())
                if (a->text() == text)
                    return a;
            return nullptr;
        };
        QVERIFY(entry(QStringLiteral("Remover linha")));
        QVERIFY(!entry(QStringLiteral("Remover linha"))->isEnabled());
        QCOMPARE(entry(QStringLiteral("Remover linha"))->toolTip(),
                 QStringLiteral("A tabela ficaria sem nenhuma linha de dados."));
        QCOMPARE(entry(QStringLiteral("Mover linha para cima"))->toolTip(),
                 QStringLiteral("Acima só há o cabeçalho, que não se move."));
        // A centred column moved right stays centred in its new place.
        QCOMPARE(editor.tableColumnAlignment(), 2);
        editor.moveTableColumn(false);
        QCOMPARE(md(editor), QStringLiteral("| B | A |\n| --- | :-: |\n| b | a |"));
        editor.setTableColumnAlignment(0);
        QCOMPARE(md(editor), QStringLiteral("| B | A |\n| --- | --- |\n| b | a |"));
        editor.insertTableRow(true);
        QCOMPARE(table->rows(), 3);
        editor.removeTableRow();
        QCOMPARE(table->rows(), 2);
        editor.insertTableColumn(true);
        QCOMPARE(table->columns(), 3);
        editor.removeTableColumn();
        QCOMPARE(table->columns(), 2);
        QCOMPARE(md(editor), QStringLiteral("| B | A |\n| --- | --- |\n| b | a |"));
    }

    void insertedTableGoesAfterTheParagraph()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("antes\n"));
        QTextCursor middle(editor.document()->firstBlock());
        middle.setPosition(2);
        editor.setTextCursor(middle);
        QVERIFY(editor.runInsertAction(QStringLiteral("table")));
        QVERIFY(editor.textCursor().currentTable());
        type(&editor, QStringLiteral("H"));
        const QString out = md(editor);
        // The header is bold by nature: what is typed there is written plain.
        QVERIFY2(out.startsWith(QStringLiteral("antes\n\n| H")), qPrintable(out));
        QCOMPARE(out.count(QLatin1Char('\n')), 4);
    }

    void generatedContentIsLeftNotEdited()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("um\n\ndois\n"));
        // Mark the second block as generated, as the expansion of an embed does.
        QTextBlock second = editor.document()->findBlockByNumber(1);
        QTextCursor mark(second);
        QTextBlockFormat format = second.blockFormat();
        format.setProperty(wysiwyg::RawBlockSource, QStringLiteral("![[outra]]"));
        mark.setBlockFormat(format);
        caretAtEndOf(editor, QStringLiteral("dois"));
        type(&editor, QStringLiteral("x"));
        QCOMPARE(editor.document()->findBlockByNumber(1).text(), QStringLiteral("dois"));
        QCOMPARE(editor.document()->blockCount(), 3);
        QCOMPARE(editor.document()->lastBlock().text(), QStringLiteral("x"));
        // Backspace at the start of the line after it deletes nothing.
        editor.setTextCursor(QTextCursor(editor.document()->lastBlock()));
        QTest::keyClick(&editor, Qt::Key_Home);
        QTest::keyClick(&editor, Qt::Key_Backspace);
        QCOMPARE(editor.document()->blockCount(), 3);
        QCOMPARE(editor.document()->findBlockByNumber(1).text(), QStringLiteral("dois"));
    }

    void lineCommands()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("# Título\n\n- item\n\nfim\n"));
        QSignalSpy refused(&editor, &WysiwygEditor::gestureRefused);
        caretAtStartOf(editor, QStringLiteral("Título"));
        editor.moveLine(true);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("Não há linha acima para trocar."));
        editor.moveLine(false);
        QCOMPARE(md(editor), QStringLiteral("- item\n\n# Título\n\nfim"));
        editor.duplicateLine();
        QCOMPARE(md(editor), QStringLiteral("- item\n\n# Título\n\n# Título\n\nfim"));
        caretAtStartOf(editor, QStringLiteral("fim"));
        editor.deleteLine();
        QCOMPARE(md(editor), QStringLiteral("- item\n\n# Título\n\n# Título"));
    }

    void inputRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("heading") << "# Título"
                                 << "# Título";
        QTest::newRow("bullet") << "- item"
                                << "- item";
        QTest::newRow("numbered from 3") << "3. item"
                                         << "3. item";
        QTest::newRow("quote") << "> dito"
                               << "> dito";
        QTest::newRow("bold") << "um **forte** fim"
                              << "um **forte** fim";
    }

    void inputRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        WysiwygEditor editor;
        editor.loadMarkdown(QString());
        type(&editor, typed);
        QCOMPARE(md(editor), expected);
        QVERIFY(editor.document()->blockCount() == 1);
    }

    void codeFenceRuleOnEnter()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QString());
        type(&editor, QStringLiteral("```python"));
        QTest::keyClick(&editor, Qt::Key_Return);
        type(&editor, QStringLiteral("x = 1"));
        QCOMPARE(md(editor), QStringLiteral("```python\nx = 1\n```"));
    }

    void slashMenuOpensFiltersAndInserts()
    {
        WysiwygEditor editor;
        editor.resize(500, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadMarkdown(QStringLiteral("palavra\n"));
        caretAtEndOf(editor, QStringLiteral("palavra"));
        // Inside a word the slash is just a character.
        type(&editor, QStringLiteral("/"));
        QVERIFY(!editor.slashMenu() || !editor.slashMenu()->isVisible());
        QTest::keyClick(&editor, Qt::Key_Backspace);
        QTest::keyClick(&editor, Qt::Key_Return);
        type(&editor, QStringLiteral("/"));
        QVERIFY(editor.slashMenu() && editor.slashMenu()->isVisible());
        QCOMPARE(editor.slashPosition(), editor.textCursor().position() - 1);
        type(&editor, QStringLiteral("toc"));
        QCOMPARE(editor.slashMenu()->filter(), QStringLiteral("toc"));
        const QModelIndex current = editor.slashMenu()->currentIndex();
        QVERIFY(current.isValid());
        const QString id = editor.slashMenu()->rowModel()->rows().at(current.row()).id;
        QCOMPARE(id, QStringLiteral("toc"));
        QTest::keyClick(&editor, Qt::Key_Return);
        QVERIFY(!editor.slashMenu()->isVisible());
        QCOMPARE(editor.slashPosition(), -1);
        QCOMPARE(md(editor), QStringLiteral("palavra\n\n[TOC]"));
        // A space after the query closes the menu.
        QTest::keyClick(&editor, Qt::Key_Return);
        type(&editor, QStringLiteral("/ab "));
        QVERIFY(!editor.slashMenu()->isVisible());
        QCOMPARE(editor.slashPosition(), -1);
    }

    void formatMenuStatesAndActions()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("```\ncódigo\n```\n\n### Seção\n"));
        caretAtEndOf(editor, QStringLiteral("código"));
        QMenu menu;
        editor.fillFormatActions(&menu);
        QAction *bold = nullptr;
        QAction *heading3 = nullptr;
        for (QAction *a : menu.actions()) {
            if (a->text().startsWith(QStringLiteral("Negrito")))
                bold = a;
        }
        QVERIFY(bold);
        QVERIFY(!bold->isEnabled());
        menu.clear();
        caretAtEndOf(editor, QStringLiteral("Seção"));
        QMenu again;
        editor.fillFormatActions(&again);
        for (QMenu *sub : again.findChildren<QMenu *>()) {
            for (QAction *a : sub->actions())
                if (a->text().startsWith(QStringLiteral("Cabeçalho 3")))
                    heading3 = a;
        }
        QVERIFY(heading3 && heading3->isChecked());
        QVERIFY(again.findChild<QAction *>(QStringLiteral("wysiwygHighlightAct")));
        // On the format side the key toggles; on the insert side it only sets.
        editor.runFormatAction(QStringLiteral("heading.3"));
        QCOMPARE(md(editor).section(QLatin1Char('\n'), -1), QStringLiteral("Seção"));
        QVERIFY(editor.runInsertAction(QStringLiteral("heading.3")));
        QVERIFY(editor.runInsertAction(QStringLiteral("heading.3")));
        QCOMPARE(md(editor).section(QLatin1Char('\n'), -1), QStringLiteral("### Seção"));
        QVERIFY(!editor.runInsertAction(QStringLiteral("heading.7")));
        QVERIFY(!editor.runInsertAction(QStringLiteral("mermaid.x")));
        QVERIFY(!editor.runInsertAction(QStringLiteral("desconhecida")));
    }

    void calculationAtTheCaret()
    {
        WysiwygEditor editor;
        editor.resize(500, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadMarkdown(QStringLiteral("2 + 3 =   \n\n`1 + 1 =`\n"));
        MarkdownHost::instance().configSource = [](const QString &) {
            return QVariant();
        };
        caretAtEndOf(editor, QStringLiteral("="));
        QCOMPARE(editor.calculationAt(editor.textCursor().position()).status, 1);
        MarkdownHost::instance().configSource = [](const QString &key) {
            return key == QLatin1String("featureUnitCalc") ? QVariant(true) : QVariant();
        };
        const WysiwygEditor::Calculation c = editor.calculationAt(editor.textCursor().position());
        QCOMPARE(c.status, 0);
        QCOMPARE(c.text, QStringLiteral("5"));
        // Ctrl+Space offers it; choosing it writes it after the "=", not bold.
        QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(editor.completionPopupVisible());
        QTest::keyClick(editor.completer()->popup(), Qt::Key_Return);
        QCOMPARE(md(editor), QStringLiteral("2 + 3 = 5\n\n`1 + 1 =`"));
        // Inline code is never read as a calculation.
        QSignalSpy refused(&editor, &WysiwygEditor::gestureRefused);
        caretAtEndOf(editor, QStringLiteral("1 + 1"));
        QTest::keyClick(&editor, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(refused.count(), 1);
        QVERIFY(refused.at(0).at(0).toString().startsWith(QStringLiteral("Nada a calcular")));
        MarkdownHost::instance().configSource = nullptr;
    }

    void wikilinkCompletionInsertsAnItem()
    {
        QTemporaryDir root;
        QFile note(root.filePath(QStringLiteral("Alvo certo.md")));
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("# Alvo\n");
        note.close();
        WysiwygEditor editor;
        editor.setWorkspaceRoot(root.path());
        editor.resize(500, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadMarkdown(QString());
        type(&editor, QStringLiteral("ver [[Alv"));
        QVERIFY(editor.completionPopupVisible());
        editor.completer()->popup()->setCurrentIndex(
            editor.completer()->completionModel()->index(0, 0));
        QTest::keyClick(editor.completer()->popup(), Qt::Key_Return);
        QVERIFY(!editor.completionPopupVisible());
        QCOMPARE(md(editor), QStringLiteral("ver [[Alvo certo]]"));
        type(&editor, QStringLiteral(" fim"));
        QCOMPARE(md(editor), QStringLiteral("ver [[Alvo certo]] fim"));
    }

    void templateFieldNavigation()
    {
        WysiwygEditor editor;
        editor.resize(500, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadMarkdown(
            QStringLiteral("Nome: {{pergunta: Qual o nome?}}\n\nCor: {{escolha: azul|verde}}\n"));
        const QList<QTextCursor> fields = editor.templateFields();
        QCOMPARE(fields.size(), 2);
        QSignalSpy hint(&editor, &WysiwygEditor::editHintChanged);
        editor.focusTemplateField(fields.first());
        QVERIFY(editor.templateNavigationActive());
        QVERIFY(hint.last().at(0).toString().startsWith(QStringLiteral("Campo 1 de 2")));
        QVERIFY(!hint.last().at(0).toString().contains(QStringLiteral("opções")));
        QTest::keyClick(&editor, Qt::Key_Tab);
        QVERIFY(hint.last().at(0).toString().startsWith(QStringLiteral("Campo 2 de 2")));
        QVERIFY(hint.last().at(0).toString().contains(QStringLiteral("opções")));
        QTest::keyClick(&editor, Qt::Key_Tab);
        QVERIFY(hint.last().at(0).toString().startsWith(QStringLiteral("Campo 1 de 2")));
        QTest::keyClick(&editor, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(hint.last().at(0).toString().startsWith(QStringLiteral("Campo 2 de 2")));
        QStringList shown;
        QTimer::singleShot(0, &editor, [&] {
            auto *menu = editor.findChild<QMenu *>(QStringLiteral("templateFieldOptionsMenu"));
            if (!menu)
                return;
            for (QAction *a : menu->actions())
                shown << a->text();
            menu->actions().last()->trigger();
            menu->close();
        });
        QTest::keyClick(&editor, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(shown, QStringList({QStringLiteral("azul"), QStringLiteral("verde")}));
        QCOMPARE(md(editor), QStringLiteral("Nome: {{pergunta: Qual o nome?}}\n\nCor: verde"));
        editor.focusTemplateField(editor.templateFields().first());
        QTest::keyClick(&editor, Qt::Key_Escape);
        QVERIFY(!editor.templateNavigationActive());
        QVERIFY(hint.last().at(0).toString().isEmpty());
    }

    void insertMarkdownIntoAnEmptyParagraph_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("heading") << "# Novo"
                                 << "antes\n\n# Novo\n\ndepois";
        QTest::newRow("list") << "- a\n- b"
                              << "antes\n\n- a\n- b\n\ndepois";
        QTest::newRow("callout") << "> [!NOTE]\n> Texto"
                                 << "antes\n\n> [!NOTE]\n> Texto\n\ndepois";
    }

    void insertMarkdownIntoAnEmptyParagraph()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, expected);
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("antes\n\ndepois\n"));
        caretAtEndOf(editor, QStringLiteral("antes"));
        QTest::keyClick(&editor, Qt::Key_Return);
        editor.insertMarkdownBlock(markdown);
        QCOMPARE(md(editor), expected);
    }

    void insertMenuHidesWhatItCannotInsert()
    {
        WysiwygEditor editor;
        QMenu menu;
        editor.fillInsertActions(&menu);
        bool wikilink = false;
        for (QAction *a : menu.actions()) {
            if (a->text().startsWith(QStringLiteral("Imagem")))
                QVERIFY(!a->isVisible());
            wikilink = wikilink || a->text().startsWith(QStringLiteral("Wikilink"));
        }
        QVERIFY(wikilink);
        for (const insertcatalog::Item &item : editor.slashItems())
            QVERIFY(item.id != QLatin1String("image"));
    }

    void linkDialogInsertsEditsAndRemovesLinks()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Um site aqui\n"));
        selectWord(editor, QStringLiteral("site"));
        auto answer = [&editor](const QString &address, bool accept) {
            QTimer::singleShot(0, &editor, [&editor, address, accept] {
                auto *dialog = editor.findChild<QDialog *>(QStringLiteral("wysiwygLinkDialog"));
                if (!dialog)
                    return;
                dialog->findChild<QLineEdit *>(QStringLiteral("linkAddress"))->setText(address);
                if (accept)
                    dialog->accept();
                else
                    dialog->reject();
            });
        };
        answer(QStringLiteral("https://a.org"), false);
        QVERIFY(editor.runInsertAction(QStringLiteral("link")));
        QCOMPARE(md(editor), QStringLiteral("Um site aqui"));
        answer(QStringLiteral("  https://a.org "), true);
        QVERIFY(editor.runInsertAction(QStringLiteral("link")));
        QCOMPARE(md(editor), QStringLiteral("Um [site](https://a.org) aqui"));
        // Typing right after the new link is plain text.
        type(&editor, QStringLiteral("!"));
        QCOMPARE(md(editor), QStringLiteral("Um [site](https://a.org)! aqui"));
        QTextCursor inside = editor.document()->find(QStringLiteral("sit"));
        inside.clearSelection();
        editor.setTextCursor(inside);
        editor.removeLink();
        QCOMPARE(md(editor), QStringLiteral("Um site! aqui"));
    }

    void clickOnAChoiceFieldOffersItsChoices()
    {
        WysiwygEditor editor;
        editor.resize(500, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadMarkdown(QStringLiteral("Cor: {{escolha: azul|verde}} fim\n"));
        const QTextCursor field = editor.templateFields().first();
        QTextCursor middle(editor.document());
        middle.setPosition(field.selectionStart() + 3);
        const QPoint point = editor.cursorRect(middle).center();
        QCOMPARE(editor.templateFieldAt(point).selectionStart(), field.selectionStart());
        QTimer::singleShot(0, &editor, [&editor] {
            auto *menu = editor.findChild<QMenu *>(QStringLiteral("templateFieldOptionsMenu"));
            if (!menu)
                return;
            menu->actions().first()->trigger();
            menu->close();
        });
        QTest::mouseClick(editor.QTextEdit::viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(md(editor), QStringLiteral("Cor: azul fim"));
    }

    void fieldsAreOutlinedAndDatePlaceholdersHighlighted()
    {
        WysiwygEditor editor;
        editor.resize(500, 300);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.loadMarkdown(
            QStringLiteral("Dia {{data}} e `{{data}}`\n\nNome: {{pergunta: Qual?}}\n"));
        editor.setTemplateFieldHighlighting(true);
        QCOMPARE(editor.extraSelections().size(), 1);
        QCOMPARE(editor.extraSelections().first().cursor.selectedText(),
                 QStringLiteral("{{data}}"));
        const QImage shot = editor.QTextEdit::viewport()->grab().toImage();
        int outline = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                outline += shot.pixelColor(x, y) == QColor(13, 148, 136) ? 1 : 0;
        QVERIFY(outline > 10);
        editor.setTemplateFieldHighlighting(false);
        QVERIFY(editor.extraSelections().isEmpty());
    }

    void plainPasteDropsTheClipboardFormatting()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Um **forte** fim\n"));
        QApplication::clipboard()->setText(QStringLiteral("*x*"));
        caretAtEndOf(editor, QStringLiteral("fim"));
        QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(md(editor), QStringLiteral("Um **forte** fim\\*x\\*"));
    }

    void insertedFrontMatterStaysText()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("antes\n"));
        caretAtEndOf(editor, QStringLiteral("antes"));
        editor.insertMarkdown(QStringLiteral("---\nchave: 1\n---\ncorpo"));
        QVERIFY(md(editor).contains(QStringLiteral("chave: 1")));
        QVERIFY(md(editor).contains(QStringLiteral("corpo")));
    }

    void enterAfterAHeading()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("# Titulo\n"));
        caretAtEndOf(editor, QStringLiteral("Titulo"));
        QTest::keyClick(&editor, Qt::Key_Return);
        type(&editor, QStringLiteral("x"));
        QCOMPARE(md(editor), QStringLiteral("# Titulo\n\nx"));
        // Enter twice ends a list.
        QTest::keyClick(&editor, Qt::Key_Return);
        type(&editor, QStringLiteral("- um"));
        QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClick(&editor, Qt::Key_Return);
        type(&editor, QStringLiteral("fim"));
        QCOMPARE(md(editor), QStringLiteral("# Titulo\n\nx\n\n- um\n\nfim"));
    }

    void bracketKeysFoldTheSection()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("# A\n\ntexto\n\n# B\n"));
        caretAtEndOf(editor, QStringLiteral("A"));
        QTest::keyClick(&editor, Qt::Key_BracketLeft, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor.foldedHeadings(), QList<int>{0});
        QTest::keyClick(&editor, Qt::Key_BraceRight, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(editor.foldedHeadings().isEmpty());
        QCOMPARE(md(editor), QStringLiteral("# A\n\ntexto\n\n# B"));
    }

    void insertActions()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Texto[^1] e[^2].\n\n[^1]: um\n[^2]: dois\n"));
        editor.setTextCursor(QTextCursor(editor.document()));
        QVERIFY(editor.runInsertAction(QStringLiteral("footnote")));
        const QString out = md(editor);
        QVERIFY2(out.startsWith(QStringLiteral("[^3]Texto")), qPrintable(out));
        QVERIFY2(out.endsWith(QStringLiteral("[^3]: Nota de rodapé")), qPrintable(out));

        editor.loadMarkdown(QStringLiteral("antes\n"));
        caretAtEndOf(editor, QStringLiteral("antes"));
        QVERIFY(editor.runInsertAction(QStringLiteral("details")));
        QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("Conteúdo"));
        QVERIFY2(md(editor).contains(QStringLiteral("<details><summary>Resumo</summary>")),
                 qPrintable(md(editor)));

        editor.loadMarkdown(QString());
        QVERIFY(editor.runInsertAction(QStringLiteral("wikilink")));
        QCOMPARE(md(editor), QStringLiteral("[[nota]]"));
    }
};

QTEST_MAIN(TestWysiwygKeys)
#include "tst_wysiwygkeys.moc"
