// Format and insert commands of the Markdown source editor: what each key of the Format and
// Insert menus and of the shortcuts does to the text.

#include "app/text/mdtext.h"
#include "diagrams/paint/mermaidgallery.h"
#include "editors/code/dialogs/mermaidpickerdialog.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/insert/insertcatalog.h"
#include "editors/markdown/services/mdtable.h"
#include "editors/markdown/services/pagebreak.h"
#include "maths/examples/mathexamples.h"

#include <QDate>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

namespace {

QString simplifiedSelection(const QTextCursor &cursor)
{
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    return text.simplified();
}

} // namespace

void MarkdownEditor::applyFormat(const QString &key)
{
    static const QList<QPair<QString, QString>> wraps = {
        {QStringLiteral("bold"), QStringLiteral("**")},
        {QStringLiteral("italic"), QStringLiteral("*")},
        {QStringLiteral("strike"), QStringLiteral("~~")},
        {QStringLiteral("highlight"), QStringLiteral("==")},
        {QStringLiteral("code"), QStringLiteral("`")},
        {QStringLiteral("sup"), QStringLiteral("^")},
        {QStringLiteral("sub"), QStringLiteral("~")},
    };
    for (const auto &wrap : wraps) {
        if (key == wrap.first) {
            toggleWrap(wrap.second);
            return;
        }
    }
    if (key == QLatin1String("bullet"))
        togglePrefix(QStringLiteral("- "), true);
    else if (key == QLatin1String("ordered"))
        togglePrefix(QStringLiteral("1. "), true);
    else if (key == QLatin1String("task"))
        togglePrefix(QStringLiteral("- [ ] "), true);
    else if (key == QLatin1String("quote"))
        togglePrefix(QStringLiteral("> "), false);
    else if (key == QLatin1String("heading.0"))
        setHeadingLevel(0);
    else if (key.startsWith(QLatin1String("heading."))) {
        bool ok = false;
        const int level = key.mid(8).toInt(&ok);
        if (ok)
            toggleHeadingLevel(level);
    }
}

void MarkdownEditor::insertElement(const QString &key)
{
    QTextCursor cursor = textCursor();
    if (key.startsWith(QLatin1String("tplfield."))) {
        const insertcatalog::Item item = insertcatalog::find(insertcatalog::templateFields(), key);
        if (!item.syntax.isEmpty()) {
            cursor.insertText(item.syntax);
            setTextCursor(cursor);
            setFocus();
        }
    } else if (key == QLatin1String("wikilink")) {
        insertWikilink();
    } else if (key == QLatin1String("link")) {
        insertLink();
    } else if (key == QLatin1String("image")) {
        insertImage();
    } else if (key == QLatin1String("table")) {
        insertTable(3, 2);
    } else if (key == QLatin1String("code")) {
        insertCodeBlock();
    } else if (key == QLatin1String("hr")) {
        insertBlockAtCursor(QStringLiteral("\n---\n"));
    } else if (key == QLatin1String("pagebreak")) {
        insertBlockAtCursor(pagebreak::html() + QLatin1Char('\n'));
    } else if (key == QLatin1String("mermaid.all")) {
        MermaidPickerDialog dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            insertBlockAtCursor(dialog.selectedBlock());
    } else if (key.startsWith(QLatin1String("mermaid."))) {
        bool ok = false;
        const int kind = key.mid(8).toInt(&ok);
        if (!ok)
            return;
        for (const mermaidpaint::GalleryEntry &entry : mermaidpaint::templateGallery()) {
            if (entry.kind == kind) {
                insertBlockAtCursor(mermaid::exampleSource(kind));
                return;
            }
        }
    } else if (key == QLatin1String("math.inline")) {
        cursor.insertText(mathtex::exampleSource(false));
        setTextCursor(cursor);
        setFocus();
    } else if (key == QLatin1String("math.block")) {
        insertBlockAtCursor(mathtex::exampleSource(true));
    } else if (key == QLatin1String("smiles")) {
        insertBlockAtCursor(smiles::exampleBlock());
    } else if (key == QLatin1String("calendar")) {
        insertBlockAtCursor(calendartable::exampleBlock(0, QDate::currentDate()));
    } else if (key == QLatin1String("calendar.week")) {
        insertBlockAtCursor(calendartable::exampleBlock(1, QDate::currentDate()));
    } else if (key == QLatin1String("calendar.timetable")) {
        insertBlockAtCursor(calendartable::exampleBlock(2, QDate::currentDate()));
    } else if (key.startsWith(QLatin1String("callout.")) && key.size() > 8) {
        insertBlockAtCursor(QStringLiteral("> [!%1] \n> \n").arg(key.mid(8)));
    } else if (key == QLatin1String("details")) {
        insertBlockAtCursor(QStringLiteral("<details><summary>%1</summary>\n\n%2\n\n</details>\n")
                                .arg(tr("Título"), tr("Conteúdo")));
    } else if (key == QLatin1String("footnote")) {
        insertFootnote();
    } else if (key == QLatin1String("toc")) {
        insertBlockAtCursor(QStringLiteral("[TOC]\n"));
    } else if (key == QLatin1String("deflist")) {
        insertBlockAtCursor(QStringLiteral("%1\n: %2\n").arg(tr("Termo"), tr("Definição")));
    }
}

void MarkdownEditor::toggleHeadingLevel(int level)
{
    if (currentHeadingLevel() == level)
        setHeadingLevel(0);
    else
        setHeadingLevel(level);
}

void MarkdownEditor::toggleWrap(const QString &marker)
{
    const int m = int(marker.size());
    QTextCursor cursor = textCursor();
    QTextDocument *doc = document();
    if (cursor.hasSelection()) {
        const int s = cursor.selectionStart();
        const int e = cursor.selectionEnd();
        if (doc->findBlock(s) != doc->findBlock(e)) {
            // Each line's text after its structural prefix is wrapped on its own.
            struct Segment
            {
                int start;
                int end;
            };
            QList<Segment> segments;
            for (QTextBlock block = doc->findBlock(s); block.isValid() && block.position() < e;
                 block = block.next()) {
                const QString line = block.text();
                int from = qMax(s, block.position() + mdtext::linePrefixLength(line));
                int to = qMin(e, block.position() + int(line.size()));
                while (from < to && doc->characterAt(from).isSpace())
                    ++from;
                while (to > from && doc->characterAt(to - 1).isSpace())
                    --to;
                if (from < to)
                    segments.append({from, to});
            }
            auto wrapped = [&](const Segment &seg) {
                if (seg.end - seg.start < 2 * m)
                    return false;
                QTextCursor c(doc);
                c.setPosition(seg.start);
                c.setPosition(seg.end, QTextCursor::KeepAnchor);
                const QString text = c.selectedText();
                if (!text.startsWith(marker) || !text.endsWith(marker))
                    return false;
                const QString inner = text.mid(m, text.size() - 2 * m);
                return !inner.isEmpty() && !inner.startsWith(marker.at(0))
                       && !inner.endsWith(marker.at(0));
            };
            bool all = !segments.isEmpty();
            for (const Segment &seg : segments)
                all = all && wrapped(seg);
            int delta = 0;
            cursor.beginEditBlock();
            for (int i = int(segments.size()) - 1; i >= 0; --i) {
                const Segment &seg = segments.at(i);
                QTextCursor c(doc);
                if (all) {
                    c.setPosition(seg.end - m);
                    c.setPosition(seg.end, QTextCursor::KeepAnchor);
                    c.removeSelectedText();
                    c.setPosition(seg.start);
                    c.setPosition(seg.start + m, QTextCursor::KeepAnchor);
                    c.removeSelectedText();
                    delta -= 2 * m;
                } else if (!wrapped(seg)) {
                    c.setPosition(seg.end);
                    c.insertText(marker);
                    c.setPosition(seg.start);
                    c.insertText(marker);
                    delta += 2 * m;
                }
            }
            cursor.endEditBlock();
            const int limit = doc->characterCount() - 1;
            QTextCursor sel(doc);
            sel.setPosition(qMin(s, limit));
            sel.setPosition(qBound(s, e + delta, limit), QTextCursor::KeepAnchor);
            setTextCursor(sel);
            setFocus();
            return;
        }
        const QString sel = cursor.selectedText();
        if (sel.size() >= 2 * m && sel.startsWith(marker) && sel.endsWith(marker)) {
            const QString inner = sel.mid(m, sel.size() - 2 * m);
            if (!inner.startsWith(marker.at(0)) && !inner.endsWith(marker.at(0))) {
                cursor.insertText(inner);
                cursor.setPosition(s);
                cursor.setPosition(s + int(inner.size()), QTextCursor::KeepAnchor);
                setTextCursor(cursor);
                setFocus();
                return;
            }
        }
        if (s >= m && e + m <= doc->characterCount() - 1) {
            QTextCursor around(doc);
            around.setPosition(s - m);
            around.setPosition(e + m, QTextCursor::KeepAnchor);
            if (around.selectedText() == marker + sel + marker) {
                around.insertText(sel);
                around.setPosition(s - m);
                around.setPosition(s - m + int(sel.size()), QTextCursor::KeepAnchor);
                setTextCursor(around);
                setFocus();
                return;
            }
        }
        cursor.insertText(marker + sel + marker);
        cursor.setPosition(s + m);
        cursor.setPosition(s + m + int(sel.size()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        setFocus();
        return;
    }
    const int c = cursor.position();
    if (c >= m) {
        QTextCursor pair(doc);
        pair.setPosition(c - m);
        pair.setPosition(qMin(c + m, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        if (pair.selectedText() == marker + marker) {
            pair.removeSelectedText();
            setTextCursor(pair);
            setFocus();
            return;
        }
    }
    cursor.insertText(marker + marker);
    cursor.setPosition(c + m);
    setTextCursor(cursor);
    setFocus();
}

void MarkdownEditor::togglePrefix(const QString &prefix, bool skipBlankLines)
{
    if (QPlainTextEdit::isReadOnly())
        return;
    static const QRegularExpression leadingBlanks(QStringLiteral("^[ \\t]*"));
    static const QRegularExpression blanksAndQuotes(QStringLiteral("^[ \\t]*(?:>[ \\t]*)*"));
    static const QRegularExpression listMarker(
        QStringLiteral("^(?:[-*+]|\\d+[.)])[ \\t]+(?:\\[[ xX]\\][ \\t]+)?"));
    static const QRegularExpression numberedPrefix(QStringLiteral("^(\\d+)([.)][ \\t])"));

    QTextDocument *doc = document();
    QTextCursor cursor = textCursor();
    const bool selection = cursor.hasSelection();
    QTextBlock first = doc->findBlock(cursor.selectionStart());
    QTextBlock last = doc->findBlock(cursor.selectionEnd());
    if (selection && last != first && cursor.selectionEnd() == last.position())
        last = last.previous();
    const bool isQuote = prefix.startsWith(QLatin1Char('>'));
    const QRegularExpressionMatch numbered = numberedPrefix.match(prefix);
    const int startNumber = numbered.hasMatch() ? numbered.captured(1).toInt() : 1;
    const QString separator = numbered.hasMatch() ? numbered.captured(2) : QString();

    struct Entry
    {
        int position;
        int markerLength;
        bool has;
    };
    QList<Entry> entries;
    const bool many = first != last;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QString line = block.text();
        if (!(skipBlankLines && many && line.trimmed().isEmpty())) {
            const int indent
                = int((isQuote ? leadingBlanks : blanksAndQuotes).match(line).capturedLength());
            const QString rest = line.mid(indent);
            int markerLength = 0;
            if (isQuote) {
                if (rest.startsWith(prefix))
                    markerLength = int(prefix.size());
                else if (rest.startsWith(QLatin1Char('>')))
                    markerLength = 1;
            } else {
                markerLength = int(listMarker.match(rest).capturedLength());
            }
            // A numbered list has the prefix whatever its numbers, so that the command
            // takes the numbers off again.
            const QString marker = rest.left(markerLength);
            const bool has
                = markerLength > 0
                  && (numbered.hasMatch() ? numberedPrefix.match(marker).captured(2) == separator
                                          : marker == prefix);
            entries.append({block.position() + indent, markerLength, has});
        }
        if (block == last)
            break;
    }
    bool allHave = !entries.isEmpty();
    for (const Entry &entry : entries)
        allHave = allHave && entry.has;
    cursor.beginEditBlock();
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        const Entry &entry = entries.at(i);
        QTextCursor c(doc);
        c.setPosition(entry.position);
        c.setPosition(entry.position + entry.markerLength, QTextCursor::KeepAnchor);
        if (allHave)
            c.removeSelectedText();
        else if (numbered.hasMatch())
            c.insertText(QString::number(startNumber + i) + separator);
        else
            c.insertText(prefix);
    }
    cursor.endEditBlock();
    if (selection) {
        QTextCursor sel(doc);
        sel.setPosition(first.position());
        sel.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        setTextCursor(sel);
    }
    setFocus();
}

void MarkdownEditor::insertImage()
{
    QTextCursor cursor = textCursor();
    QString alt = simplifiedSelection(cursor);
    if (!cursor.hasSelection())
        alt = tr("alt");
    const int start = cursor.selectionStart();
    cursor.insertText(QStringLiteral("![%1](%2)").arg(alt, QStringLiteral("url")));
    const int url = start + int(alt.size()) + 4;
    cursor.setPosition(url);
    cursor.setPosition(url + 3, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    setFocus();
}

void MarkdownEditor::insertLink()
{
    QTextCursor cursor = textCursor();
    QString text = simplifiedSelection(cursor);
    if (!cursor.hasSelection())
        text = tr("texto");
    const int start = cursor.selectionStart();
    cursor.insertText(QStringLiteral("[%1](%2)").arg(text, QStringLiteral("url")));
    const int url = start + int(text.size()) + 3;
    cursor.setPosition(url);
    cursor.setPosition(url + 3, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    setFocus();
}

void MarkdownEditor::insertWikilink()
{
    QTextCursor cursor = textCursor();
    const QString name = simplifiedSelection(cursor);
    cursor.insertText(QStringLiteral("[[%1]]").arg(name));
    cursor.setPosition(cursor.position() - 2);
    setTextCursor(cursor);
    setFocus();
}

void MarkdownEditor::insertTable(int columns, int rows)
{
    columns = qBound(1, columns, 16);
    rows = qBound(1, rows, 100);
    QStringList headers;
    QStringList separators;
    for (int i = 1; i <= columns; ++i) {
        headers << tr("Coluna %1").arg(i);
        separators << QStringLiteral("---");
    }
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::EndOfBlock);
    QString text;
    if (!cursor.block().text().trimmed().isEmpty())
        text = QStringLiteral("\n\n");
    const int headerCell = cursor.position() + int(text.size()) + 2;
    text += QStringLiteral("| ") + headers.join(QStringLiteral(" | ")) + QStringLiteral(" |\n| ")
            + separators.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    for (int r = 0; r < rows; ++r)
        text += QLatin1Char('\n') + mdtable::emptyRow(columns);
    cursor.insertText(text);
    cursor.endEditBlock();
    cursor.setPosition(headerCell);
    cursor.setPosition(headerCell + int(headers.first().size()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    setFocus();
}

// ---- heading levels and the state at the caret

void MarkdownEditor::setHeadingLevel(int level)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([ \\t]*(?:>[ \\t]*)*(?:(?:[-*+]|\\d{1,9}[.)])[ \\t]+(?:\\[[ xX]\\][ \\t]+)?)?)(#{1,6}[ "
        "\\t]+)?"));
    QTextDocument *doc = document();
    QTextCursor cursor = textCursor();
    const bool selection = cursor.hasSelection();
    QTextBlock first = doc->findBlock(cursor.selectionStart());
    QTextBlock last = doc->findBlock(cursor.selectionEnd());
    if (selection && last != first && cursor.selectionEnd() == last.position())
        last = last.previous();
    const QString prefix
        = level > 0 ? QString(level, QLatin1Char('#')) + QLatin1Char(' ') : QString();
    const bool many = first != last;
    cursor.beginEditBlock();
    for (QTextBlock block = last; block.isValid(); block = block.previous()) {
        const QString line = block.text();
        if (!(many && line.trimmed().isEmpty())) {
            const QRegularExpressionMatch m = pattern.match(line);
            QTextCursor c(doc);
            c.setPosition(block.position() + int(m.capturedLength(1)));
            const bool hasMarks = m.capturedLength(2) > 0;
            if (hasMarks)
                c.setPosition(block.position() + int(m.capturedEnd(2)), QTextCursor::KeepAnchor);
            const int marks = hasMarks ? int(m.captured(2).count(QLatin1Char('#'))) : 0;
            if (prefix.isEmpty() || (hasMarks && marks == level))
                c.removeSelectedText();
            else
                c.insertText(prefix);
        }
        if (block == first)
            break;
    }
    cursor.endEditBlock();
    if (selection) {
        QTextCursor sel(doc);
        sel.setPosition(first.position());
        sel.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        setTextCursor(sel);
    }
    setFocus();
}

int MarkdownEditor::currentHeadingLevel() const
{
    // Marks after a list marker or a quote count too, as setHeadingLevel puts them there.
    static const QRegularExpression heading(
        QStringLiteral("^[ \\t]*(?:>[ \\t]*)*(?:(?:[-*+]|\\d{1,9}[.)])[ \\t]+(?:\\[[ xX]\\][ "
                       "\\t]+)?)?(#{1,6})(?:[ "
                       "\\t]|$)"));
    const QRegularExpressionMatch m = heading.match(textCursor().block().text());
    return m.hasMatch() ? int(m.capturedLength(1)) : 0;
}

bool MarkdownEditor::isInsideMarker(const QString &marker) const
{
    if (marker.isEmpty())
        return false;
    const QString line = textCursor().block().text();
    const int p = textCursor().positionInBlock();
    const int m = int(marker.size());
    auto next = [&](int from) {
        for (int i = line.indexOf(marker, qMax(0, from)); i >= 0; i = line.indexOf(marker, i + 1)) {
            if (m > 1)
                return i;
            const QChar c = marker.at(0);
            const bool before = i > 0 && line.at(i - 1) == c;
            const bool after = i + 1 < line.size() && line.at(i + 1) == c;
            if (!before && !after)
                return i;
        }
        return -1;
    };
    int o = next(0);
    while (o >= 0) {
        const int c = next(o + m);
        if (c < 0)
            return false;
        if (p >= o + m && p <= c)
            return true;
        o = next(c + m);
    }
    return false;
}
