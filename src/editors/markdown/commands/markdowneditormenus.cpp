// The context menu of the Markdown source editor, its Format, Insert and Text menus and the
// line commands behind the Text menu and the window's Edit menu.

#include "app/config/spellservice.h"
#include "app/text/textxform.h"
#include "editors/code/dialogs/numberlinesdialog.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/insert/insertcatalog.h"
#include "window/icons/icons.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QInputDialog>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QTextBlock>
#include <QVariant>

namespace {

QString plainSelection(const QTextCursor &cursor)
{
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace

void MarkdownEditor::fillFormatActions(QMenu *menu)
{
    const QHash<QString, QAction *> actions = insertcatalog::fillFormatMenu(
        menu, this, [this](const QString &key) { applyFormat(key); });
    static const QList<QPair<const char *, const char *>> markers = {
        {"bold", "**"},
        {"italic", "*"},
        {"strike", "~~"},
        {"highlight", "=="},
        {"code", "`"},
        {"sup", "^"},
        {"sub", "~"},
    };
    for (const auto &marker : markers) {
        if (QAction *action = actions.value(QString::fromLatin1(marker.first)))
            action->setChecked(isInsideMarker(QString::fromLatin1(marker.second)));
    }
    const int level = currentHeadingLevel();
    for (int n = 0; n <= 6; ++n) {
        if (QAction *action = actions.value(QStringLiteral("heading.%1").arg(n)))
            action->setChecked(n == level);
    }
}

void MarkdownEditor::fillInsertActions(QMenu *menu)
{
    insertcatalog::fillInsertMenu(
        menu, this, m_templateMode, [this](const QString &key) { insertElement(key); });
}

void MarkdownEditor::fillTextActions(QMenu *menu)
{
    if (!menu)
        return;
    auto add = [this](QMenu *target, const QString &text, std::function<void()> run) {
        QAction *action = target->addAction(text);
        connect(action, &QAction::triggered, this, [run] { run(); });
        return action;
    };
    auto lines = [this](QString (*fn)(const QString &)) {
        return [this, fn] {
            transformLines(fn);
        };
    };
    QMenu *caseMenu = menu->addMenu(tr("Caixa"));
    add(caseMenu, tr("MAIÚSCULAS"), lines(textxform::toUpper));
    add(caseMenu, tr("minúsculas"), lines(textxform::toLower));
    add(caseMenu, tr("Inverter caixa"), lines(textxform::swapCase));
    menu->addSeparator();
    add(menu, tr("Mover linha para cima"), [this] { moveLinesUp(); });
    add(menu, tr("Mover linha para baixo"), [this] { moveLinesDown(); });
    add(menu, tr("Duplicar linha"), [this] { duplicateLines(); });
    add(menu, tr("Deletar linha"), [this] { deleteLines(); });
    menu->addSeparator();
    add(menu, tr("Ordenar linhas (A→Z)"), [this] {
        transformLines([](const QString &t) { return textxform::sortLines(t, true); });
    });
    add(menu, tr("Ordenar linhas (Z→A)"), [this] {
        transformLines([](const QString &t) { return textxform::sortLines(t, false); });
    });
    add(menu, tr("Inverter ordem das linhas"), lines(textxform::reverseLines));
    add(menu, tr("Juntar linhas"), lines(textxform::joinLines));
    menu->addSeparator();
    add(menu, tr("Remover linhas duplicadas"), lines(textxform::removeDuplicateLines));
    add(menu, tr("Remover linhas vazias"), lines(textxform::removeBlankLines));
    add(menu, tr("Remover espaços no fim das linhas"), lines(textxform::trimTrailingBlanks));
    menu->addSeparator();
    add(menu, tr("Numerar linhas…"), [this] {
        NumberLinesOptions options;
        if (!NumberLinesDialog::ask(this, &options))
            return;
        transformLines([options](const QString &t) { return textxform::numberLines(t, options); });
    });
}

void MarkdownEditor::transformLines(const std::function<QString(const QString &)> &fn)
{
    if (QPlainTextEdit::isReadOnly() || !fn)
        return;
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        const int end = cursor.selectionEnd();
        cursor.setPosition(cursor.selectionStart());
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else {
        cursor.select(QTextCursor::Document);
    }
    const QString text = plainSelection(cursor);
    const QString result = fn(text);
    if (result == text)
        return;
    const int start = cursor.selectionStart();
    cursor.insertText(result);
    cursor.setPosition(start);
    cursor.setPosition(start + int(result.size()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    setFocus();
}

bool MarkdownEditor::transformSelectionOrWord(const std::function<QString(const QString &)> &fn)
{
    if (QPlainTextEdit::isReadOnly() || !fn)
        return false;
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) {
        const QString line = cursor.block().text();
        int length = 0;
        const int start = textxform::wordAt(line, cursor.positionInBlock(), &length);
        if (start < 0 || length <= 0)
            return false;
        cursor.setPosition(cursor.block().position() + start);
        cursor.setPosition(cursor.block().position() + start + length, QTextCursor::KeepAnchor);
    }
    const QString text = plainSelection(cursor);
    const QString result = fn(text);
    const int start = cursor.selectionStart();
    if (result != text)
        cursor.insertText(result);
    cursor.setPosition(start);
    cursor.setPosition(start + int(result.size()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    setFocus();
    return true;
}

void MarkdownEditor::deleteLines()
{
    if (QPlainTextEdit::isReadOnly())
        return;
    QTextDocument *doc = document();
    const QTextCursor current = textCursor();
    const QTextBlock first = doc->findBlock(current.selectionStart());
    const QTextBlock last = doc->findBlock(current.selectionEnd());
    QTextCursor cursor(doc);
    const bool lastIsEnd = !last.next().isValid();
    if (lastIsEnd && first.previous().isValid()) {
        cursor.setPosition(first.position() - 1);
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(first.position());
        cursor.setPosition(lastIsEnd ? last.position() + last.length() - 1
                                     : last.position() + last.length(),
                           QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

void MarkdownEditor::duplicateLines()
{
    if (QPlainTextEdit::isReadOnly())
        return;
    QTextDocument *doc = document();
    const QTextCursor current = textCursor();
    const QTextBlock first = doc->findBlock(current.selectionStart());
    const QTextBlock last = doc->findBlock(current.selectionEnd());
    QTextCursor cursor(doc);
    cursor.setPosition(first.position());
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    const QString text = plainSelection(cursor);
    cursor.setPosition(last.position() + last.length() - 1);
    cursor.insertText(QLatin1Char('\n') + text);
}

void MarkdownEditor::moveLines(int direction)
{
    if (QPlainTextEdit::isReadOnly() || (direction != -1 && direction != 1))
        return;
    QTextDocument *doc = document();
    const QTextCursor current = textCursor();
    const int start = current.selectionStart();
    const int end = current.selectionEnd();
    const QTextBlock first = doc->findBlock(start);
    const QTextBlock last = doc->findBlock(end);
    const QTextBlock neighbour = direction < 0 ? first.previous() : last.next();
    if (!neighbour.isValid())
        return;
    const QString t = neighbour.text();
    const int length = int(t.size()) + 1;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    if (neighbour.next().isValid()) {
        cursor.setPosition(neighbour.position());
        cursor.setPosition(neighbour.position() + neighbour.length(), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(neighbour.position() - 1);
        cursor.setPosition(neighbour.position() + neighbour.length() - 1, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    if (direction < 0) {
        // The moved lines now start where the neighbour did.
        const QTextBlock moved = doc->findBlock(start - length);
        QTextBlock lastMoved = moved;
        for (int i = 0; i < last.blockNumber() - first.blockNumber(); ++i)
            lastMoved = lastMoved.next();
        cursor.setPosition(lastMoved.position() + lastMoved.length() - 1);
        cursor.insertText(QLatin1Char('\n') + t);
    } else {
        const QTextBlock moved = doc->findBlock(start);
        cursor.setPosition(moved.position());
        cursor.insertText(t + QLatin1Char('\n'));
    }
    cursor.endEditBlock();
    const int limit = doc->characterCount() - 1;
    const int shift = direction < 0 ? -length : length;
    QTextCursor sel(doc);
    sel.setPosition(qBound(0, start + shift, limit));
    sel.setPosition(qBound(0, end + shift, limit), QTextCursor::KeepAnchor);
    setTextCursor(sel);
}

void MarkdownEditor::askExtractSelection()
{
    bool ok = false;
    const QString name = QInputDialog::getText(
        this, tr("Extrair para nova nota"), tr("Nome da nota:"), QLineEdit::Normal, QString(), &ok);
    if (!ok || name.trimmed().isEmpty())
        return;
    if (extractSelectionToNote(name).isEmpty())
        emit gestureRefused(tr("Não foi possível criar a nota \"%1\".").arg(name.trimmed()));
}

void MarkdownEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QPointer<QMenu> menu = createStandardContextMenu(event->pos());
    const bool editable = !QPlainTextEdit::isReadOnly();
    const bool selection = textCursor().hasSelection();

    // Each group goes above the ones before it.
    auto prepend = [&menu](const QList<QAction *> &group) {
        QAction *before = menu->actions().value(0);
        for (QAction *action : group)
            menu->insertAction(before, action);
        if (before)
            menu->insertSeparator(before);
    };

    if (editable) {
        auto *format = new QMenu(tr("Formatar"), menu);
        fillFormatActions(format);
        auto *insert = new QMenu(tr("Inserir"), menu);
        fillInsertActions(insert);
        auto *textMenu = new QMenu(tr("Texto"), menu);
        textMenu->setObjectName(QStringLiteral("mdTextOpsMenu"));
        fillTextActions(textMenu);
        QList<QAction *> group{format->menuAction(), insert->menuAction(), textMenu->menuAction()};
        if (QWidget *top = window()) {
            if (auto *convert = top->property("zuConvertMenu").value<QMenu *>())
                group.append(convert->menuAction());
        }
        prepend(group);

        const QTextBlock clicked = cursorForPosition(event->pos()).block();
        const CalcResult calc = calculationFor(clicked);
        if (calc.status == unitcalc::Result) {
            auto *action = new QAction(
                tr("Inserir o resultado da conta") + QStringLiteral("\tCtrl+Space"), menu);
            const int blockNumber = clicked.blockNumber();
            connect(action, &QAction::triggered, this, [this, blockNumber] {
                insertCalculation(document()->findBlockByNumber(blockNumber));
            });
            prepend({action});
        }
    }

    if (!outlineHeadings().isEmpty()) {
        auto *folds = new QMenu(tr("Cabeçalhos"), menu);
        folds->setObjectName(QStringLiteral("mdFoldMenu"));
        connect(folds->addAction(tr("Recolher/expandir seção") + QStringLiteral("\tCtrl+Shift+[")),
                &QAction::triggered,
                this,
                [this] { toggleFoldAtCaret(); });
        connect(folds->addAction(tr("Recolher todos")), &QAction::triggered, this, [this] {
            foldAll();
        });
        connect(folds->addAction(tr("Expandir todos")), &QAction::triggered, this, [this] {
            unfoldAll();
        });
        prepend({folds->menuAction()});
    }

    if (editable && selection && !m_filePath.isEmpty()) {
        auto *extract = new QAction(tr("Extrair para nova nota…"), menu);
        connect(extract, &QAction::triggered, this, [this] { askExtractSelection(); });
        prepend({extract});
    }

    SpellService &spell = SpellService::instance();
    if (editable && spell.enabled) {
        QTextCursor word = cursorForPosition(event->pos());
        word.select(QTextCursor::WordUnderCursor);
        const QString text = word.selectedText();
        if (text.size() > 2 && !spell.isCorrect(text)) {
            QList<QAction *> group;
            const QStringList suggestions = spell.suggest(text, 5);
            QFont bold = menu->font();
            bold.setBold(true);
            const int start = word.selectionStart();
            const int end = word.selectionEnd();
            for (const QString &suggestion : suggestions) {
                auto *action = new QAction(suggestion, menu);
                action->setFont(bold);
                connect(action, &QAction::triggered, this, [this, start, end, suggestion] {
                    QTextCursor c(document());
                    const int limit = document()->characterCount() - 1;
                    c.setPosition(qMin(start, limit));
                    c.setPosition(qMin(end, limit), QTextCursor::KeepAnchor);
                    c.insertText(suggestion);
                });
                group.append(action);
            }
            if (suggestions.isEmpty()) {
                auto *none = new QAction(tr("(sem sugestões)"), menu);
                none->setEnabled(false);
                group.append(none);
            }
            auto *add = new QAction(tr("Adicionar ao dicionário"), menu);
            connect(add, &QAction::triggered, this, [this, text] {
                SpellService::instance().addToPersonalDictionary(text);
                rehighlightDocument();
            });
            group.append(add);
            prepend(group);
        }
    }

    if (editable
        && isSignalConnected(QMetaMethod::fromSignal(&MarkdownEditor::aiAssistRequested))) {
        menu->addSeparator();
        QAction *ask = menu->addAction(icons::icon(QStringLiteral("wand")), tr("Perguntar à IA…"));
        ask->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        connect(ask, &QAction::triggered, this, [this] { emit aiAssistRequested(0); });
        QAction *aiEdit
            = menu->addAction(icons::icon(QStringLiteral("wand")), tr("Editar com IA…"));
        connect(aiEdit, &QAction::triggered, this, [this] { emit aiAssistRequested(1); });
    }

    menu->exec(event->globalPos());
    delete menu.data();
}
