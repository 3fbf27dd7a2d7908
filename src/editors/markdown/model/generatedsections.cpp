#include "editors/markdown/model/generatedsections.h"

#include "academic/bibliography/bibformat.h"
#include "documents/sections/sectionnames.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace wysiwyg {

namespace {

bool isCode(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

struct Run
{
    int position = 0;
    int length = 0;
    QString text;
    QTextCharFormat format;
};

QList<Run> runsOf(const QTextBlock &block)
{
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const QTextCharFormat f = fragment.charFormat();
        if (!runs.isEmpty() && runs.last().format == f && !f.isImageFormat())
            runs.last().text += fragment.text(), runs.last().length += fragment.length();
        else
            runs.append({fragment.position(), fragment.length(), fragment.text(), f});
    }
    return runs;
}

// The format of the block's first run without raw-span properties: the look of plain text there.
QTextCharFormat plainFormatOf(const QTextBlock &block)
{
    QTextCharFormat f;
    const QList<Run> runs = runsOf(block);
    if (!runs.isEmpty() && !runs.first().format.isImageFormat())
        f = runs.first().format;
    for (const int p : {int(RawSource), int(SpanKind), int(DisplayText), int(SpanToggle)})
        f.clearProperty(p);
    f.setAnchor(false);
    f.clearProperty(QTextFormat::AnchorHref);
    f.clearProperty(QTextFormat::AnchorName);
    return f;
}

void clearBlockText(QTextCursor &cursor, const QTextBlock &block)
{
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void writeBoldTitle(QTextCursor &cursor, const QString &title, QTextCharFormat format)
{
    format.setFontWeight(QFont::Bold);
    cursor.insertText(title, format);
}

} // namespace

QString wikiLinkDisplay(const QString &source)
{
    if (source.size() <= 3 || !source.startsWith(QLatin1String("[["))
        || !source.endsWith(QLatin1String("]]")))
        return {};
    const QString inner = source.mid(2, source.size() - 4);
    QString target = inner;
    const int bar = int(inner.indexOf(u'|'));
    if (bar >= 0) {
        const QString alias = inner.mid(bar + 1).trimmed();
        if (!alias.isEmpty())
            return alias;
        target = inner.left(bar);
    }
    target = target.trimmed();
    QStringList parts;
    for (const QString &part : target.split(u'#')) {
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    }
    return parts.isEmpty() ? target : parts.join(QStringLiteral(" \u203A "));
}

int applyDisplayTexts(QTextDocument *document)
{
    if (!document)
        return 0;
    struct Change
    {
        Run run;
        QString display;
        bool colon;
    };
    QList<Change> changes;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (isCode(block))
            continue;
        for (const Run &run : runsOf(block)) {
            if (run.format.isImageFormat())
                continue;
            const int kind = run.format.intProperty(SpanKind);
            if (kind != int(RunKind::Wikilink) && kind != int(RunKind::FootnoteDef))
                continue;
            const QString source = run.format.stringProperty(RawSource);
            if (run.text != source)
                continue;
            QString display;
            bool colon = false;
            if (kind == int(RunKind::Wikilink)) {
                display = wikiLinkDisplay(source);
            } else if (source.startsWith(QLatin1String("[^")) && source.endsWith(u']')) {
                display = source.mid(2, source.size() - 3);
                colon = document->characterAt(run.position + run.length) == u':';
            }
            if (!display.isEmpty() && display != source)
                changes.append({run, display, colon});
        }
    }
    for (int i = int(changes.size()) - 1; i >= 0; --i) {
        const Change &c = changes[i];
        QTextCursor cursor(document);
        if (c.colon) {
            cursor.setPosition(c.run.position + c.run.length);
            cursor.setPosition(c.run.position + c.run.length + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        QTextCharFormat f = c.run.format;
        f.setProperty(DisplayText, c.display);
        cursor.setPosition(c.run.position);
        cursor.setPosition(c.run.position + c.run.length, QTextCursor::KeepAnchor);
        cursor.insertText(c.display, f);
    }
    return int(changes.size());
}

QList<HeadingEntry> anchorHeadings(QTextDocument *document)
{
    QList<HeadingEntry> entries;
    if (!document)
        return entries;
    int n = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().intProperty(QTextFormat::HeadingLevel);
        if (level <= 0)
            continue;
        const QString anchor = mdext::headingAnchorId(n++);
        if (!block.text().isEmpty()) {
            QTextCursor c(document);
            c.setPosition(block.position());
            c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setAnchor(true);
            f.setAnchorNames({anchor});
            c.mergeCharFormat(f);
        }
        entries.append({level, block.text(), anchor});
    }
    return entries;
}

bool headingPrecedes(const QTextBlock &block, bool references, const QString &title)
{
    for (QTextBlock b = block.previous(); b.isValid(); b = b.previous()) {
        if (b.text().trimmed().isEmpty())
            continue;
        return b.blockFormat().intProperty(QTextFormat::HeadingLevel) > 0
               && academic::isGeneratedBlockHeading(b.text(), references, title);
    }
    return false;
}

bool fillTableOfContents(QTextDocument *document,
                         const QList<HeadingEntry> &headings,
                         const QString &title)
{
    if (!document)
        return false;
    QTextBlock marker;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!isCode(block) && mdext::isTocMarker(block.text())) {
            marker = block;
            break;
        }
    }
    if (!marker.isValid())
        return false;
    const QTextCharFormat base = plainFormatOf(marker);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    clearBlockText(cursor, marker);
    const bool titled = headingPrecedes(marker, false, title);
    if (!titled)
        writeBoldTitle(cursor, title, base);
    if (!headings.isEmpty()) {
        int lowest = 6;
        for (const HeadingEntry &h : headings)
            lowest = qMin(lowest, h.level);
        QHash<int, QTextList *> lists;
        for (int k = 0; k < headings.size(); ++k) {
            const HeadingEntry &h = headings[k];
            if (!(k == 0 && titled))
                cursor.insertBlock(QTextBlockFormat(), base);
            const int depth = qMax(1, h.level - lowest + 1);
            if (QTextList *list = lists.value(depth)) {
                list->add(cursor.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(depth);
                lists.insert(depth, cursor.createList(lf));
            }
            QTextCharFormat f = base;
            f.setAnchor(true);
            f.setAnchorHref(u'#' + h.anchor);
            cursor.insertText(h.text, f);
        }
    }
    cursor.endEditBlock();
    return true;
}

QStringList citationKeys(QTextDocument *document)
{
    QStringList keys;
    if (!document)
        return keys;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (isCode(block))
            continue;
        for (const Run &run : runsOf(block)) {
            if (run.format.intProperty(SpanKind) != int(RunKind::Citation))
                continue;
            QString source = run.format.stringProperty(RawSource);
            if (source.startsWith(u'[') && source.endsWith(u']'))
                source = source.mid(1, source.size() - 2);
            for (const QString &key : bibformat::citationKeys(source)) {
                if (!keys.contains(key))
                    keys.append(key);
            }
        }
    }
    return keys;
}

int renderCitations(QTextDocument *document, const CitationFormatFn &format)
{
    if (!document || !format)
        return 0;
    struct Citation
    {
        Run run;
        QString text;
    };
    QList<Citation> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (isCode(block))
            continue;
        for (const Run &run : runsOf(block)) {
            if (run.format.isImageFormat()
                || run.format.intProperty(SpanKind) != int(RunKind::Citation))
                continue;
            QString source = run.format.stringProperty(RawSource);
            if (source.startsWith(u'[') && source.endsWith(u']'))
                source = source.mid(1, source.size() - 2);
            const QString shown = format(source);
            if (!shown.isEmpty())
                found.append({run, shown});
        }
    }
    for (int i = int(found.size()) - 1; i >= 0; --i) {
        QTextCursor c(document);
        c.setPosition(found[i].run.position);
        c.setPosition(found[i].run.position + found[i].run.length, QTextCursor::KeepAnchor);
        c.insertText(found[i].text, found[i].run.format);
    }
    return int(found.size());
}

bool fillBibliography(QTextDocument *document, const QString &title, const QStringList &entries)
{
    if (!document)
        return false;
    static const QRegularExpression marker(
        QStringLiteral("^\\s*\\[\\[?\\s*(refer[êe]ncias|bibliography)\\s*\\]\\]?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QTextBlock block;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        if (!isCode(b) && marker.match(b.text()).hasMatch()) {
            block = b;
            break;
        }
    }
    if (!block.isValid())
        return false;
    const QTextCharFormat base = plainFormatOf(block);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    clearBlockText(cursor, block);
    const bool titled = headingPrecedes(block, true, title);
    if (!titled)
        writeBoldTitle(cursor, title, base);
    for (int k = 0; k < entries.size(); ++k) {
        if (!(k == 0 && titled))
            cursor.insertBlock(QTextBlockFormat(), base);
        cursor.setCharFormat(base);
        insertEmphasized(cursor, entries[k]);
    }
    cursor.endEditBlock();
    return true;
}

void insertEmphasized(QTextCursor &cursor, const QString &text)
{
    const QTextCharFormat base = cursor.charFormat();
    const int n = int(text.size());
    int pos = 0;
    while (pos < n) {
        QString delimiter;
        if (text.mid(pos, 2) == QLatin1String("**"))
            delimiter = QStringLiteral("**");
        else if (text[pos] == u'*')
            delimiter = QStringLiteral("*");
        if (delimiter.isEmpty()) {
            int next = int(text.indexOf(u'*', pos));
            if (next < 0)
                next = n;
            cursor.insertText(text.mid(pos, next - pos), base);
            pos = next;
            continue;
        }
        const int close = int(text.indexOf(delimiter, pos + delimiter.size()));
        if (close < 0) {
            cursor.insertText(text.mid(pos), base);
            return;
        }
        QTextCharFormat f = base;
        if (delimiter.size() == 2)
            f.setFontWeight(QFont::Bold);
        else
            f.setFontItalic(true);
        const int from = pos + int(delimiter.size());
        cursor.insertText(text.mid(from, close - from), f);
        pos = close + int(delimiter.size());
    }
}

int fillFrontPages(QTextDocument *document,
                   const QList<academic::FrontLine> &cover,
                   const QList<academic::FrontLine> &titlePage,
                   const QList<academic::FrontLine> &approvalPage)
{
    if (!document)
        return 0;
    int replaced = 0;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid();) {
        const int kind = isCode(block) ? 0 : academic::pretextualKind(block.text());
        const QList<academic::FrontLine> *lines = kind == 1   ? &cover
                                                  : kind == 2 ? &titlePage
                                                  : kind == 3 ? &approvalPage
                                                              : nullptr;
        if (!lines || lines->isEmpty()) {
            block = block.next();
            continue;
        }
        const int base = kind == 1 ? 1 : kind == 2 ? 11 : 21;
        clearBlockText(cursor, block);
        for (int i = 0; i < lines->size(); ++i) {
            const academic::FrontLine &line = lines->at(i);
            QTextBlockFormat bf;
            bf.setAlignment(line.justified ? Qt::AlignJustify : Qt::AlignHCenter);
            bf.setProperty(FrontPageLine, base + line.role);
            if (line.justified)
                bf.setProperty(FrontPageJustified, true);
            if (i == lines->size() - 1)
                bf.setProperty(FrontPageLast, true);
            if (i > 0)
                cursor.insertBlock(bf);
            else
                cursor.setBlockFormat(bf);
            QTextCharFormat cf;
            cf.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
            cf.setFontItalic(line.italic);
            if (line.upperCase)
                cf.setFontCapitalization(QFont::AllUppercase);
            cursor.insertText(line.text, cf);
        }
        ++replaced;
        block = cursor.block().next();
    }
    cursor.endEditBlock();
    return replaced;
}

} // namespace wysiwyg
