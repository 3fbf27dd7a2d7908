#include "editors/markdown/richtext/richtables.h"

#include "editors/markdown/richtext/markdownwalk.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/readcontext.h"
#include "editors/markdown/services/mdtable.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace wysiwyg {

void insertTable(const mdtable::Table &table, ReadContext &context)
{
    const int rows = int(table.rows.size());
    const int columns = table.columnCount;
    if (rows == 0 || columns < 1)
        return;
    if (!context.firstBlock)
        context.cursor->insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextTable *t = context.cursor->insertTable(rows, columns);
    context.firstBlock = false;
    for (int i = 0; i < rows; ++i) {
        const QStringList &cells = table.rows[i];
        for (int j = 0; j < columns; ++j) {
            const int alignment = j < table.alignments.size() ? int(table.alignments[j]) : 0;
            fillTableCell(t,
                          i,
                          j,
                          j < cells.size() ? cells[j] : QString(),
                          i == 0,
                          alignment,
                          context.lineOffset);
        }
    }
    context.cursor->movePosition(QTextCursor::End);
}

void fillTableCell(QTextTable *table,
                   int row,
                   int column,
                   const QString &text,
                   bool header,
                   int alignment,
                   int lineOffset)
{
    const QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid())
        return;
    QTextCharFormat c;
    if (header)
        c.setFontWeight(QFont::Bold);
    QTextCursor cursor = cell.firstCursorPosition();
    ReadContext cellContext;
    cellContext.document = table->document();
    cellContext.cursor = &cursor;
    cellContext.baseCharFormat = c;
    // The delimiter row is not counted among the body rows.
    cellContext.lineOffset = lineOffset + (row == 0 ? 0 : row + 1);

    static const QRegularExpression blockSyntax(QStringLiteral(
        "^(?:[-*_](?:\\s*[-*_]){2,}\\s*$|(?:\\d{1,9}[.)]|[-+*]|#{1,6})(?=\\s|$)\\s*|>\\s*|`{3,}"
        "|~{3,}|\\[(?=[^\\]]*\\]:))"));
    // An escaped pipe belongs to the cell, inside code spans too.
    QString rest = text;
    rest.replace(QLatin1String("\\|"), QLatin1String("|"));
    QString literal;
    for (;;) {
        const QRegularExpressionMatch m = blockSyntax.match(rest);
        if (!m.hasMatch() || m.capturedLength() == 0)
            break;
        literal += m.captured();
        rest = rest.mid(m.capturedLength());
    }
    if (!literal.isEmpty())
        cursor.insertText(literal, c);
    insertMarkdown(rest, cellContext);

    const Qt::Alignment align = alignment == 2   ? Qt::AlignHCenter
                                : alignment == 3 ? Qt::AlignRight
                                                 : Qt::AlignLeft;
    QTextCursor walker = cell.firstCursorPosition();
    const int end = cell.lastCursorPosition().position();
    for (QTextBlock block = walker.block(); block.isValid() && block.position() <= end;
         block = block.next()) {
        QTextCursor b(block);
        QTextBlockFormat f = block.blockFormat();
        f.setAlignment(align);
        if (header)
            f.setProperty(ColumnAlign, alignment);
        b.setBlockFormat(f);
    }
}

} // namespace wysiwyg
