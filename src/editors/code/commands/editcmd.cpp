#include "editors/code/commands/editcmd.h"

#include "editors/code/codeeditor.h"
#include "editors/code/sci.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace editcmd {

namespace {

using Sci = QsciScintillaBase;

long send(CodeEditor *editor, unsigned int message, long wParam = 0, long lParam = 0)
{
    return sci::send(editor, message, wParam, lParam);
}

// Keeps a group of edits as one step of the undo history.
class UndoStep
{
public:
    explicit UndoStep(CodeEditor *editor)
        : m_editor(editor)
    {
        send(m_editor, Sci::SCI_BEGINUNDOACTION);
    }
    ~UndoStep() { send(m_editor, Sci::SCI_ENDUNDOACTION); }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
    CodeEditor *m_editor;
};

struct LineRange
{
    int first = 0;
    int last = 0;
};

// The selection's lines; a selection ending in column 0 of a later line leaves that line out.
LineRange selectedLines(const CodeEditor *editor)
{
    int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
    editor->selectionLineColumns(&startLine, &startColumn, &endLine, &endColumn);
    if (endLine > startLine && endColumn == 0)
        --endLine;
    return {startLine, endLine};
}

int lastLineIndex(const CodeEditor *editor)
{
    return int(sci::send(editor, Sci::SCI_GETLINECOUNT)) - 1;
}

// Selects the lines of the range, without the break after the last, and replaces them.
void replaceRange(CodeEditor *editor, const LineRange &range, const QString &text)
{
    const QString lastText = lineWithoutBreak(editor, range.last);
    editor->selectRange(range.first, 0, range.last, codePointCount(lastText));
    editor->replaceSelection(text);
}

// Selects from a (line, column) start to the end of a text inserted there.
void selectInserted(CodeEditor *editor, int line, int column, const QString &text)
{
    const QStringList lines = text.split(u'\n');
    if (lines.size() == 1) {
        editor->selectRange(line, column, line, column + codePointCount(text));
        return;
    }
    QString lastLine = lines.last();
    if (lastLine.endsWith(u'\r'))
        lastLine.chop(1);
    editor->selectRange(line, column, line + int(lines.size()) - 1, codePointCount(lastLine));
}

void transformLines(CodeEditor *editor, const std::function<QStringList(QStringList)> &transform)
{
    if (sci::length(editor) == 0 || editor->isReadOnly())
        return;
    const bool hadSelection = editor->hasSelection();
    LineRange range;
    if (hadSelection) {
        range = selectedLines(editor);
    } else {
        range.last = lastLineIndex(editor);
        if (range.last > 0 && editor->lineText(range.last).isEmpty())
            --range.last;
    }
    QStringList lines;
    for (int line = range.first; line <= range.last; ++line)
        lines.append(lineWithoutBreak(editor, line));
    const QStringList result = transform(lines);
    const QString joined = result.join(editor->lineEndingNear(range.first));
    {
        UndoStep step(editor);
        replaceRange(editor, range, joined);
    }
    if (hadSelection && !result.isEmpty()) {
        editor->selectRange(
            range.first, 0, range.first + int(result.size()) - 1, codePointCount(result.last()));
    }
}

// A line transformation done by a text function over the lines joined with line feeds.
void transformText(CodeEditor *editor, const std::function<QString(const QString &)> &function)
{
    transformLines(editor, [&function](const QStringList &lines) {
        return function(lines.join(u'\n')).split(u'\n', Qt::KeepEmptyParts);
    });
}

int editorTabWidth(CodeEditor *editor)
{
    const int width = int(send(editor, Sci::SCI_GETTABWIDTH));
    return width > 0 ? width : 4;
}

void convertCase(CodeEditor *editor, const std::function<QString(const QString &)> &convert)
{
    if (editor->isReadOnly())
        return;
    if (editor->hasSelection()) {
        int line = 0, column = 0, endLine = 0, endColumn = 0;
        editor->selectionLineColumns(&line, &column, &endLine, &endColumn);
        const QString converted = convert(editor->selectedText());
        {
            UndoStep step(editor);
            editor->replaceSelection(converted);
        }
        selectInserted(editor, line, column, converted);
        return;
    }
    int caretLine = 0;
    editor->caretLineColumn(&caretLine, nullptr);
    const QString converted = convert(editor->allText());
    {
        UndoStep step(editor);
        send(editor, Sci::SCI_SELECTALL);
        editor->replaceSelection(converted);
    }
    editor->goToLineColumn(caretLine, 0);
}

int firstNonSpace(const QString &text)
{
    int k = 0;
    while (k < text.size() && text.at(k).isSpace())
        ++k;
    return k;
}

} // namespace

int codePointCount(const QString &text)
{
    int lowSurrogates = 0;
    for (const QChar c : text) {
        if (c.isLowSurrogate())
            ++lowSurrogates;
    }
    return int(text.size()) - lowSurrogates;
}

QString lineWithoutBreak(const CodeEditor *editor, int line)
{
    QString text = editor->lineText(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

QString swapCaseText(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return out;
}

void moveLinesUp(CodeEditor *editor)
{
    send(editor, Sci::SCI_MOVESELECTEDLINESUP);
}

void moveLinesDown(CodeEditor *editor)
{
    send(editor, Sci::SCI_MOVESELECTEDLINESDOWN);
}

void duplicateLine(CodeEditor *editor)
{
    send(editor, Sci::SCI_LINEDUPLICATE);
}

void deleteLine(CodeEditor *editor)
{
    send(editor, Sci::SCI_LINEDELETE);
}

void sortLines(CodeEditor *editor, bool ascending)
{
    transformLines(editor, [ascending](QStringList lines) {
        std::sort(lines.begin(), lines.end(), [ascending](const QString &a, const QString &b) {
            const int order = QString::compare(a, b, Qt::CaseInsensitive);
            return ascending ? order < 0 : order > 0;
        });
        return lines;
    });
}

void reverseLines(CodeEditor *editor)
{
    transformLines(editor, [](QStringList lines) {
        std::reverse(lines.begin(), lines.end());
        return lines;
    });
}

void removeDuplicateLines(CodeEditor *editor)
{
    transformLines(editor, [](const QStringList &lines) {
        QSet<QString> seen;
        QStringList out;
        for (const QString &line : lines) {
            if (seen.contains(line))
                continue;
            seen.insert(line);
            out.append(line);
        }
        return out;
    });
}

void removeBlankLines(CodeEditor *editor)
{
    transformLines(editor, [](const QStringList &lines) {
        QStringList out;
        for (const QString &line : lines) {
            if (!line.trimmed().isEmpty())
                out.append(line);
        }
        return out;
    });
}

void trimTrailingWhitespace(CodeEditor *editor)
{
    transformLines(editor, [](QStringList lines) {
        for (QString &line : lines) {
            qsizetype end = line.size();
            while (end > 0 && line.at(end - 1).isSpace())
                --end;
            line.truncate(end);
        }
        return lines;
    });
}

void trimLeadingWhitespace(CodeEditor *editor)
{
    transformText(editor, textxform::trimLeadingBlanks);
}

void simplifyWhitespace(CodeEditor *editor)
{
    transformText(editor, textxform::simplifyLines);
}

void tabsToSpaces(CodeEditor *editor, int tabWidth)
{
    transformText(editor, [tabWidth](const QString &text) {
        return textxform::tabsToSpaces(text, tabWidth);
    });
}

void leadingSpacesToTabs(CodeEditor *editor, int tabWidth)
{
    transformText(editor, [tabWidth](const QString &text) {
        return textxform::leadingSpacesToTabs(text, tabWidth);
    });
}

void tabsToSpaces(CodeEditor *editor)
{
    tabsToSpaces(editor, editorTabWidth(editor));
}

void leadingSpacesToTabs(CodeEditor *editor)
{
    leadingSpacesToTabs(editor, editorTabWidth(editor));
}

void numberLines(CodeEditor *editor, const textxform::NumberingOptions &options)
{
    transformText(
        editor, [&options](const QString &text) { return textxform::numberLines(text, options); });
}

void joinLines(CodeEditor *editor)
{
    if (editor->isReadOnly())
        return;
    LineRange range;
    if (editor->hasSelection()) {
        range = selectedLines(editor);
    } else {
        editor->caretLineColumn(&range.first, nullptr);
        range.last = range.first + 1;
    }
    range.last = qMin(range.last, lastLineIndex(editor));
    if (range.last - range.first + 1 < 2)
        return;
    QString result = lineWithoutBreak(editor, range.first);
    for (int line = range.first + 1; line <= range.last; ++line) {
        const QString text = lineWithoutBreak(editor, line);
        const QString stripped = text.mid(firstNonSpace(text));
        if (!result.isEmpty() && !result.back().isSpace() && !stripped.isEmpty())
            result += u' ';
        result += stripped;
    }
    {
        UndoStep step(editor);
        replaceRange(editor, range, result);
    }
    editor->goToLineColumn(range.first, codePointCount(result));
}

void toUpperCase(CodeEditor *editor)
{
    convertCase(editor, [](const QString &text) { return text.toUpper(); });
}

void toLowerCase(CodeEditor *editor)
{
    convertCase(editor, [](const QString &text) { return text.toLower(); });
}

void toTitleCase(CodeEditor *editor)
{
    convertCase(editor, [](const QString &text) {
        return textxform::convertCase(text, textxform::CaseStyle::Title);
    });
}

void swapCase(CodeEditor *editor)
{
    convertCase(editor, swapCaseText);
}

bool convertNameStyle(CodeEditor *editor, int style)
{
    if (!editor->hasSelection()) {
        int line = 0, column = 0;
        editor->caretLineColumn(&line, &column);
        const QString text = lineWithoutBreak(editor, line);
        // The caret column counts code points; the name search wants a UTF-16 index.
        int index = 0;
        for (int walked = 0; walked < column && index < text.size(); ++walked) {
            if (text.at(index).isHighSurrogate() && index + 1 < text.size())
                ++index;
            ++index;
        }
        int length = 0;
        const int start = textxform::wordAt(text, index, &length);
        if (start < 0 || length <= 0)
            return false;
        const int startColumn = codePointCount(text.left(start));
        editor->selectRange(
            line, startColumn, line, startColumn + codePointCount(text.mid(start, length)));
    }
    int line = 0, column = 0, endLine = 0, endColumn = 0;
    editor->selectionLineColumns(&line, &column, &endLine, &endColumn);
    const QString converted
        = textxform::convertCase(editor->selectedText(), textxform::CaseStyle(style));
    {
        UndoStep step(editor);
        editor->replaceSelection(converted);
    }
    selectInserted(editor, line, column, converted);
    return true;
}

void toggleLineComment(CodeEditor *editor, const QString &prefix)
{
    if (prefix.isEmpty() || editor->isReadOnly())
        return;
    const bool hadSelection = editor->hasSelection();
    LineRange range;
    if (hadSelection)
        range = selectedLines(editor);
    else
        editor->caretLineColumn(&range.first, nullptr), range.last = range.first;

    bool anyText = false;
    bool comment = false;
    for (int line = range.first; line <= range.last; ++line) {
        const QString trimmed = lineWithoutBreak(editor, line).trimmed();
        if (trimmed.isEmpty())
            continue;
        anyText = true;
        if (!trimmed.startsWith(prefix)) {
            comment = true;
            break;
        }
    }
    if (!anyText)
        return;
    {
        UndoStep step(editor);
        for (int line = range.first; line <= range.last; ++line) {
            const QString text = lineWithoutBreak(editor, line);
            if (text.trimmed().isEmpty())
                continue;
            const int k = firstNonSpace(text);
            QString changed = text;
            if (comment) {
                changed.insert(k, prefix + u' ');
            } else {
                int cut = int(prefix.size());
                if (k + cut < changed.size() && changed.at(k + cut) == u' ')
                    ++cut;
                changed.remove(k, cut);
            }
            editor->selectRange(line, 0, line, codePointCount(text));
            editor->replaceSelection(changed);
        }
    }
    if (hadSelection) {
        editor->selectRange(
            range.first, 0, range.last, codePointCount(lineWithoutBreak(editor, range.last)));
    }
}

void toggleBlockComment(CodeEditor *editor, const QString &open, const QString &close)
{
    if (open.isEmpty() || close.isEmpty() || editor->isReadOnly())
        return;
    if (!editor->hasSelection()) {
        int line = 0;
        editor->caretLineColumn(&line, nullptr);
        const QString text = lineWithoutBreak(editor, line);
        if (text.trimmed().isEmpty())
            return;
        editor->selectRange(line, 0, line, codePointCount(text));
    }
    const QString selected = editor->selectedText();
    const int lead = firstNonSpace(selected);
    int end = int(selected.size());
    while (end > lead && selected.at(end - 1).isSpace())
        --end;
    QString core = selected.mid(lead, end - lead);
    if (core.size() >= open.size() + close.size() && core.startsWith(open)
        && core.endsWith(close)) {
        core = core.mid(open.size(), core.size() - open.size() - close.size());
        if (core.startsWith(u' '))
            core.remove(0, 1);
        if (core.endsWith(u' '))
            core.chop(1);
    } else {
        core = open + u' ' + core + u' ' + close;
    }
    UndoStep step(editor);
    editor->replaceSelection(selected.left(lead) + core + selected.mid(end));
}

} // namespace editcmd
