#include "window/status/statusbarcontroller.h"

#include "app/config/appconfig.h"
#include "app/runtime/askaction.h"
#include "app/store/store.h"
#include "app/text/textcodec.h"
#include "editors/code/codeeditor.h"
#include "editors/code/codelang.h"
#include "editors/code/iaiedittarget.h"
#include "editors/code/sci.h"
#include "editors/code/textsurface.h"
#include "window/icons/icons.h"
#include "window/menus/iwindowcommands.h"
#include "window/seams/statussegments.h"
#include "window/status/textstats.h"
#include "window/tabs/editortab.h"
#include "window/viewapi/izoomable.h"
#include "window/viewapi/zoomstate.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

constexpr int kWordsPerMinute = 200;
constexpr int kFlushMs = 10000;
constexpr int kMessageMs = 4000;
constexpr qint64 kMaxSummaryCells = 200000;

const QStringList &commonLanguages()
{
    static const QStringList names = {
        QStringLiteral("Python"),
        QStringLiteral("JavaScript"),
        QStringLiteral("TypeScript"),
        QStringLiteral("C++"),
        QStringLiteral("C#"),
        QStringLiteral("Java"),
        QStringLiteral("PHP"),
        QStringLiteral("HTML"),
        QStringLiteral("CSS"),
        QStringLiteral("XML"),
        QStringLiteral("JSON"),
        QStringLiteral("YAML"),
        QStringLiteral("Markdown"),
        QStringLiteral("SQL"),
        QStringLiteral("Bash"),
        QStringLiteral("PowerShell"),
        QStringLiteral("Diff"),
        QStringLiteral("Log"),
    };
    return names;
}

// Every display name of the editor's language catalogue, sorted.
QStringList languageNames()
{
    QSet<QString> names;
    for (const QString &name : codelang::extensionTable())
        names.insert(name);
    for (const QString &name : codelang::fileNameTable())
        names.insert(name);
    names.remove(QString());
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

struct EncodingRow
{
    int value;
    const char *label; // null: the ANSI code page
    int group;
};

const EncodingRow kEncodings[] = {
    {QStringConverter::Utf8, "UTF-8", 1},
    {QStringConverter::System, nullptr, 1},
    {QStringConverter::Latin1, "ISO-8859-1 (Latin1)", 1},
    {QStringConverter::Utf16LE, "UTF-16 LE", 2},
    {QStringConverter::Utf16BE, "UTF-16 BE", 2},
    {QStringConverter::Utf16, "UTF-16 (BOM)", 2},
    {QStringConverter::Utf32LE, "UTF-32 LE", 2},
    {QStringConverter::Utf32BE, "UTF-32 BE", 2},
};

bool bomCapable(int encoding)
{
    return encoding == QStringConverter::Utf8 || encoding == QStringConverter::Utf16
           || encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE;
}

QString caretText(int line, int lines, int column)
{
    return QStringLiteral("Ln %1/%2   Col %3").arg(line).arg(lines).arg(column);
}

} // namespace

StatusBarController::StatusBarController(QWidget *window, IWindowCommands *commands)
    : QObject(window)
    , m_window(window)
    , m_commands(commands)
{
    confirm = [this](const QString &title, const QString &text, const QString &verb) {
        return askaction::ask(
                   m_window, title, text, verb, askaction::Destructive, QMessageBox::Warning)
               == QMessageBox::Yes;
    };
    askInteger = [this](const QString &title,
                        const QString &label,
                        int value,
                        int minimum,
                        int maximum,
                        int step,
                        int *result) {
        bool ok = false;
        *result = QInputDialog::getInt(m_window, title, label, value, minimum, maximum, step, &ok);
        return ok;
    };
    askText = [this](const QString &title, const QString &label, QString *result) {
        bool ok = false;
        *result = QInputDialog::getText(m_window, title, label, QLineEdit::Normal, QString(), &ok);
        return ok;
    };
}

StatusBarController::~StatusBarController()
{
    flushWritingStats();
}

QWidget *StatusBarController::currentCodeEditor()
{
    QWidget *page = m_commands->currentTabPage();
    if (QWidget *editor = EditorTab::codeEditorOf(page))
        return editor;
    return qobject_cast<CodeEditor *>(page);
}

// ---- build

void StatusBarController::build(QStatusBar *bar)
{
    m_bar = bar;
    const QSize iconSize(14, 14);

    tableInfoLabel = new QLabel(m_window);
    bar->addPermanentWidget(tableInfoLabel);

    lineButton = new QToolButton(m_window);
    lineButton->setObjectName(QStringLiteral("statusLineButton"));
    lineButton->setAutoRaise(true);
    lineButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lineButton->setToolTip(tr("Linha atual — clique para ir para a linha (Ctrl+G)"));
    lineButton->hide();
    connect(lineButton, &QToolButton::clicked, this, &StatusBarController::goToLine);
    bar->addPermanentWidget(lineButton);

    selectionLabel = new QLabel(m_window);
    selectionLabel->setObjectName(QStringLiteral("statusSelection"));
    selectionLabel->hide();
    bar->addPermanentWidget(selectionLabel);
    occurrencesLabel = new QLabel(m_window);
    occurrencesLabel->hide();
    bar->addPermanentWidget(occurrencesLabel);

    wordCountLabel = new QLabel(m_window);
    wordCountLabel->setObjectName(QStringLiteral("statusWordCount"));
    wordCountLabel->setToolTip(tr("Palavras e tempo estimado de leitura"));
    wordCountLabel->hide();
    bar->addPermanentWidget(wordCountLabel);
    buildImageSegments(bar);
    m_wordCountTimer = new QTimer(this);
    m_wordCountTimer->setSingleShot(true);
    m_wordCountTimer->setInterval(200);
    connect(m_wordCountTimer, &QTimer::timeout, this, &StatusBarController::updateWordCount);
    connect(&AppConfig::instance(), &AppConfig::changed, m_wordCountTimer, [this] {
        m_wordCountTimer->start();
    });

    auto documentButton = [&](const QString &icon, const QString &tip) {
        auto *button = new QToolButton(m_window);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(icons::icon(icon));
        button->setIconSize(iconSize);
        button->setToolTip(tip);
        return button;
    };
    viewTypeButton
        = documentButton(QStringLiteral("document-code.png"), tr("Tipo da visão / linguagem"));
    viewTypeButton->setObjectName(QStringLiteral("viewTypeButton"));
    viewTypeButton->setMenu(createLanguageMenu());
    encodingButton
        = documentButton(QStringLiteral("globe.png"), tr("Codificação (charset) do arquivo"));
    encodingButton->setMenu(createEncodingMenu());
    indentButton
        = documentButton(QStringLiteral("indent-style"),
                         tr("Recuo do arquivo (espaços ou tabulação) — clique para trocar"));
    indentButton->setObjectName(QStringLiteral("statusIndentButton"));
    indentButton->setMenu(createIndentMenu());
    indentButton->hide();
    lineEndingButton = documentButton(QStringLiteral("line-ending"),
                                      tr("Fim de linha (EOL) do arquivo — clique para converter"));
    lineEndingButton->setMenu(createLineEndingMenu());

    zoomOutButton = new QToolButton(m_window);
    zoomOutButton->setObjectName(QStringLiteral("statusZoomOut"));
    zoomOutButton->setAutoRaise(true);
    zoomOutButton->setIcon(icons::icon(QStringLiteral("magnifier-zoom-out.png")));
    zoomOutButton->setIconSize(iconSize);
    zoomOutButton->setToolTip(tr("Reduzir (Ctrl+-)"));
    connect(zoomOutButton, &QToolButton::clicked, this, [this] {
        if (m_zoomOutAction)
            m_zoomOutAction->trigger();
        else
            m_commands->zoomOutCurrent();
    });
    zoomButton = new QToolButton(m_window);
    zoomButton->setObjectName(QStringLiteral("statusZoomButton"));
    zoomButton->setAutoRaise(true);
    zoomButton->setPopupMode(QToolButton::InstantPopup);
    zoomButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    zoomButton->setToolTip(tr("Nível de zoom"));
    zoomMenu = new QMenu(zoomButton);
    zoomMenu->setObjectName(QStringLiteral("statusZoomMenu"));
    connect(zoomMenu, &QMenu::aboutToShow, this, &StatusBarController::fillZoomMenu);
    zoomButton->setMenu(zoomMenu);
    zoomInButton = new QToolButton(m_window);
    zoomInButton->setObjectName(QStringLiteral("statusZoomIn"));
    zoomInButton->setAutoRaise(true);
    zoomInButton->setIcon(icons::icon(QStringLiteral("magnifier-zoom-in.png")));
    zoomInButton->setIconSize(iconSize);
    zoomInButton->setToolTip(tr("Ampliar (Ctrl++)"));
    connect(zoomInButton, &QToolButton::clicked, this, [this] {
        if (m_zoomInAction)
            m_zoomInAction->trigger();
        else
            m_commands->zoomInCurrent();
    });

    for (QWidget *widget : {static_cast<QWidget *>(viewTypeButton),
                            static_cast<QWidget *>(encodingButton),
                            static_cast<QWidget *>(indentButton),
                            static_cast<QWidget *>(lineEndingButton),
                            static_cast<QWidget *>(zoomOutButton),
                            static_cast<QWidget *>(zoomButton),
                            static_cast<QWidget *>(zoomInButton)}) {
        bar->addPermanentWidget(widget);
    }

    buildMemorySegments(bar);

    appIndicatorArea = new QWidget(m_window);
    appIndicatorArea->setObjectName(QStringLiteral("statusAppIndicators"));
    auto *layout = new QHBoxLayout(appIndicatorArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    appIndicatorArea->hide();
    bar->addPermanentWidget(appIndicatorArea);
    buildLocalAiButton();
    // The segments the subsystems registered, the activity bell among them.
    for (const statussegments::Segment &segment : statussegments::segments()) {
        if (QWidget *widget = segment.create ? segment.create(m_window, *m_commands) : nullptr)
            addAppIndicator(widget);
    }
}

// ---- following the current tab

void StatusBarController::disconnectEditor()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_editorConnections))
        disconnect(connection);
    m_editorConnections.clear();
}

void StatusBarController::refresh()
{
    if (!m_bar)
        return;
    disconnectEditor();
    occurrencesLabel->clear();
    occurrencesLabel->hide();
    auto restartWords = [this] {
        m_wordCountTimer->start();
    };
    if (auto *editor = qobject_cast<CodeEditor *>(currentCodeEditor())) {
        m_editorConnections << connect(
            editor, &CodeEditor::indentationChanged, this, &StatusBarController::updateIndentButton)
                            << connect(editor,
                                       &CodeEditor::cursorPositionChanged,
                                       this,
                                       &StatusBarController::updateCaret)
                            << connect(editor,
                                       &CodeEditor::selectionChanged,
                                       this,
                                       &StatusBarController::updateCaret)
                            << connect(editor, &CodeEditor::textChanged, this, restartWords)
                            << connect(editor,
                                       &CodeEditor::occurrenceCountChanged,
                                       this,
                                       &StatusBarController::updateOccurrences)
                            << connect(editor,
                                       &CodeEditor::snippetFieldChanged,
                                       this,
                                       &StatusBarController::showSnippetField);
    } else if (auto *source = dynamic_cast<QPlainTextEdit *>(m_commands->currentTextSurface())) {
        // A note's source editor: the caret, the selection and the text.
        m_editorConnections << connect(source,
                                       &QPlainTextEdit::cursorPositionChanged,
                                       this,
                                       [this, restartWords] {
                                           updateCaret();
                                           restartWords();
                                       })
                            << connect(source,
                                       &QPlainTextEdit::selectionChanged,
                                       this,
                                       &StatusBarController::updateCaret)
                            << connect(source, &QPlainTextEdit::textChanged, this, restartWords);
    }
    updateDocumentButtons();
    updateCaret();
    updateWordCount();
}

void StatusBarController::updateCaret()
{
    if (!tableInfoLabel)
        return;
    TextSurface *surface = m_commands->currentTextSurface();
    if (!surface) {
        lineButton->hide();
        selectionLabel->hide();
        updateTableInfo();
        return;
    }
    tableInfoLabel->clear();
    tableInfoLabel->hide();
    lineButton->show();
    int line = 0;
    int column = 0;
    surface->caretPosition(&line, &column);
    const int lines = surface->lineCount();
    const int shownLines = lines < 2 ? 1 : lines;
    lineButton->setText(caretText(line + 1, shownLines, column + 1));

    const QString nines(QString::number(shownLines).size(), QLatin1Char('9'));
    const QString sample
        = QStringLiteral("Ln %1/%2   Col %3").arg(nines, nines, QStringLiteral("999"));
    const QFontMetrics metrics(lineButton->font());
    const QString fontKey = lineButton->font().key();
    if (m_lineButtonPadding < 0 || fontKey != m_lineButtonFontKey) {
        m_lineButtonPadding
            = lineButton->sizeHint().width() - metrics.horizontalAdvance(lineButton->text());
        m_lineButtonFontKey = fontKey;
    }
    lineButton->setMinimumWidth(m_lineButtonPadding + metrics.horizontalAdvance(sample));

    QString selection;
    if (surface->hasSelection()) {
        int chars = 0;
        int selectedLines = 1;
        surface->selectionStats(&chars, &selectedLines);
        selection = selectedLines < 2 ? tr("   (%1 Sel)").arg(chars)
                                      : tr("   (%1 Sel, %2 Ln)").arg(chars).arg(selectedLines);
    }
    selectionLabel->setText(selection);
    selectionLabel->setVisible(!selection.isEmpty());
}

void StatusBarController::updateOccurrences(int count, bool capped)
{
    if (!occurrencesLabel)
        return;
    if (count < 2) {
        occurrencesLabel->clear();
        occurrencesLabel->hide();
        return;
    }
    occurrencesLabel->setText(capped ? tr("%1+ ocorrências").arg(QLocale().toString(count))
                                     : tr("%n ocorrência(s)", nullptr, count));
    occurrencesLabel->show();
}

void StatusBarController::showSnippetField(int step, int steps)
{
    if (!m_bar)
        return;
    const QString text = tr("Trecho: campo %1 de %2 — Tab: próximo · Shift+Tab: anterior · Esc: "
                            "sair")
                             .arg(step)
                             .arg(steps);
    if (steps >= 1) {
        m_bar->showMessage(text, 0);
        return;
    }
    const QString prefix = text.section(QLatin1Char(':'), 0, 0);
    if (m_bar->currentMessage().startsWith(prefix))
        m_bar->clearMessage();
}

void StatusBarController::goToLine()
{
    TextSurface *surface = m_commands->currentTextSurface();
    if (!surface)
        return;
    const int lines = surface->lineCount();
    int line = 0;
    int column = 0;
    surface->caretPosition(&line, &column);
    int chosen = 0;
    if (askInteger(tr("Ir para linha"),
                   tr("Número da linha (1–%1):").arg(lines),
                   line + 1,
                   1,
                   qMax(1, lines),
                   1,
                   &chosen)) {
        surface->goToLine(chosen - 1);
    }
}

// ---- zoom

void StatusBarController::refreshZoomBindings()
{
    disconnect(m_zoomConnection);
    if (IZoomable *zoomable = EditorTab::zoomableOf(m_commands->currentTabPage()))
        m_zoomConnection = zoomable->connectZoomChanged(this, [this] { updateZoom(); });
    updateZoom();
}

void StatusBarController::updateZoom()
{
    if (!zoomButton)
        return;
    IZoomable *zoomable = EditorTab::zoomableOf(m_commands->currentTabPage());
    for (QToolButton *button : {zoomOutButton, zoomButton, zoomInButton})
        button->setVisible(zoomable != nullptr);
    if (!zoomable)
        return;
    const int mode = zoomable->fitMode();
    const int percent = zoomable->zoomPercent();
    if (mode == 1)
        zoomButton->setText(tr("Largura"));
    else if (mode == 2)
        zoomButton->setText(tr("Janela"));
    else
        zoomButton->setText(QStringLiteral("%1%").arg(percent));
    const ZoomRange range = zoomable->zoomRange();
    zoomOutButton->setEnabled(mode != 0 || range.minPercent < percent);
    zoomInButton->setEnabled(mode != 0 || percent < range.maxPercent);
}

void StatusBarController::fillZoomMenu()
{
    zoomMenu->clear();
    IZoomable *zoomable = EditorTab::zoomableOf(m_commands->currentTabPage());
    if (!zoomable) {
        zoomMenu->addAction(tr("(sem zoom)"))->setEnabled(false);
        return;
    }
    const ZoomRange range = zoomable->zoomRange();
    const int mode = zoomable->fitMode();
    const int percent = zoomable->zoomPercent();
    QPointer<QWidget> page = m_commands->currentTabPage();
    auto withZoomable = [page](const std::function<void(IZoomable *)> &work) {
        return [page, work] {
            if (IZoomable *z = EditorTab::zoomableOf(page))
                work(z);
        };
    };
    if (range.fitWidth) {
        QAction *action = zoomMenu->addAction(tr("Ajustar à largura"));
        action->setCheckable(true);
        action->setChecked(mode == 1);
        connect(action, &QAction::triggered, this, withZoomable([](IZoomable *z) {
                    z->setFitMode(1);
                }));
    }
    if (range.fitWindow) {
        QAction *action = zoomMenu->addAction(tr("Ajustar à janela"));
        action->setCheckable(true);
        action->setChecked(mode == 2);
        connect(action, &QAction::triggered, this, withZoomable([](IZoomable *z) {
                    z->setFitMode(2);
                }));
    }
    if (range.fitWidth || range.fitWindow)
        zoomMenu->addSeparator();
    for (int preset : {200, 150, 120, 100, 75, 50}) {
        if (preset < range.minPercent || preset > range.maxPercent)
            continue;
        QString text = QStringLiteral("%1%").arg(preset);
        if (preset == 100)
            text += QStringLiteral("\tCtrl+0");
        QAction *action = zoomMenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(mode == 0 && percent == preset);
        connect(action, &QAction::triggered, this, withZoomable([preset](IZoomable *z) {
                    z->setZoomPercent(preset);
                }));
    }
    zoomMenu->addSeparator();
    connect(zoomMenu->addAction(icons::icon(QStringLiteral("pencil")), tr("Personalizado...")),
            &QAction::triggered,
            this,
            &StatusBarController::askCustomZoom);
    zoomMenu->addSeparator();
    if (m_zoomInAction)
        zoomMenu->addAction(m_zoomInAction);
    if (m_zoomOutAction)
        zoomMenu->addAction(m_zoomOutAction);
}

void StatusBarController::askCustomZoom()
{
    IZoomable *zoomable = EditorTab::zoomableOf(m_commands->currentTabPage());
    if (!zoomable)
        return;
    const ZoomRange range = zoomable->zoomRange();
    int chosen = 0;
    if (!askInteger(tr("Zoom personalizado"),
                    tr("Zoom (%):"),
                    zoomable->zoomPercent(),
                    range.minPercent,
                    range.maxPercent,
                    5,
                    &chosen)) {
        return;
    }
    if (IZoomable *still = EditorTab::zoomableOf(m_commands->currentTabPage()))
        still->setZoomPercent(chosen);
}

void StatusBarController::useZoomActions(QAction *zoomIn, QAction *zoomOut)
{
    m_zoomInAction = zoomIn;
    m_zoomOutAction = zoomOut;
}

// ---- application indicators

void StatusBarController::addAppIndicator(QWidget *widget)
{
    if (!appIndicatorArea || !widget)
        return;
    appIndicatorArea->layout()->addWidget(widget);
    widget->installEventFilter(this);
    updateAppIndicatorArea();
}

void StatusBarController::updateAppIndicatorArea()
{
    if (!appIndicatorArea)
        return;
    bool any = false;
    for (QWidget *child : appIndicatorArea->findChildren<QWidget *>()) {
        if (child->isVisibleTo(appIndicatorArea)) {
            any = true;
            break;
        }
    }
    appIndicatorArea->setVisible(any);
}

bool StatusBarController::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        && appIndicatorArea && watched->parent() == appIndicatorArea) {
        QTimer::singleShot(0, this, &StatusBarController::updateAppIndicatorArea);
    }
    return QObject::eventFilter(watched, event);
}

// ---- document format buttons

void StatusBarController::updateDocumentButtons()
{
    QWidget *page = m_commands->currentTabPage();
    TextSurface *surface = m_commands->currentTextSurface();
    viewTypeButton->setVisible(page != nullptr);
    viewTypeButton->setText(m_commands->currentKindLabel());
    viewTypeButton->setEnabled(surface && surface->canSetLanguage());
    encodingButton->setVisible(surface != nullptr);
    if (surface) {
        QString text = textcodec::encodingName(surface->encoding());
        if (surface->hasBom())
            text += tr(" BOM");
        encodingButton->setText(text);
    }
    updateIndentButton();
    lineEndingButton->setVisible(surface != nullptr);
    if (surface)
        lineEndingButton->setText(textcodec::lineEndingName(surface->lineEnding()));
}

void StatusBarController::updateIndentButton()
{
    if (!indentButton)
        return;
    auto *editor = qobject_cast<CodeEditor *>(currentCodeEditor());
    indentButton->setVisible(editor != nullptr);
    if (!editor)
        return;
    const int width = sci::indentWidth(editor);
    indentButton->setText(sci::usesTabs(editor) ? tr("Tab: %1").arg(width)
                                                : tr("Espaços: %1").arg(width));
}

QList<LanguageGroup> StatusBarController::groupByInitial(const QStringList &names)
{
    QList<LanguageGroup> groups;
    LanguageGroup current;
    auto initial = [](const QString &name) {
        return name.isEmpty() ? QString() : name.left(1).toUpper();
    };
    for (qsizetype i = 0; i < names.size(); ++i) {
        current.names.append(names.at(i));
        const bool last = i + 1 == names.size();
        if (last
            || (current.names.size() >= 10 && initial(names.at(i)) != initial(names.at(i + 1)))) {
            const QString first = initial(current.names.first());
            const QString end = initial(current.names.last());
            current.title = first == end ? first : first + QStringLiteral(" – ") + end;
            groups.append(current);
            current = LanguageGroup();
        }
    }
    return groups;
}

void StatusBarController::addHighlightEntry(QMenu *menu, const QString &name)
{
    const QString text = name.isEmpty() ? tr("Texto") : name;
    const QString key = name.isEmpty() ? QString() : codelang::keyForDisplayName(name);
    QAction *action = menu->addAction(text);
    action->setCheckable(true);
    action->setData(text);
    languageActions.append(action);
    connect(action, &QAction::triggered, this, [this, key] {
        TextSurface *surface = m_commands->currentTextSurface();
        if (!surface || !surface->canSetLanguage())
            return;
        surface->setLanguage(key);
        refresh();
    });
}

void StatusBarController::addFileTypeEntry(QMenu *menu, const QString &name)
{
    const QString extension
        = name.isEmpty() ? QStringLiteral("txt") : codelang::keyForDisplayName(name);
    if (extension.isEmpty())
        return;
    QAction *action = menu->addAction(
        QStringLiteral("%1 (.%2)").arg(name.isEmpty() ? tr("Texto") : name, extension));
    connect(action, &QAction::triggered, this, [this, extension] {
        m_commands->changeFileType(extension);
    });
}

QMenu *StatusBarController::createLanguageMenu()
{
    auto *menu = new QMenu(m_window);
    const QList<LanguageGroup> groups = groupByInitial(languageNames());
    menu->addAction(tr("Realce (não altera o arquivo)"))->setEnabled(false);
    addHighlightEntry(menu, QString());
    for (const QString &name : commonLanguages())
        addHighlightEntry(menu, name);
    QMenu *all = menu->addMenu(tr("Todas as linguagens"));
    for (const LanguageGroup &group : groups) {
        QMenu *sub = all->addMenu(group.title);
        for (const QString &name : group.names)
            addHighlightEntry(sub, name);
    }
    if (m_commands->hasCommand(WindowCommand::ChangeFileType)) {
        menu->addSeparator();
        QMenu *types = menu->addMenu(tr("Mudar tipo do arquivo (extensão)"));
        addFileTypeEntry(types, QString());
        for (const QString &name : commonLanguages())
            addFileTypeEntry(types, name);
        QMenu *allTypes = types->addMenu(tr("Todas as linguagens"));
        for (const LanguageGroup &group : groups) {
            QMenu *sub = allTypes->addMenu(group.title);
            for (const QString &name : group.names)
                addFileTypeEntry(sub, name);
        }
        types->addSeparator();
        connect(types->addAction(tr("Outra extensão...")), &QAction::triggered, this, [this] {
            QString extension;
            if (askText(tr("Mudar tipo do arquivo"),
                        tr("Nova extensão (sem ponto, ex.: sql):"),
                        &extension)) {
                m_commands->changeFileType(extension.trimmed());
            }
        });
    }
    const bool format = m_commands->hasCommand(WindowCommand::FormatCurrent);
    const bool compact = m_commands->hasCommand(WindowCommand::CompactCurrent);
    QMenu *convert
        = m_commands->hasCommand(WindowCommand::ConvertMenu) ? m_commands->convertMenu() : nullptr;
    if (format || compact || convert)
        menu->addSeparator();
    IWindowCommands *commands = m_commands;
    if (format) {
        connect(menu->addAction(tr("Formatar (beautify)")), &QAction::triggered, this, [commands] {
            commands->runCommand(WindowCommand::FormatCurrent);
        });
    }
    if (compact) {
        connect(menu->addAction(tr("Compactar (minificar)")),
                &QAction::triggered,
                this,
                [commands] { commands->runCommand(WindowCommand::CompactCurrent); });
    }
    if (convert)
        menu->addMenu(convert);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        TextSurface *surface = m_commands->currentTextSurface();
        const QString label = surface ? surface->languageName() : QString();
        for (QAction *action : std::as_const(languageActions))
            action->setChecked(surface && action->data().toString() == label);
    });
    return menu;
}

QMenu *StatusBarController::createEncodingMenu()
{
    auto *menu = new QMenu(m_window);
    QMenu *reopen = menu->addMenu(tr("Ler como"));
    QMenu *convert = menu->addMenu(tr("Converter para"));
    bool separated = false;
    for (const EncodingRow &row : kEncodings) {
        QString label;
        if (row.label) {
            label = QLatin1String(row.label);
        } else {
            const int codePage = textcodec::ansiCodePage();
            if (codePage == 0)
                continue;
            label = textcodec::ansiCodePageName(codePage);
        }
        if (row.group == 2 && !separated) {
            reopen->addSeparator();
            convert->addSeparator();
            separated = true;
        }
        const int value = row.value;
        QAction *read = reopen->addAction(label);
        read->setCheckable(true);
        read->setData(value);
        reopenEncodingActions.append(read);
        connect(read, &QAction::triggered, this, [this, value] { reopenWithEncoding(value); });
        QAction *write = convert->addAction(label);
        write->setCheckable(true);
        write->setData(value);
        convertEncodingActions.append(write);
        connect(write, &QAction::triggered, this, [this, value] { convertEncoding(value); });
    }
    menu->addSeparator();
    bomAction = menu->addAction(tr("Byte Order Mark (BOM)"));
    bomAction->setCheckable(true);
    connect(bomAction, &QAction::triggered, this, [this] {
        if (TextSurface *surface = m_commands->currentTextSurface()) {
            surface->setBom(!surface->hasBom());
            refresh();
        }
    });
    connect(menu, &QMenu::aboutToShow, this, [this] {
        TextSurface *surface = m_commands->currentTextSurface();
        const int encoding = surface ? int(surface->encoding()) : -1;
        for (QAction *action : reopenEncodingActions + convertEncodingActions)
            action->setChecked(surface && action->data().toInt() == encoding);
        const bool capable = surface && bomCapable(encoding);
        bomAction->setEnabled(capable);
        bomAction->setChecked(capable && surface->hasBom());
    });
    return menu;
}

void StatusBarController::reopenWithEncoding(int encoding)
{
    TextSurface *surface = m_commands->currentTextSurface();
    if (!surface)
        return;
    if (surface->isModified()) {
        const bool go = confirm(tr("Reabrir com outra codificação"),
                                tr("Reler o arquivo do disco descarta as alterações não salvas "
                                   "desta aba. Continuar?"),
                                tr("Descartar alterações"));
        if (!go || m_commands->currentTextSurface() != surface)
            return;
    }
    surface->reloadWithEncoding(QStringConverter::Encoding(encoding));
    refresh();
}

void StatusBarController::convertEncoding(int encoding)
{
    TextSurface *surface = m_commands->currentTextSurface();
    if (!surface)
        return;
    // The text stays as it is and is written in the new encoding at the next save; characters
    // that encoding cannot hold would be lost, so say so before switching.
    if (auto *target = dynamic_cast<IAiEditTarget *>(surface)) {
        TextFileFormat format;
        format.encoding = encoding;
        format.bom = false;
        format.lineEnding = textcodec::Lf;
        QByteArray bytes;
        if (!textcodec::encode(target->text(), format, &bytes)) {
            const QString name = textcodec::encodingName(encoding);
            const bool go = confirm(
                tr("Converter codificação"),
                tr("O texto tem caracteres que a codificação %1 não consegue gravar. Eles seriam "
                   "perdidos; enquanto estiverem no texto, o arquivo não será salvo em %1. "
                   "Converter mesmo assim?")
                    .arg(name),
                tr("Converter mesmo assim"));
            if (!go || m_commands->currentTextSurface() != surface)
                return;
        }
    }
    surface->setEncoding(QStringConverter::Encoding(encoding));
    refresh();
}

QMenu *StatusBarController::createLineEndingMenu()
{
    auto *menu = new QMenu(m_window);
    for (int value : {0, 1, 2}) {
        QAction *action = menu->addAction(textcodec::lineEndingName(value));
        action->setCheckable(true);
        action->setData(value);
        lineEndingActions.append(action);
        connect(action, &QAction::triggered, this, [this, value] {
            if (TextSurface *surface = m_commands->currentTextSurface()) {
                surface->setLineEnding(value);
                refresh();
            }
        });
    }
    connect(menu, &QMenu::aboutToShow, this, [this] {
        TextSurface *surface = m_commands->currentTextSurface();
        for (QAction *action : std::as_const(lineEndingActions))
            action->setChecked(surface && surface->lineEnding() == action->data().toInt());
    });
    return menu;
}

QMenu *StatusBarController::createIndentMenu()
{
    auto *menu = new QMenu(m_window);
    auto withEditor = [this](const std::function<void(CodeEditor *)> &work) {
        return [this, work] {
            if (auto *editor = qobject_cast<CodeEditor *>(currentCodeEditor()))
                work(editor);
        };
    };
    auto *styleGroup = new QActionGroup(this);
    indentSpacesAction = menu->addAction(tr("Recuar com espaços"));
    indentTabsAction = menu->addAction(tr("Recuar com tabulação"));
    for (QAction *action : {indentSpacesAction, indentTabsAction}) {
        action->setCheckable(true);
        styleGroup->addAction(action);
    }
    connect(indentSpacesAction, &QAction::triggered, this, withEditor([](CodeEditor *e) {
                e->setIndentation(false, sci::indentWidth(e));
            }));
    connect(indentTabsAction, &QAction::triggered, this, withEditor([](CodeEditor *e) {
                e->setIndentation(true, sci::indentWidth(e));
            }));
    menu->addSeparator();
    menu->addAction(tr("Largura do recuo"))->setEnabled(false);
    auto *widthGroup = new QActionGroup(this);
    for (int width : {2, 3, 4, 8}) {
        QAction *action = menu->addAction(tr("%n coluna(s)", nullptr, width));
        action->setCheckable(true);
        action->setData(width);
        widthGroup->addAction(action);
        indentWidthActions.append(action);
        connect(action, &QAction::triggered, this, withEditor([width](CodeEditor *e) {
                    e->setIndentation(sci::usesTabs(e), width);
                }));
    }
    menu->addSeparator();
    connect(menu->addAction(tr("Converter o recuo para espaços")),
            &QAction::triggered,
            this,
            withEditor([](CodeEditor *e) { e->convertIndentation(false); }));
    connect(menu->addAction(tr("Converter o recuo para tabulação")),
            &QAction::triggered,
            this,
            withEditor([](CodeEditor *e) { e->convertIndentation(true); }));
    connect(menu->addAction(tr("Detectar a partir do conteúdo")),
            &QAction::triggered,
            this,
            withEditor([this](CodeEditor *e) {
                if (!e->detectIndentation()) {
                    m_commands->showStatusMessage(
                        tr("O arquivo não tem recuo suficiente para detectar."), kMessageMs);
                }
            }));
    connect(menu->addAction(tr("Usar como padrão")),
            &QAction::triggered,
            this,
            withEditor([](CodeEditor *e) {
                AppConfig::instance().setIndentation(sci::usesTabs(e), sci::indentWidth(e));
            }));
    connect(menu, &QMenu::aboutToShow, this, [this] {
        auto *editor = qobject_cast<CodeEditor *>(currentCodeEditor());
        const bool tabs = editor && sci::usesTabs(editor);
        indentSpacesAction->setChecked(editor && !tabs);
        indentTabsAction->setChecked(editor && tabs);
        const int width = editor ? sci::indentWidth(editor) : -1;
        for (QAction *action : std::as_const(indentWidthActions))
            action->setChecked(editor && action->data().toInt() == width);
    });
    return menu;
}

// ---- table information

bool StatusBarController::cellNumber(const QModelIndex &index, double *value)
{
    const QVariant data = index.data(Qt::EditRole);
    switch (data.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        *value = data.toDouble();
        return true;
    default:
        break;
    }
    bool ok = false;
    const double parsed
        = QLocale::c().toDouble(index.data(Qt::DisplayRole).toString().trimmed(), &ok);
    if (ok)
        *value = parsed;
    return ok;
}

QString StatusBarController::selectionSummary(QAbstractItemView *view)
{
    QItemSelectionModel *selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return QString();
    qint64 cells = 0;
    for (const QItemSelectionRange &range : selection->selection())
        cells += qint64(range.bottom() - range.top() + 1) * (range.right() - range.left() + 1);
    if (cells < 2)
        return QString();
    if (cells > kMaxSummaryCells)
        return tr("Células selecionadas: %1").arg(QLocale().toString(cells));
    double total = 0;
    qint64 count = 0;
    bool numeric = true;
    for (const QModelIndex &index : selection->selectedIndexes()) {
        if (index.data(Qt::DisplayRole).toString().trimmed().isEmpty())
            continue;
        ++count;
        double value = 0;
        if (cellNumber(index, &value))
            total += value;
        else
            numeric = false;
    }
    if (numeric) {
        const QString number = std::fabs(total) < 1e15 ? QLocale().toString(total, 'g', 15)
                                                       : QLocale().toString(total, 'f', 0);
        return tr("Soma: %1").arg(number);
    }
    return tr("Contagem: %1").arg(count);
}

void StatusBarController::updateTableInfo()
{
    QWidget *page = m_commands->currentTabPage();
    QTableView *view = nullptr;
    if (page && page->property("delimitedTable").toBool()) {
        const QList<QTableView *> views = page->findChildren<QTableView *>();
        for (QTableView *candidate : views) {
            if (!candidate->isHidden() && candidate->isVisibleTo(page) && candidate->model()) {
                view = candidate;
                break;
            }
        }
        if (!view && !views.isEmpty())
            view = views.first();
    }
    if (!view || !view->model()) {
        tableInfoLabel->clear();
        tableInfoLabel->hide();
        return;
    }
    QString text;
    if (auto *proxy = qobject_cast<QSortFilterProxyModel *>(view->model())) {
        const int total = proxy->sourceModel() ? proxy->sourceModel()->rowCount() : 0;
        text = tr("%1 / %2 linhas")
                   .arg(QLocale().toString(proxy->rowCount()), QLocale().toString(total));
    }
    const QString summary = selectionSummary(view);
    if (!summary.isEmpty())
        text = text.isEmpty() ? summary : text + QStringLiteral("    ") + summary;
    tableInfoLabel->setText(text);
    tableInfoLabel->setVisible(!text.isEmpty());
}

// ---- words and the daily goal

void StatusBarController::updateWordCount()
{
    if (!wordCountLabel)
        return;
    const NoteText note = m_commands->currentNoteText();
    QString text;
    bool prose = false;
    if (note.isNote) {
        text = note.text;
        prose = true;
    } else if (auto *editor = qobject_cast<CodeEditor *>(currentCodeEditor())) {
        const QString language = editor->languageName();
        if (!language.isEmpty() && language != QLatin1String("Texto")
            && language != QLatin1String("Markdown")) {
            wordCountLabel->hide();
            return;
        }
        text = editor->allText();
        prose = language == QLatin1String("Markdown");
    } else {
        wordCountLabel->hide();
        return;
    }
    const textstats::Counts counts = textstats::count(text, kWordsPerMinute);
    QString label = tr("%n palavra(s)", nullptr, counts.words);
    if (prose && counts.readingMinutes > 0)
        label += tr(" · ~%1 min").arg(counts.readingMinutes);
    QString tip = tr("Palavras e tempo estimado de leitura");

    const AppConfig &config = AppConfig::instance();
    if (note.isNote && note.hasSourceEditor && config.featureSectionWordCount
        && note.headingIndex >= 0 && note.headingIndex < note.headings.size()) {
        const NoteHeading &heading = note.headings.at(note.headingIndex);
        qsizetype end = text.size();
        for (qsizetype i = note.headingIndex + 1; i < note.headings.size(); ++i) {
            if (note.headings.at(i).level <= heading.level) {
                end = note.headings.at(i).position;
                break;
            }
        }
        const qsizetype start = qBound<qsizetype>(0, qsizetype(heading.position), text.size());
        const QString section = text.mid(start, qMax<qsizetype>(0, end - start)).trimmed();
        if (!section.isEmpty()) {
            const int sectionWords = textstats::count(section, kWordsPerMinute).words;
            label += tr(" · seção %1").arg(QLocale().toString(sectionWords));
            tip = tr("Seção \"%1\": %n palavra(s)", nullptr, sectionWords)
                      .arg(heading.title.trimmed());
        }
    }

    const int goal = config.dailyWordGoal;
    if (note.isNote && goal > 0 && !note.path.isEmpty()) {
        if (!m_writingStatsLoaded) {
            m_writingStats = writingstats::fromJson(
                Store::instance().value(QLatin1String(writingstats::kSettingsKey)).toByteArray());
            m_writingStatsLoaded = true;
        }
        m_writingStats = writingstats::record(
            m_writingStats, QDate::currentDate().toString(Qt::ISODate), note.path, counts.words);
        m_writingStats.goal = goal;
        const int today = m_writingStats.todayWords();
        if (today != m_savedWordsToday && !m_writingStatsDirty) {
            m_writingStatsDirty = true;
            if (!m_writingFlushTimer) {
                m_writingFlushTimer = new QTimer(this);
                m_writingFlushTimer->setSingleShot(true);
                m_writingFlushTimer->setInterval(kFlushMs);
                connect(m_writingFlushTimer,
                        &QTimer::timeout,
                        this,
                        &StatusBarController::flushWritingStats);
            }
            m_writingFlushTimer->start();
        }
        const QLocale locale;
        label += tr(" · hoje %1/%2").arg(locale.toString(today), locale.toString(goal));
        tip += QLatin1Char('\n')
               + tr("Meta diária: %1 de %2 palavras hoje")
                     .arg(locale.toString(today), locale.toString(goal));
    }
    wordCountLabel->setToolTip(tip);
    wordCountLabel->setText(label);
    wordCountLabel->show();
}

void StatusBarController::flushWritingStats()
{
    if (!m_writingStatsDirty)
        return;
    m_writingStatsDirty = false;
    Store &store = Store::instance();
    const QString key = QLatin1String(writingstats::kSettingsKey);
    const writingstats::Stats stored = writingstats::fromJson(store.value(key).toByteArray());
    m_writingStats = writingstats::merge(stored, m_writingStats);
    store.setValue(key, writingstats::toJson(m_writingStats));
    m_savedWordsToday = m_writingStats.todayWords();
}
