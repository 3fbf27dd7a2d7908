#include "window/mainwindow.h"

#include "codeintel/commands/editorcommands.h"
#include "documents/textconvert/textconvert.h"
#include "editors/code/codeeditor.h"
#include "editors/markdown/notetab/markdownview.h"
#include "window/icons/icons.h"

#include <QMenu>

// ---- the "Converter" menu

QMenu *MainWindow::convertMenu()
{
    if (m_convertMenu)
        return m_convertMenu;
    m_convertMenu = new QMenu(tr("Converter"), this);
    m_convertMenu->setIcon(icons::icon(QStringLiteral("convert")));
    m_convertMenu->setObjectName(QStringLiteral("convertMenu"));
    m_convertMenu->setToolTipsVisible(true);
    setProperty("zuConvertMenu", QVariant::fromValue(m_convertMenu.data()));
    connect(m_convertMenu, &QMenu::aboutToShow, this, &MainWindow::fillConvertMenu);
    return m_convertMenu;
}

void MainWindow::fillConvertMenu()
{
    QMenu *menu = convertMenu();
    for (QMenu *sub : menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        delete sub;
    menu->clear();
    EditorCommands *commands = EditorCommands::of(this, *this);
    const EditorCommands::ConversionState state = commands->conversionState();
    m_convertState = state;

    QString header;
    if (state.blocked) {
        header = state.blockedMessage;
    } else {
        header = state.hasSelection ? tr("Seleção") : tr("Texto todo");
        if (state.sizeOk)
            header = QStringLiteral("%1: %2").arg(header, textconvert::formatName(state.detected));
    }
    QAction *title = menu->addAction(header);
    title->setObjectName(QStringLiteral("convertHeader"));
    title->setEnabled(false);

    const auto detected = textconvert::Format(state.detected);
    const bool json
        = detected == textconvert::Format::Json || detected == textconvert::Format::JsonLines;
    if (!state.blocked && state.sizeOk && detected != textconvert::Format::Text) {
        for (const int kind : textconvert::allKinds()) {
            if (textconvert::isNameStyle(kind) || !textconvert::isAvailable(kind))
                continue;
            const textconvert::Format reads = textconvert::inputFormat(kind);
            const bool fits = reads == detected
                              || (reads == textconvert::Format::Json
                                  && detected == textconvert::Format::JsonLines);
            if (fits && state.reasons.value(kind, 0) == 0)
                addConversionAction(menu, kind);
        }
        bool anyStyle = false;
        for (const int kind : textconvert::allKinds())
            anyStyle
                = anyStyle || (textconvert::isNameStyle(kind) && textconvert::isAvailable(kind));
        if (json && anyStyle) {
            QMenu *keys = menu->addMenu(textconvert::keysMenuTitle());
            keys->setObjectName(QStringLiteral("convertKeysMenu"));
            keys->setToolTipsVisible(true);
            for (const int kind : textconvert::allKinds()) {
                if (!textconvert::isNameStyle(kind) || !textconvert::isAvailable(kind))
                    continue;
                addConversionAction(keys, kind);
                keys->actions().constLast()->setText(textconvert::styleName(kind));
            }
        }
    }
    menu->addSeparator();

    // Only the conversions this build can run are listed.
    for (const textconvert::MenuGroup &group : textconvert::menuGroups()) {
        QMenu *sub = nullptr;
        bool pendingSeparator = false;
        for (int i = 0; i < group.kinds.size(); ++i) {
            const int kind = group.kinds.at(i);
            if (group.separatorsBefore.contains(i))
                pendingSeparator = true;
            if (!textconvert::isAvailable(kind))
                continue;
            if (!sub) {
                sub = menu->addMenu(group.title);
                sub->setToolTipsVisible(true);
            } else if (pendingSeparator) {
                sub->addSeparator();
            }
            pendingSeparator = false;
            addConversionAction(sub, kind);
        }
    }
}

void MainWindow::addConversionAction(QMenu *menu, int kind)
{
    QString text = textconvert::title(kind);
    text.replace(u'&', QLatin1String("&&"));
    QAction *action = menu->addAction(text);
    action->setObjectName(QStringLiteral("convert_%1").arg(kind));
    connect(action, &QAction::triggered, this, [this, kind] {
        EditorCommands::of(this, *this)->convert(kind);
    });
    if (m_convertState.blocked) {
        action->setEnabled(false);
        action->setToolTip(m_convertState.blockedMessage);
        return;
    }
    const int reason = m_convertState.reasons.value(kind, 0);
    action->setEnabled(reason == 0);
    if (reason != 0)
        action->setToolTip(textconvert::problemText(textconvert::Problem(reason)));
}

// ---- Markdown headings and emphasis

namespace {

struct Emphasis
{
    const char *text;
    const char *marker;
    const char *name;
};

const Emphasis kEmphasis[] = {
    {QT_TRANSLATE_NOOP("MainWindow", "&Negrito"), "**", "mdWrapBold"},
    {QT_TRANSLATE_NOOP("MainWindow", "&Itálico"), "*", "mdWrapItalic"},
    {QT_TRANSLATE_NOOP("MainWindow", "&Tachado"), "~~", "mdWrapStrike"},
    {QT_TRANSLATE_NOOP("MainWindow", "Código &inline"), "`", "mdWrapCode"},
};

bool isMarkdownKey(const QString &key)
{
    const QString lower = key.toLower();
    return lower == QLatin1String("md") || lower == QLatin1String("markdown");
}

} // namespace

QMenu *MainWindow::markdownMenu()
{
    if (m_markdownMenu)
        return m_markdownMenu;
    m_markdownMenu = new QMenu(tr("Mar&kdown"), this);
    m_markdownMenu->setObjectName(QStringLiteral("markdownMenu"));
    m_markdownMenu->setToolTipsVisible(true);
    for (int level = 1; level <= 6; ++level) {
        QAction *action = m_markdownMenu->addAction(tr("Título %1").arg(level));
        action->setObjectName(QStringLiteral("mdHeader%1").arg(level));
        connect(action, &QAction::triggered, this, [this, level] {
            EditorCommands::of(this, *this)->mdHeader(level);
        });
    }
    m_markdownMenu->addSeparator();
    for (const Emphasis &emphasis : kEmphasis) {
        QAction *action = m_markdownMenu->addAction(tr(emphasis.text));
        action->setObjectName(QLatin1String(emphasis.name));
        const QString marker = QLatin1String(emphasis.marker);
        action->setProperty("zuMarker", marker);
        connect(action, &QAction::triggered, this, [this, marker] {
            EditorCommands::of(this, *this)->mdWrap(marker);
        });
    }
    connect(m_markdownMenu, &QMenu::aboutToShow, this, &MainWindow::refreshMarkdownMenu);
    refreshMarkdownMenu();
    return m_markdownMenu;
}

// Headings work in a note (any editing mode) and in a Markdown code file; emphasis in the
// note's source editor and in a Markdown code file.
void MainWindow::refreshMarkdownMenu()
{
    if (!m_markdownMenu)
        return;
    bool headings = false;
    bool emphasis = false;
    if (MarkdownView *note = currentMarkdownView()) {
        headings = note->canSetHeadingLevel();
        emphasis = note->canWrapSelection();
    } else if (CodeEditor *editor = codeEditorOfPage(currentTabPage())) {
        headings = emphasis = !editor->isReadOnly() && isMarkdownKey(editor->languageKey());
    }
    for (QAction *action : m_markdownMenu->actions()) {
        if (action->isSeparator())
            continue;
        const bool isEmphasis = action->property("zuMarker").isValid();
        action->setEnabled(isEmphasis ? emphasis : headings);
    }
}
