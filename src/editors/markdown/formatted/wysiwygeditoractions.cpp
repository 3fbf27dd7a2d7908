// Format and insert actions of the formatted editor by key, the Markdown typed by hand that
// turns into formatting, the slash menu, and the link dialog.

#include "diagrams/paint/mermaidgallery.h"
#include "editors/code/dialogs/mermaidpickerdialog.h"
#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/insert/insertcatalog.h"
#include "editors/markdown/insert/slashmenu.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/services/mdinput.h"
#include "editors/markdown/services/pagebreak.h"
#include "maths/examples/mathexamples.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

namespace {

bool isCodeBlock(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

QTextCharFormat withoutItem(QTextCharFormat format)
{
    format.clearProperty(wysiwyg::RawSource);
    format.clearProperty(wysiwyg::SpanKind);
    format.clearProperty(wysiwyg::DisplayText);
    return format;
}

} // namespace

// ---- format actions

void WysiwygEditor::fillFormatActions(QMenu *menu)
{
    if (!menu)
        return;
    const QTextCursor cursor = textCursor();
    const bool code = isCodeBlock(cursor.block());
    QTextTable *table = cursor.currentTable();
    const bool header = table && table->cellAt(cursor).row() == 0;
    menu->setToolTipsVisible(true);
    const QHash<QString, QAction *> actions = insertcatalog::fillFormatMenu(
        menu, this, [this](const QString &key) { runFormatAction(key); });
    static const char *const inlineKeys[]
        = {"bold", "italic", "strike", "highlight", "code", "sup", "sub"};
    for (const char *key : inlineKeys) {
        QAction *action = actions.value(QString::fromLatin1(key));
        if (!action)
            continue;
        if (code) {
            action->setEnabled(false);
            action->setToolTip(tr("Dentro de um bloco de código a marcação é conteúdo: o arquivo "
                                  "guarda a linha como está."));
        } else if (header && qstrcmp(key, "bold") == 0) {
            action->setEnabled(false);
            action->setToolTip(tr("O cabeçalho da tabela já é negrito por natureza."));
        }
    }
    auto setName = [&](const char *key, const char *name) {
        if (QAction *action = actions.value(QString::fromLatin1(key)))
            action->setObjectName(QString::fromLatin1(name));
    };
    setName("highlight", "wysiwygHighlightAct");
    setName("sup", "wysiwygSuperscriptAct");
    setName("sub", "wysiwygSubscriptAct");
    const int kind = inlineKindAtCaret();
    const QTextCharFormat current = currentCharFormat();
    auto check = [&](const char *key, bool on) {
        if (QAction *action = actions.value(QString::fromLatin1(key)))
            action->setChecked(on);
    };
    check("highlight", kind == int(wysiwyg::RunKind::Highlight));
    check("sup", kind == int(wysiwyg::RunKind::Superscript));
    check("sub", kind == int(wysiwyg::RunKind::Subscript));
    check("bold", fontWeight() >= 700);
    check("italic", fontItalic());
    check("strike", current.fontStrikeOut());
    check("code", current.fontFixedPitch());
    const int level = currentHeadingLevel();
    for (int n = 0; n <= 6; ++n)
        check(QStringLiteral("heading.%1").arg(n).toLatin1().constData(), n == level);
    if (table && !calendartable::isCalendarTable(table)) {
        for (const char *key : {"bullet", "ordered", "task", "quote"}) {
            if (QAction *action = actions.value(QString::fromLatin1(key))) {
                action->setEnabled(false);
                action->setToolTip(tr("A célula de uma tabela não comporta lista, citação nem "
                                      "bloco de código."));
            }
        }
    }
}

void WysiwygEditor::runFormatAction(const QString &key)
{
    if (key == QLatin1String("bold"))
        toggleBold();
    else if (key == QLatin1String("italic"))
        toggleItalic();
    else if (key == QLatin1String("strike"))
        toggleStrikeOut();
    else if (key == QLatin1String("highlight"))
        toggleMark(QStringLiteral("=="));
    else if (key == QLatin1String("code"))
        toggleInlineCode();
    else if (key == QLatin1String("sup"))
        toggleMark(QStringLiteral("^"));
    else if (key == QLatin1String("sub"))
        toggleMark(QStringLiteral("~"));
    else if (key == QLatin1String("bullet"))
        toggleBulletList();
    else if (key == QLatin1String("ordered"))
        toggleNumberedList();
    else if (key == QLatin1String("task"))
        toggleTask();
    else if (key == QLatin1String("quote"))
        toggleQuote();
    else if (key == QLatin1String("heading.0"))
        setHeadingLevel(0);
    else if (key.startsWith(QLatin1String("heading.")))
        toggleHeadingLevel(key.mid(8).toInt());
}

// ---- insert actions

void WysiwygEditor::fillInsertActions(QMenu *menu)
{
    if (!menu)
        return;
    insertcatalog::fillInsertMenu(menu, this, m_templateFields, [this](const QString &key) {
        runInsertAction(key);
    }); // Images are not yet placed from here: the entry stays hidden rather than do nothing.
    const insertcatalog::Item image
        = insertcatalog::find(insertcatalog::all(false), QStringLiteral("image"));
    const QString text = image.menuLabel.isEmpty() ? image.label : image.menuLabel;
    for (QAction *action : menu->actions()) {
        if (!text.isEmpty() && action->text() == text)
            action->setVisible(false);
    }
}

QList<insertcatalog::Item> WysiwygEditor::slashItems() const
{
    QList<insertcatalog::Item> items = insertcatalog::all(m_templateFields);
    items.removeIf(
        [](const insertcatalog::Item &item) { return item.id == QLatin1String("image"); });
    return items;
}

bool WysiwygEditor::runInsertAction(const QString &key)
{
    if (isReadOnly())
        return false;
    auto block = [this](const QString &text) {
        insertMarkdownBlock(text.trimmed());
    };
    if (key == QLatin1String("wikilink")) {
        QString name = textCursor().selectedText();
        if (name.isEmpty())
            name = tr("nota");
        insertMarkdown(QStringLiteral("[[%1]]").arg(name));
    } else if (key.startsWith(QLatin1String("tplfield."))) {
        const insertcatalog::Item item = insertcatalog::find(insertcatalog::templateFields(), key);
        if (item.syntax.isEmpty())
            return false;
        insertMarkdown(item.syntax);
    } else if (key == QLatin1String("link")) {
        insertLink();
    } else if (key == QLatin1String("math.inline")) {
        insertMarkdown(mathtex::exampleSource(false));
    } else if (key == QLatin1String("footnote")) {
        const int n = mdext::nextFootnoteNumber(markdown());
        insertMarkdown(QStringLiteral("[^%1]").arg(n));
        const int caret = textCursor().position();
        QTextCursor end = textCursor();
        end.movePosition(QTextCursor::End);
        setTextCursor(end);
        insertMarkdownBlock(
            QStringLiteral("[^%1]: %2")
                .arg(n)
                .arg(QCoreApplication::translate("MarkdownEditor", "Nota de rodapé")));
        QTextCursor back = textCursor();
        back.setPosition(caret);
        setTextCursor(back);
    } else if (key == QLatin1String("table")) {
        insertTable(2, 3);
    } else if (key == QLatin1String("code")) {
        setCodeBlock();
    } else if (key == QLatin1String("hr")) {
        insertHorizontalRule();
    } else if (key == QLatin1String("pagebreak")) {
        insertMarkdownBlock(pagebreak::html());
    } else if (key.startsWith(QLatin1String("callout."))) {
        const int from = textCursor().position();
        insertMarkdownBlock(
            QStringLiteral("> [!%1]\n> %2").arg(key.mid(8), tr("Texto do destaque")));
        selectPlaceholder(from, tr("Texto do destaque"));
    } else if (key == QLatin1String("details")) {
        const int from = textCursor().position();
        insertMarkdownBlock(QStringLiteral("<details><summary>%1</summary>\n\n%2\n\n</details>")
                                .arg(tr("Resumo"), tr("Conteúdo")));
        selectPlaceholder(from, tr("Conteúdo"));
    } else if (key == QLatin1String("mermaid.all")) {
        auto *dialog = new MermaidPickerDialog(this);
        if (dialog->exec() == QDialog::Accepted)
            block(dialog->selectedBlock());
        delete dialog;
    } else if (key.startsWith(QLatin1String("mermaid."))) {
        bool ok = false;
        const int kind = key.mid(8).toInt(&ok);
        if (!ok)
            return false;
        bool known = false;
        for (const mermaidpaint::GalleryEntry &entry : mermaidpaint::templateGallery())
            known = known || entry.kind == kind;
        if (!known)
            return false;
        block(mermaid::exampleSource(kind));
    } else if (key == QLatin1String("math.block")) {
        block(mathtex::exampleSource(true));
    } else if (key == QLatin1String("smiles")) {
        block(smiles::exampleBlock());
    } else if (key == QLatin1String("calendar")) {
        block(calendartable::exampleBlock(0, QDate::currentDate()));
    } else if (key == QLatin1String("calendar.week")) {
        block(calendartable::exampleBlock(1, QDate::currentDate()));
    } else if (key == QLatin1String("calendar.timetable")) {
        block(calendartable::exampleBlock(2, QDate::currentDate()));
    } else if (key == QLatin1String("toc")) {
        insertMarkdownBlock(QStringLiteral("[TOC]"));
    } else if (key == QLatin1String("deflist")) {
        insertMarkdownBlock(QStringLiteral("%1\n: %2")
                                .arg(QCoreApplication::translate("MarkdownEditor", "Termo"),
                                     QCoreApplication::translate("MarkdownEditor", "Definição")));
    } else if (key.startsWith(QLatin1String("heading."))) {
        bool ok = false;
        const int level = key.mid(8).toInt(&ok);
        if (!ok || level < 1 || level > 6)
            return false;
        setHeadingLevel(level);
    } else if (key == QLatin1String("bullet")) {
        makeBulletList();
    } else if (key == QLatin1String("ordered")) {
        makeNumberedList();
    } else if (key == QLatin1String("quote")) {
        makeQuote();
    } else if (key == QLatin1String("task")) {
        setTaskItem();
    } else {
        return false;
    }
    return true;
}

void WysiwygEditor::insertMarkdownBlock(const QString &markdown)
{
    QTextCursor cursor = textCursor();
    if (!cursor.block().text().trimmed().isEmpty()) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        setTextCursor(cursor);
    }
    QString text = markdown;
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    cursor.joinPreviousEditBlock();
    insertMarkdown(text);
    expandGeneratedForEditing(document());
    cursor.endEditBlock();
    ensureCursorVisible();
}

void WysiwygEditor::selectPlaceholder(int position, const QString &text)
{
    if (text.isEmpty())
        return;
    QTextBlock block = document()->findBlock(position);
    for (int n = 0; n < 12 && block.isValid(); ++n, block = block.next()) {
        const int at = block.text().indexOf(text);
        if (at < 0)
            continue;
        QTextCursor cursor(document());
        cursor.setPosition(block.position() + at);
        cursor.setPosition(block.position() + at + int(text.size()), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        return;
    }
}

void WysiwygEditor::setTaskItem()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly() || cursor.blockFormat().marker() != QTextBlockFormat::MarkerType::NoMarker)
        return;
    cursor.beginEditBlock();
    if (!cursor.currentList()) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(1);
        cursor.createList(list);
    }
    QTextBlockFormat format = cursor.blockFormat();
    format.setMarker(QTextBlockFormat::MarkerType::Unchecked);
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
}

void WysiwygEditor::setCodeBlock()
{
    if (!isCodeBlock(textCursor().block()))
        toggleCodeBlock();
}

void WysiwygEditor::insertHorizontalRule()
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat rule;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, 1);
    cursor.insertBlock(rule, QTextCharFormat());
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// ---- links

void WysiwygEditor::insertLink()
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        selectLinkAt(cursor);
    const QString address = cursor.charFormat().anchorHref();
    QString proposed = cursor.selectedText();
    proposed.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));

    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("wysiwygLinkDialog"));
    dialog.setWindowTitle(address.isEmpty() ? tr("Inserir link") : tr("Editar link"));
    auto *form = new QFormLayout(&dialog);
    auto *textEdit = new QLineEdit(proposed, &dialog);
    textEdit->setObjectName(QStringLiteral("linkText"));
    auto *addressEdit = new QLineEdit(address, &dialog);
    addressEdit->setObjectName(QStringLiteral("linkAddress"));
    addressEdit->setPlaceholderText(QStringLiteral("https://"));
    form->addRow(tr("Texto:"), textEdit);
    form->addRow(tr("Endereço:"), addressEdit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (!address.isEmpty() || proposed.isEmpty())
        textEdit->setFocus();
    else
        addressEdit->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString text = textEdit->text();
    const QString href = addressEdit->text().trimmed();
    cursor.beginEditBlock();
    if (!href.isEmpty()) {
        QTextCharFormat format = withoutItem(cursor.charFormat());
        format.setAnchor(true);
        format.setAnchorHref(href);
        cursor.insertText(text.isEmpty() ? href : text, format);
        QTextCharFormat after = format;
        after.setAnchor(false);
        after.setAnchorHref(QString());
        after.setFontUnderline(false);
        restyleBlock(cursor.block());
        cursor.endEditBlock();
        setTextCursor(cursor);
        setCurrentCharFormat(after);
        return;
    }
    if (cursor.hasSelection()) {
        QTextCharFormat off;
        off.setAnchor(false);
        off.setAnchorHref(QString());
        off.setFontUnderline(false);
        cursor.mergeCharFormat(off);
    }
    restyleBlock(cursor.block());
    cursor.endEditBlock();
}

void WysiwygEditor::removeLink()
{
    if (isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && !selectLinkAt(cursor))
        return;
    QTextCharFormat off;
    off.setAnchor(false);
    off.setAnchorHref(QString());
    off.setFontUnderline(false);
    cursor.beginEditBlock();
    cursor.mergeCharFormat(off);
    restyleBlock(cursor.block());
    cursor.endEditBlock();
}

bool WysiwygEditor::selectLinkAt(QTextCursor &cursor) const
{
    const QString href = cursor.charFormat().anchorHref();
    if (href.isEmpty())
        return false;
    const int position = cursor.position();
    int start = -1;
    int end = -1;
    for (auto it = cursor.block().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const int fStart = fragment.position();
        const int fEnd = fStart + fragment.length();
        const bool same = format.isAnchor() && format.anchorHref() == href;
        if (same && start >= 0 && fStart == end) {
            end = fEnd;
        } else if (same && fStart <= position && position <= fEnd) {
            start = fStart;
            end = fEnd;
        } else if (start >= 0) {
            break;
        }
    }
    if (start < 0)
        return false;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return true;
}

// ---- input rules

bool WysiwygEditor::applyInputRule(QChar typed)
{
    QTextCursor caret = textCursor();
    if (!m_inputRules || caret.hasSelection() || isCodeBlock(caret.block()))
        return false;
    const QTextBlock block = caret.block();
    const QString left = block.text().left(caret.positionInBlock());
    const mdinput::Rule r = mdinput::matchRule(left, typed);
    if (r.kind == mdinput::None || r.kind > mdinput::ThematicBreak)
        return false;
    // A table cell holds no headings, lists, quotes or code blocks: the marks stay as typed,
    // or the file would lose them.
    const bool blockRule = r.kind >= mdinput::Heading && r.kind <= mdinput::CodeFence;
    if ((blockRule || r.kind == mdinput::ThematicBreak) && caret.currentTable())
        return false;
    QTextCursor cursor(document());
    cursor.setPosition(block.position() + r.start);
    cursor.setPosition(block.position() + r.start + r.length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    cursor.beginEditBlock();
    bool done = true;
    QTextCharFormat afterFormat;
    bool setAfter = false;
    switch (r.kind) {
    case mdinput::Bold:
    case mdinput::Italic:
    case mdinput::Strike:
    case mdinput::InlineCode: {
        QTextCharFormat format = withoutItem(currentCharFormat());
        if (r.kind == mdinput::Bold)
            format.setFontWeight(700);
        else if (r.kind == mdinput::Italic)
            format.setFontItalic(true);
        else if (r.kind == mdinput::Strike)
            format.setFontStrikeOut(true);
        else
            format.setFontFixedPitch(true);
        cursor.insertText(r.text, format);
        restyleBlock(cursor.block());
        afterFormat = format;
        if (r.kind == mdinput::Bold)
            afterFormat.setFontWeight(400);
        else if (r.kind == mdinput::Italic)
            afterFormat.setFontItalic(false);
        else if (r.kind == mdinput::Strike)
            afterFormat.setFontStrikeOut(false);
        else
            afterFormat = plainCharFormat(afterFormat);
        setAfter = true;
        break;
    }
    case mdinput::Heading:
        cursor.insertText(r.text);
        setTextCursor(cursor);
        setHeadingLevel(r.number);
        break;
    case mdinput::BulletItem:
        cursor.insertText(r.text);
        setTextCursor(cursor);
        makeBulletList();
        break;
    case mdinput::OrderedItem: {
        const QTextList *before = cursor.currentList();
        const bool wasNumbered = before && before->format().style() == QTextListFormat::ListDecimal;
        cursor.insertText(r.text);
        setTextCursor(cursor);
        makeNumberedList();
        QTextList *list = textCursor().currentList();
        if (list && r.number >= 2 && !wasNumbered) {
            QTextListFormat format = list->format();
            format.setProperty(wysiwyg::ListStart, r.number);
            list->setFormat(format);
        }
        break;
    }
    case mdinput::Quotation:
        cursor.insertText(r.text);
        setTextCursor(cursor);
        makeQuote();
        break;
    case mdinput::TaskItem: {
        if (!cursor.currentList()) {
            done = false;
            break;
        }
        cursor.insertText(r.text);
        QTextBlockFormat format = cursor.blockFormat();
        format.setMarker(r.number < 1 ? QTextBlockFormat::MarkerType::Unchecked
                                      : QTextBlockFormat::MarkerType::Checked);
        cursor.setBlockFormat(format);
        break;
    }
    case mdinput::CodeFence:
        cursor.removeSelectedText();
        setTextCursor(cursor);
        toggleCodeBlock();
        if (!r.extra.isEmpty()) {
            QTextBlockFormat format = textCursor().blockFormat();
            format.setProperty(QTextFormat::BlockCodeLanguage, r.extra);
            textCursor().setBlockFormat(format);
            restyleBlock(textCursor().block());
        }
        break;
    case mdinput::Link: {
        QTextCharFormat format = withoutItem(currentCharFormat());
        format.setAnchor(true);
        format.setAnchorHref(r.extra);
        cursor.insertText(r.text.isEmpty() ? r.extra : r.text, format);
        restyleBlock(cursor.block());
        afterFormat = format;
        afterFormat.setAnchor(false);
        afterFormat.setAnchorHref(QString());
        afterFormat.setFontUnderline(false);
        setAfter = true;
        break;
    }
    case mdinput::Image: {
        cursor.removeSelectedText();
        QString alt = r.text;
        int width = 0;
        const int bar = alt.lastIndexOf(QLatin1Char('|'));
        if (bar >= 0) {
            bool ok = false;
            const QString size = alt.mid(bar + 1);
            const int w = size.section(QLatin1Char('x'), 0, 0).toInt(&ok);
            if (ok && w > 0) {
                width = w;
                alt = alt.left(bar);
            }
        }
        QTextImageFormat image;
        image.setName(r.extra);
        if (!alt.isEmpty())
            image.setProperty(QTextFormat::ImageAltText, alt);
        if (width > 0)
            image.setWidth(width);
        cursor.insertImage(image);
        break;
    }
    case mdinput::ThematicBreak: {
        cursor.removeSelectedText();
        QTextBlockFormat format = cursor.blockFormat();
        format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, 1);
        cursor.setBlockFormat(format);
        break;
    }
    default:
        done = false;
        break;
    }
    cursor.endEditBlock();
    if (!done) {
        setTextCursor(caret);
        return false;
    }
    QTextCursor after = textCursor();
    if (after.document() != document() || after.position() < cursor.position()) {
        after = cursor;
        after.clearSelection();
    }
    after.clearSelection();
    setTextCursor(after);
    if (setAfter)
        setCurrentCharFormat(afterFormat);
    return true;
}

// ---- slash menu

void WysiwygEditor::updateSlashMenu(QChar typed, bool hadSelection)
{
    if (m_readingMode || isReadOnly() || m_blockBeingEdited >= 0 || completionPopupVisible()) {
        hideSlashMenu();
        return;
    }
    const QTextCursor cursor = textCursor();
    if (m_slashPosition < 0) {
        if (typed != QLatin1Char('/') || hadSelection)
            return;
        const int p = cursor.positionInBlock();
        const QString text = cursor.block().text();
        if (p <= 0 || text.at(p - 1) != QLatin1Char('/'))
            return;
        if (p >= 2 && text.at(p - 2) != QLatin1Char(' '))
            return;
        const QTextCharFormat format = currentCharFormat();
        if (isCodeBlock(cursor.block()) || format.fontFixedPitch()
            || format.hasProperty(wysiwyg::RawSource) || cursor.currentTable())
            return;
        showSlashMenu();
        return;
    }
    if (m_slashMenu && (m_slashMenu->isVisible() || m_slashMenu->isHiddenForNoMatch())) {
        const QTextBlock block = cursor.block();
        const int position = cursor.position();
        if (m_slashPosition < position && m_slashPosition >= block.position()
            && m_slashPosition < block.position() + block.length() - 1
            && block.text().at(m_slashPosition - block.position()) == QLatin1Char('/')) {
            const QString query = block.text().mid(m_slashPosition - block.position() + 1,
                                                   position - m_slashPosition - 1);
            if (query.contains(QLatin1Char(' ')) || query.contains(QLatin1Char('\t')))
                hideSlashMenu();
            else
                m_slashMenu->setFilter(query);
            return;
        }
    }
    hideSlashMenu();
}

void WysiwygEditor::showSlashMenu()
{
    if (!m_slashMenu) {
        m_slashMenu = new SlashMenu(this);
        connect(m_slashMenu, &SlashMenu::chosen, this, &WysiwygEditor::executeSlashCommand);
        connect(m_slashMenu, &SlashMenu::dismissed, this, &WysiwygEditor::hideSlashMenu);
    }
    const QTextCursor cursor = textCursor();
    m_slashPosition = cursor.position() - 1;
    const QString text = cursor.block().text();
    const int inBlock = m_slashPosition - cursor.block().position();
    QString rest = text;
    rest.remove(inBlock, 1);
    QRect anchor = cursorRect();
    anchor.moveTopLeft(QTextEdit::viewport()->mapToGlobal(anchor.topLeft()));
    m_slashMenu->popup(slashItems(), inBlock > 0 ? 1 : 0, !rest.trimmed().isEmpty(), anchor);
    if (!m_slashMenu->isVisible())
        m_slashPosition = -1;
}

void WysiwygEditor::hideSlashMenu()
{
    m_slashPosition = -1;
    if (m_slashMenu)
        m_slashMenu->close();
}

void WysiwygEditor::executeSlashCommand(const QString &key)
{
    if (m_slashPosition < 0)
        return;
    const int caret = textCursor().position();
    const int slash = m_slashPosition;
    hideSlashMenu();
    if (caret < slash)
        return;
    const insertcatalog::Item item = insertcatalog::find(insertcatalog::all(true), key);
    QTextCursor cursor = textCursor();
    cursor.setPosition(slash);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    if (item.opensDialog) {
        cursor.removeSelectedText();
        setTextCursor(cursor);
        runInsertAction(key);
        return;
    }
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    setTextCursor(cursor);
    runInsertAction(key);
    cursor.endEditBlock();
    ensureCursorVisible();
}
