// The right-click menu of the code editor: host actions, spelling suggestions, edit actions,
// host submenus, selection and navigation entries and the AI requests.
#include "editors/code/codeeditor.h"

#include "app/config/spellservice.h"
#include "editors/code/sci.h"
#include "window/icons/icons.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace {

using Sci = QsciScintillaBase;

CodeEditor::SnippetCreator &snippetCreator()
{
    static CodeEditor::SnippetCreator creator;
    return creator;
}

} // namespace

void CodeEditor::setSnippetCreator(SnippetCreator creator)
{
    snippetCreator() = std::move(creator);
}

bool CodeEditor::hasSnippetCreator()
{
    return bool(snippetCreator());
}

void CodeEditor::contextMenuEvent(QContextMenuEvent *event)
{
    // An entry whose request nobody handles stays out of the menu.
    const auto heard = [this](auto signal) {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    };
    QMenu menu(this);
    const bool readOnly = send(SCI_GETREADONLY) != 0;
    const bool empty = send(SCI_GETSELECTIONEMPTY) != 0;
    // The scroll area hands its viewport's events here, in viewport coordinates.
    const QPoint at = event->pos();
    const long pointed = send(SCI_POSITIONFROMPOINTCLOSE, at.x(), at.y());

    if (m_contextMenuHook) {
        const int index = pointed < 0 ? -1 : (pointed == 0 ? 0 : utf16Index(pointed));
        m_contextMenuHook(&menu, index);
        if (!menu.isEmpty())
            menu.addSeparator();
    }

    SpellService &spell = SpellService::instance();
    if (spell.enabled && !readOnly && pointed >= 0
        && send(SCI_INDICATORVALUEAT, SpellIndicator, pointed) != 0) {
        const long start = send(SCI_INDICATORSTART, SpellIndicator, pointed);
        const long end = send(SCI_INDICATOREND, SpellIndicator, pointed);
        if (start < end) {
            const QString word = QString::fromUtf8(sci::textRange(this, start, end));
            const QStringList suggestions = spell.suggest(word, 8);
            QFont bold = menu.font();
            bold.setBold(true);
            for (const QString &suggestion : suggestions.mid(0, 5)) {
                QAction *action = menu.addAction(suggestion);
                action->setFont(bold);
                connect(action, &QAction::triggered, this, [this, start, end, suggestion] {
                    const QByteArray bytes = suggestion.toUtf8();
                    send(SCI_SETTARGETRANGE, start, end);
                    sci::sendText(this, SCI_REPLACETARGET, bytes.size(), bytes.constData());
                });
            }
            if (suggestions.isEmpty())
                menu.addAction(tr("(sem sugestões)"))->setEnabled(false);
            connect(menu.addAction(tr("Adicionar ao dicionário")),
                    &QAction::triggered,
                    this,
                    [this, word] {
                        SpellService::instance().addToPersonalDictionary(word);
                        checkVisibleSpelling();
                    });
            menu.addSeparator();
        }
    }

    const auto edit = [&](const QString &text,
                          QKeySequence::StandardKey key,
                          bool enabled,
                          unsigned int message) {
        QAction *action = menu.addAction(text);
        action->setShortcut(QKeySequence(key));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, message] { send(message); });
    };
    edit(tr("Desfazer"), QKeySequence::Undo, send(SCI_CANUNDO) != 0, SCI_UNDO);
    edit(tr("Refazer"), QKeySequence::Redo, send(SCI_CANREDO) != 0, SCI_REDO);
    menu.addSeparator();
    edit(tr("Recortar"), QKeySequence::Cut, !empty && !readOnly, SCI_CUT);
    edit(tr("Copiar"), QKeySequence::Copy, !empty, SCI_COPY);
    edit(tr("Colar"), QKeySequence::Paste, !readOnly, SCI_PASTE);
    menu.addSeparator();
    edit(tr("Selecionar tudo"), QKeySequence::SelectAll, true, SCI_SELECTALL);
    menu.addSeparator();

    if (!readOnly && m_hostMenus[0]) {
        menu.addMenu(m_hostMenus[0]);
        if (m_hostMenus[2])
            menu.addMenu(m_hostMenus[2]);
        if (m_hostMenus[1])
            menu.addMenu(m_hostMenus[1]);
        menu.addSeparator();
    }

    const QString selected = empty ? QString() : selectedText();
    const bool oneLine = selected.size() >= 2 && !selected.contains(u'\n');
    if (!empty && !m_filePath.isEmpty() && heard(&CodeEditor::extractSelectionRequested)) {
        QAction *save = menu.addAction(icons::icon(QStringLiteral("document--plus")),
                                       tr("Salvar seleção como novo arquivo…"));
        connect(save, &QAction::triggered, this, [this] {
            emit extractSelectionRequested(selectedText());
        });
    }
    if (!empty && hasSnippetCreator()) {
        QAction *create = menu.addAction(tr("Criar trecho a partir da seleção…"));
        connect(create, &QAction::triggered, this, [this, selected] {
            if (const SnippetCreator &creator = snippetCreator())
                creator(this, selected, languageName());
        });
    }
    if (!empty)
        menu.addSeparator();

    QAction *next = menu.addAction(tr("Selecionar próxima ocorrência"));
    next->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    next->setEnabled(oneLine);
    connect(next, &QAction::triggered, this, &CodeEditor::selectNextOccurrence);
    QAction *all = menu.addAction(tr("Selecionar todas as ocorrências"));
    all->setShortcut(QKeySequence(QStringLiteral("Alt+F3")));
    all->setEnabled(oneLine);
    connect(all, &QAction::triggered, this, &CodeEditor::selectAllOccurrences);
    menu.addSeparator();

    const long caret = sci::currentPos(this);
    const QString word = wordAt(caret);
    QAction *definition
        = menu.addAction(icons::tinted(QStringLiteral("arrow"), icons::tintColor(this, false)),
                         tr("Ir à definição"));
    definition->setShortcut(QKeySequence(Qt::Key_F12));
    definition->setEnabled(!word.isEmpty());
    definition->setVisible(heard(&CodeEditor::goToDefinitionRequested));
    connect(definition, &QAction::triggered, this, [this, word, caret] {
        emit goToDefinitionRequested(word, int(caret));
    });
    QAction *usages
        = menu.addAction(icons::icon(QStringLiteral("magnifier")), tr("Localizar usos"));
    usages->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F12));
    usages->setEnabled(!word.isEmpty());
    usages->setVisible(heard(&CodeEditor::findUsagesRequested));
    connect(usages, &QAction::triggered, this, [this, word] { emit findUsagesRequested(word); });
    QAction *rename
        = menu.addAction(icons::icon(QStringLiteral("edit-replace")), tr("Renomear ocorrências…"));
    rename->setEnabled(!word.isEmpty());
    rename->setVisible(heard(&CodeEditor::renameOccurrencesRequested));
    connect(
        rename, &QAction::triggered, this, [this, word] { emit renameOccurrencesRequested(word); });

    long match = -1;
    const bool braces = braceAtCaret(&match) >= 0 && match >= 0;
    QAction *jump
        = menu.addAction(icons::icon(QStringLiteral("brace-match")), tr("Ir ao par do parêntese"));
    jump->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+\\")));
    jump->setEnabled(braces);
    connect(jump, &QAction::triggered, this, &CodeEditor::goToMatchingBrace);
    QAction *toBrace = menu.addAction(icons::icon(QStringLiteral("brace-select")),
                                      tr("Selecionar até o par do parêntese"));
    toBrace->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Alt+\\")));
    toBrace->setEnabled(braces);
    connect(toBrace, &QAction::triggered, this, &CodeEditor::selectToMatchingBrace);

    if (!readOnly && heard(&CodeEditor::aiAssistRequested)) {
        menu.addSeparator();
        QAction *ask = menu.addAction(icons::icon(QStringLiteral("wand")), tr("Perguntar à IA…"));
        ask->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
        connect(ask, &QAction::triggered, this, [this] { emit aiAssistRequested(0); });
        QAction *aiEdit = menu.addAction(icons::icon(QStringLiteral("wand")), tr("Editar com IA…"));
        aiEdit->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
        connect(aiEdit, &QAction::triggered, this, [this] { emit aiAssistRequested(1); });
    }

    // Shortcuts are shown only: the editor's own shortcuts and the host's actions own the keys.
    for (QAction *action : menu.actions())
        action->setShortcutContext(Qt::WidgetShortcut);
    menu.exec(event->globalPos());
}
