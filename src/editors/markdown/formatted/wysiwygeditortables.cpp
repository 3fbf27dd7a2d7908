// Operations on pipe tables in the formatted editor: inserting tables, rows and columns,
// removing and moving them, column alignment, the "Tabela" menu and the table look.

#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <algorithm>

namespace {

QTextCharFormat boldFormat()
{
    QTextCharFormat format;
    format.setFontWeight(700);
    return format;
}

} // namespace

bool WysiwygEditor::caretInEditableTable() const
{
    QTextTable *table = textCursor().currentTable();
    return table && !calendartable::isCalendarTable(table);
}

bool WysiwygEditor::caretInTableHeader() const
{
    const QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    return table && table->cellAt(cursor).row() == 0;
}

void WysiwygEditor::styleTable(QTextTable *table)
{
    if (!table)
        return;
    QColor border = m_colors.text;
    border.setAlpha(90);
    QTextTableFormat format = table->format();
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setBorder(1);
    format.setBorderBrush(border);
    format.setCellPadding(6);
    format.setCellSpacing(0);
    if (!m_readingMode) {
        format.setTopMargin(19);
        format.setBottomMargin(19);
    }
    table->setFormat(format);
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            cellFormat.setBorder(1);
            cellFormat.setBorderBrush(border);
            cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            if (r == 0)
                cellFormat.setBackground(m_colors.codeBg);
            else
                cellFormat.clearBackground();
            cell.setFormat(cellFormat);
        }
    }
}

void WysiwygEditor::insertTable(int rows, int columns)
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::EndOfBlock);
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTable *table = cursor.insertTable(std::max(rows, 2), std::max(columns, 1));
    for (int c = 0; c < table->columns(); ++c) {
        QTextCursor header = table->cellAt(0, c).firstCursorPosition();
        header.setBlockCharFormat(boldFormat());
        header.setCharFormat(boldFormat());
    }
    styleTable(table);
    cursor.endEditBlock();
    setTextCursor(table->cellAt(0, 0).firstCursorPosition());
}

void WysiwygEditor::insertTableRow(bool below)
{
    if (isReadOnly() || !caretInEditableTable())
        return;
    const QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    const QTextTableCell cell = table->cellAt(cursor);
    const int row = cell.row() + (below ? 1 : 0);
    if (row == 0)
        return;
    insertTableRowAndEnter(table, row, cell.column());
}

void WysiwygEditor::insertTableColumn(bool right)
{
    if (isReadOnly() || !caretInEditableTable())
        return;
    QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    const QTextTableCell cell = table->cellAt(cursor);
    const int column = cell.column() + (right ? 1 : 0);
    cursor.beginEditBlock();
    table->insertColumns(column, 1);
    QTextCursor header = table->cellAt(0, column).firstCursorPosition();
    header.setBlockCharFormat(boldFormat());
    styleTable(table);
    cursor.endEditBlock();
    setTextCursor(table->cellAt(cell.row(), column).firstCursorPosition());
}

void WysiwygEditor::removeTableRow()
{
    if (isReadOnly() || !caretInEditableTable())
        return;
    QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    const int row = table->cellAt(cursor).row();
    if (row <= 0 || table->rows() <= 2)
        return;
    cursor.beginEditBlock();
    table->removeRows(row, 1);
    styleTable(table);
    cursor.endEditBlock();
}

void WysiwygEditor::removeTableColumn()
{
    if (isReadOnly() || !caretInEditableTable())
        return;
    QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    if (table->columns() <= 1)
        return;
    cursor.beginEditBlock();
    table->removeColumns(table->cellAt(cursor).column(), 1);
    styleTable(table);
    cursor.endEditBlock();
}

void WysiwygEditor::removeTable()
{
    if (isReadOnly() || !caretInEditableTable())
        return;
    QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    cursor.beginEditBlock();
    table->removeRows(0, table->rows());
    cursor.endEditBlock();
}

QTextCursor WysiwygEditor::cellContentCursor(const QTextTableCell &cell) const
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor;
}

void WysiwygEditor::swapCellContents(QTextTable *table,
                                     const QTextTableCell &first,
                                     const QTextTableCell &second)
{
    if (!table || !first.isValid() || !second.isValid())
        return;
    const int r1 = first.row(), c1 = first.column();
    const int r2 = second.row(), c2 = second.column();
    const QTextDocumentFragment a = cellContentCursor(first).selection();
    const QTextDocumentFragment b = cellContentCursor(second).selection();
    QTextCursor one = cellContentCursor(table->cellAt(r1, c1));
    one.removeSelectedText();
    one.insertFragment(b);
    QTextCursor two = cellContentCursor(table->cellAt(r2, c2));
    two.removeSelectedText();
    two.insertFragment(a);
}

void WysiwygEditor::swapColumnFormats(QTextTable *table, int first, int second)
{
    if (!table || first == second)
        return;
    for (int r = 0; r < table->rows(); ++r) {
        QTextCursor a = table->cellAt(r, first).firstCursorPosition();
        QTextCursor b = table->cellAt(r, second).firstCursorPosition();
        const QTextBlockFormat fa = a.blockFormat();
        const QTextBlockFormat fb = b.blockFormat();
        a.setBlockFormat(fb);
        b.setBlockFormat(fa);
    }
}

void WysiwygEditor::moveTableRow(bool up)
{
    const QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    if (!table)
        return;
    const int row = table->cellAt(cursor).row();
    moveTableRowTo(row, up ? row - 1 : row + 1);
}

void WysiwygEditor::moveTableRowTo(int from, int to)
{
    const QTextCursor caret = textCursor();
    QTextTable *table = caret.currentTable();
    if (isReadOnly() || !table || from <= 0 || to <= 0 || from >= table->rows()
        || to >= table->rows() || from == to)
        return;
    const int column = table->cellAt(caret).column();
    QTextCursor edit(document());
    edit.beginEditBlock();
    const int step = to > from ? 1 : -1;
    for (int r = from; r != to; r += step) {
        for (int c = 0; c < table->columns(); ++c)
            swapCellContents(table, table->cellAt(r, c), table->cellAt(r + step, c));
    }
    edit.endEditBlock();
    const int c = std::clamp(column, 0, table->columns() - 1);
    setTextCursor(table->cellAt(to, c).firstCursorPosition());
}

void WysiwygEditor::moveTableColumn(bool left)
{
    const QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    if (!table)
        return;
    const int column = table->cellAt(cursor).column();
    moveTableColumnTo(column, left ? column - 1 : column + 1);
}

void WysiwygEditor::moveTableColumnTo(int from, int to)
{
    const QTextCursor caret = textCursor();
    QTextTable *table = caret.currentTable();
    if (isReadOnly() || !table || from < 0 || to < 0 || from >= table->columns()
        || to >= table->columns() || from == to)
        return;
    const int row = table->cellAt(caret).row();
    QTextCursor edit(document());
    edit.beginEditBlock();
    const int step = to > from ? 1 : -1;
    for (int c = from; c != to; c += step) {
        for (int r = 0; r < table->rows(); ++r)
            swapCellContents(table, table->cellAt(r, c), table->cellAt(r, c + step));
        swapColumnFormats(table, c, c + step);
    }
    edit.endEditBlock();
    const int r = std::clamp(row, 0, table->rows() - 1);
    setTextCursor(table->cellAt(r, to).firstCursorPosition());
}

void WysiwygEditor::setTableColumnAlignment(int kind)
{
    const QTextCursor caret = textCursor();
    QTextTable *table = caret.currentTable();
    if (isReadOnly() || !table)
        return;
    const int column = table->cellAt(caret).column();
    const Qt::Alignment alignment = kind == 2   ? Qt::AlignHCenter
                                    : kind == 3 ? Qt::AlignRight
                                                : Qt::AlignLeft;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (int r = 0; r < table->rows(); ++r) {
        const QTextTableCell cell = table->cellAt(r, column);
        QTextBlock block = document()->findBlock(cell.firstPosition());
        const int end = cell.lastPosition();
        for (; block.isValid() && block.position() <= end; block = block.next()) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            format.setAlignment(alignment);
            if (r == 0) {
                if (kind == 0)
                    format.clearProperty(wysiwyg::ColumnAlign);
                else
                    format.setProperty(wysiwyg::ColumnAlign, kind);
            }
            cursor.setBlockFormat(format);
        }
    }
    edit.endEditBlock();
}

int WysiwygEditor::tableColumnAlignment() const
{
    const QTextCursor caret = textCursor();
    QTextTable *table = caret.currentTable();
    if (!table)
        return 0;
    const QTextTableCell header = table->cellAt(0, table->cellAt(caret).column());
    return document()
        ->findBlock(header.firstPosition())
        .blockFormat()
        .intProperty(wysiwyg::ColumnAlign);
}

void WysiwygEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    if (!m_readingMode && !isReadOnly()) {
        // The drawn block under the pointer, else the one that holds the caret.
        const QTextBlock under = generatedItemStart(cursorForPosition(event->pos()).block());
        const int drawn
            = !blockSourceMarkdown(under).isEmpty() ? under.position() : drawnBlockAtCaret();
        if (drawn >= 0) {
            menu->addSeparator();
            QAction *edit = menu->addAction(tr("Editar este bloco…\tCtrl+Enter"),
                                            this,
                                            [this, drawn] { emit editBlockRequested(drawn); });
            edit->setObjectName(QStringLiteral("wysiwygEditBlockAct"));
        }
        menu->addSeparator();
        QMenu *format = menu->addMenu(tr("Formatar"));
        format->setObjectName(QStringLiteral("wysiwygFormatMenu"));
        fillFormatActions(format);
        QTextCursor link = cursorForPosition(event->pos());
        if (selectLinkAt(link)) {
            menu->addAction(tr("Editar link…"), this, [this, link] {
                setTextCursor(link);
                insertLink();
            });
            menu->addAction(tr("Remover o link"), this, [this, link] {
                setTextCursor(link);
                removeLink();
            });
        }
        QMenu *insert = menu->addMenu(tr("Inserir"));
        insert->setObjectName(QStringLiteral("wysiwygInsertMenu"));
        fillInsertActions(insert);
        if (caretInEditableTable()) {
            QMenu *table = menu->addMenu(tr("Tabela"));
            table->setObjectName(QStringLiteral("wysiwygTableMenu"));
            fillTableMenu(table);
        }
    }
    menu->exec(event->globalPos());
    delete menu;
}

void WysiwygEditor::fillTableMenu(QMenu *menu)
{
    if (!menu)
        return;
    menu->setToolTipsVisible(true);
    const bool editable = caretInEditableTable() && !isReadOnly();
    const QTextCursor caret = textCursor();
    QTextTable *table = caret.currentTable();
    const int r = table ? table->cellAt(caret).row() : -1;
    const int c = table ? table->cellAt(caret).column() : -1;
    const int rows = table ? table->rows() : 0;
    const int columns = table ? table->columns() : 0;
    const QString headerTip = tr("A primeira linha é o cabeçalho da tabela.");
    auto add = [&](const QString &text, bool enabled, const QString &tip, auto run) {
        QAction *action = menu->addAction(text);
        action->setEnabled(enabled);
        if (!enabled && editable && !tip.isEmpty())
            action->setToolTip(tip);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    add(tr("Inserir linha acima"), editable && r > 0, r == 0 ? headerTip : QString(), [this] {
        insertTableRow(false);
    });
    add(tr("Inserir linha abaixo"), editable, QString(), [this] { insertTableRow(true); });
    add(tr("Remover linha"),
        editable && r > 0 && rows > 2,
        r == 0 ? headerTip : tr("A tabela ficaria sem nenhuma linha de dados."),
        [this] { removeTableRow(); });
    menu->addSeparator();
    add(tr("Inserir coluna à esquerda"), editable, QString(), [this] { insertTableColumn(false); });
    add(tr("Inserir coluna à direita"), editable, QString(), [this] { insertTableColumn(true); });
    add(tr("Remover coluna"), editable && columns > 1, QString(), [this] { removeTableColumn(); });
    add(tr("Remover a tabela"), editable, QString(), [this] {
        removeTable();
    })->setObjectName(QStringLiteral("wysiwygRemoveTableAct"));
    menu->addSeparator();
    add(tr("Mover linha para cima"),
        editable && r > 1,
        r == 1 ? tr("Acima só há o cabeçalho, que não se move.") : headerTip,
        [this] { moveTableRow(true); });
    add(tr("Mover linha para baixo"),
        editable && r > 0 && r < rows - 1,
        r == 0 ? headerTip : tr("Esta já é a última linha."),
        [this] { moveTableRow(false); });
    add(tr("Mover coluna para a esquerda"),
        editable && c > 0,
        tr("Esta já é a primeira coluna."),
        [this] { moveTableColumn(true); });
    add(tr("Mover coluna para a direita"),
        editable && c >= 0 && c < columns - 1,
        tr("Esta já é a última coluna."),
        [this] { moveTableColumn(false); });
    menu->addSeparator();
    QMenu *align = menu->addMenu(tr("Alinhar coluna"));
    align->setEnabled(editable);
    const int current = tableColumnAlignment();
    const QStringList names = {tr("Padrão"), tr("À esquerda"), tr("Centralizado"), tr("À direita")};
    for (int kind = 0; kind < names.size(); ++kind) {
        QAction *action = align->addAction(names.at(kind));
        action->setCheckable(true);
        action->setChecked(kind == current);
        connect(action, &QAction::triggered, this, [this, kind] { setTableColumnAlignment(kind); });
    }
}
