// The find bar and the context menu of TerminalWidget.
#include "terminal/widget/terminalwidget.h"

#include "window/icons/icons.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QScrollBar>
#include <QToolButton>

void TerminalWidget::ensureFindBar()
{
    if (findBar)
        return;
    findBar = new QWidget(viewport());
    findBar->setObjectName(QStringLiteral("terminalFindBar"));
    findBar->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(findBar);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(4);
    findEdit = new QLineEdit(findBar);
    findEdit->setObjectName(QStringLiteral("terminalFindEdit"));
    findEdit->setPlaceholderText(tr("Localizar"));
    findEdit->setClearButtonEnabled(true);
    findEdit->setFixedWidth(180);
    findEdit->installEventFilter(this);
    findLabel = new QLabel(findBar);
    findLabel->setObjectName(QStringLiteral("terminalFindLabel"));
    layout->addWidget(findEdit);
    layout->addWidget(findLabel);
    auto addButton = [&](const QString &text, const QString &tip, auto slot) {
        auto *button = new QToolButton(findBar);
        button->setText(text);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, slot);
        layout->addWidget(button);
    };
    addButton(QStringLiteral("▲"), tr("Anterior (Shift+Enter)"), [this] { stepMatch(-1); });
    addButton(QStringLiteral("▼"), tr("Próximo (Enter)"), [this] { stepMatch(1); });
    addButton(QStringLiteral("✕"), tr("Fechar (Esc)"), [this] { closeFind(); });
    connect(findEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        searchQuery = text;
        currentMatch = -1;
        runSearch();
    });
    findBar->hide();
}

void TerminalWidget::toggleFind()
{
    if (findBar && findBar->isVisible())
        closeFind();
    else
        openFind();
}

void TerminalWidget::openFind()
{
    ensureFindBar();
    findBar->show();
    findBar->raise();
    repositionFindBar();
    findEdit->selectAll();
    findEdit->setFocus(Qt::ShortcutFocusReason);
    runSearch();
}

void TerminalWidget::closeFind()
{
    if (findBar)
        findBar->hide();
    searchMatches.clear();
    currentMatch = -1;
    viewport()->update();
    setFocus(Qt::OtherFocusReason);
}

void TerminalWidget::repositionFindBar()
{
    if (!findBar || !findBar->isVisible())
        return;
    findBar->resize(findBar->sizeHint());
    findBar->move(qMax(viewport()->width() - findBar->width() - 8, 8), 8);
}

void TerminalWidget::runSearch()
{
    QStringList texts;
    const qint64 count = lineCount();
    texts.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        texts.append(lineText(i, true));
    searchMatches = termlinks::findMatches(texts, searchQuery, Qt::CaseInsensitive);
    if (searchMatches.isEmpty()) {
        currentMatch = -1;
    } else if (currentMatch < 0) {
        const qint64 topLine = altScreen ? 0 : verticalScrollBar()->value();
        currentMatch = 0;
        for (int i = 0; i < searchMatches.size(); ++i) {
            if (searchMatches[i].line >= topLine) {
                currentMatch = i;
                break;
            }
        }
    } else if (currentMatch >= searchMatches.size()) {
        currentMatch = searchMatches.size() - 1;
    }
    updateSearchLabel();
    revealCurrentMatch();
    viewport()->update();
}

void TerminalWidget::stepMatch(int step)
{
    const int n = searchMatches.size();
    if (n == 0)
        return;
    currentMatch = (n + (currentMatch + step) % n) % n;
    updateSearchLabel();
    revealCurrentMatch();
    viewport()->update();
}

void TerminalWidget::revealCurrentMatch()
{
    if (altScreen || currentMatch < 0 || currentMatch >= searchMatches.size())
        return;
    QScrollBar *bar = verticalScrollBar();
    const int line = searchMatches[currentMatch].line;
    if (line < bar->value() || line >= bar->value() + rows)
        bar->setValue(qBound(bar->minimum(), line - rows / 2, bar->maximum()));
}

void TerminalWidget::updateSearchLabel()
{
    if (!findLabel)
        return;
    if (!searchMatches.isEmpty())
        findLabel->setText(QStringLiteral("%1/%2").arg(currentMatch + 1).arg(searchMatches.size()));
    else if (searchQuery.isEmpty())
        findLabel->clear();
    else
        findLabel->setText(tr("0 resultados"));
}

QMenu *TerminalWidget::makeContextMenu()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setToolTipsVisible(true);
    QAction *copy = menu->addAction(tr("Copiar"), this, &TerminalWidget::copySelection);
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    copy->setShortcutContext(Qt::WidgetShortcut);
    copy->setEnabled(hasSelection());
    if (!hasSelection() && mouseMode != 0)
        copy->setToolTip(tr("Este programa usa o mouse: segure Shift para selecionar texto"));
    QAction *paste = menu->addAction(tr("Colar"), this, &TerminalWidget::pasteClipboard);
    paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+V")));
    paste->setShortcutContext(Qt::WidgetShortcut);
    paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu->addSeparator();
    QAction *find = menu->addAction(tr("Pesquisar"), this, &TerminalWidget::openFind);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WidgetShortcut);
    // Entries whose operation nobody serves in this window stay hidden.
    const bool askServed
        = isSignalConnected(QMetaMethod::fromSignal(&TerminalWidget::askAiRequested));
    const bool scheduleServed
        = isSignalConnected(QMetaMethod::fromSignal(&TerminalWidget::scheduleRequested));
    if (askServed && !lastFailedOutput().isEmpty()) {
        QAction *ask = menu->addAction(icons::icon(QStringLiteral("wand")),
                                       tr("Perguntar à IA sobre o último erro"),
                                       this,
                                       &TerminalWidget::askAiRequested);
        ask->setObjectName(QStringLiteral("termAskAi"));
    }
    if (!scheduleServed)
        return menu;
    menu->addSeparator();
    const QString scheduleText = scheduledSendCount > 0
                                     ? tr("Envios agendados (%1)…").arg(scheduledSendCount)
                                     : tr("Agendar envio…");
    QAction *schedule = menu->addAction(scheduleText, this, &TerminalWidget::scheduleRequested);
    schedule->setObjectName(QStringLiteral("termSchedule"));
    return menu;
}

void TerminalWidget::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu *menu = makeContextMenu();
    menu->exec(e->globalPos());
    e->accept();
}
