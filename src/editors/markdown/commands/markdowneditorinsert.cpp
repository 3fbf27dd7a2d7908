// Insertions of the Markdown source editor on the user's request: a selection moved into a new
// note, footnotes, blocks on lines of their own, calculation results, and pasted content.

#include "app/files/fileio.h"
#include "editors/markdown/calc/codelinescanner.h"
#include "editors/markdown/commands/pasteimage.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/services/mdclip.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QTextBlock>
#include <QUrl>

namespace {

// Tabs dragged between panes carry this type; they are not text to insert.
const char *const kTabMimeType = "application/x-orvelle-tab";

const QStringList &imageSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("png"),
                                         QStringLiteral("jpg"),
                                         QStringLiteral("jpeg"),
                                         QStringLiteral("gif"),
                                         QStringLiteral("bmp"),
                                         QStringLiteral("webp"),
                                         QStringLiteral("svg")};
    return suffixes;
}

QString imageLink(const QString &target)
{
    return target.contains(QLatin1Char(' ')) ? QStringLiteral("![](<%1>)").arg(target)
                                             : QStringLiteral("![](%1)").arg(target);
}

} // namespace

QString MarkdownEditor::extractSelectionToNote(const QString &name)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() || m_filePath.isEmpty())
        return QString();
    QString baseName;
    const QString path = newNotePath(QFileInfo(m_filePath).absolutePath(), name, &baseName);
    if (path.isEmpty())
        return QString();
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (!fileio::saveAtomically(path, text.toUtf8()))
        return QString();
    cursor.insertText(QStringLiteral("[[%1]]").arg(baseName));
    setTextCursor(cursor);
    return baseName;
}

void MarkdownEditor::insertFootnote()
{
    const int n = mdext::nextFootnoteNumber(rawText());
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("[^%1]").arg(n));
    cursor.movePosition(QTextCursor::End);
    const bool endsWithBreak = rawText().endsWith(QLatin1Char('\n'));
    cursor.insertText(QStringLiteral("%1[^%2]: ")
                          .arg(endsWithBreak ? QStringLiteral("\n") : QStringLiteral("\n\n"))
                          .arg(n));
    cursor.endEditBlock();
    setTextCursor(cursor);
    setFocus();
}

void MarkdownEditor::insertBlockAtCursor(const QString &text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    if (!cursor.atBlockStart())
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    setFocus();
}

void MarkdownEditor::insertCodeBlock()
{
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    insertBlockAtCursor(QStringLiteral("```\n%1\n```\n").arg(selected));
}

MarkdownEditor::CalcResult MarkdownEditor::calculationFor(const QTextBlock &block) const
{
    CalcResult none;
    if (!block.isValid()
        || !MarkdownHost::instance().config(QStringLiteral("featureUnitCalc"), false).toBool())
        return none;
    unitcalc::CodeLineScanner scanner;
    for (QTextBlock b = document()->firstBlock(); b.isValid() && b != block; b = b.next())
        scanner.isCode(b.text());
    if (scanner.isCode(block.text()))
        return none;
    return unitcalc::evaluate(block.text());
}

bool MarkdownEditor::insertCalculation(const QTextBlock &block)
{
    const CalcResult r = calculationFor(block);
    if (r.status != unitcalc::Result || r.insertAt < 0)
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(block.position() + qMin(r.insertAt, block.length() - 1));
    cursor.insertText(QLatin1Char(' ') + r.text);
    setTextCursor(cursor);
    return true;
}

void MarkdownEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source || source->hasFormat(QLatin1String(kTabMimeType)))
        return;
    if (source->hasUrls()) {
        QStringList lines;
        for (const QUrl &url : source->urls()) {
            if (!url.isLocalFile())
                continue;
            const QFileInfo info(url.toLocalFile());
            const QString absolute = info.absoluteFilePath();
            QString target = absolute;
            if (!m_workspaceRoot.isEmpty()) {
                const QString relative = QDir(m_workspaceRoot).relativeFilePath(absolute);
                if (!relative.startsWith(QLatin1String("..")))
                    target = relative;
            }
            const QString suffix = info.suffix().toLower();
            if (suffix == QLatin1String("md") || suffix == QLatin1String("markdown"))
                lines << QStringLiteral("[[%1]]").arg(info.completeBaseName());
            else if (imageSuffixes().contains(suffix))
                lines << imageLink(target);
            else
                lines << target;
        }
        if (!lines.isEmpty()) {
            insertPlainText(lines.join(QLatin1Char('\n')));
            return;
        }
    }
    if (source->hasImage() && !source->hasHtml() && !m_filePath.isEmpty()) {
        const QString noteFolder = QFileInfo(m_filePath).absolutePath();
        const QVariant data = source->imageData();
        const QImage image = data.metaType() == QMetaType::fromType<QPixmap>()
                                 ? data.value<QPixmap>().toImage()
                                 : data.value<QImage>();
        if (!image.isNull()) {
            const QString path = pasteimage::targetPath(noteFolder, pasteimage::fileName());
            if (!path.isEmpty() && image.save(path, "PNG")) {
                insertPlainText(imageLink(QDir(noteFolder).relativeFilePath(path)));
                return;
            }
        }
    }
    if (source->hasText() && textCursor().hasSelection()) {
        const QString url = mdclip::urlFromText(source->text());
        const QString selected = textCursor().selectedText();
        if (!url.isEmpty() && !selected.trimmed().isEmpty()
            && !selected.contains(QChar::ParagraphSeparator)) {
            textCursor().insertText(mdclip::markdownLink(selected, url));
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
