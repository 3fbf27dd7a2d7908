#include "editors/markdown/notetab/blockeditbar.h"

#include "app/config/fonts.h"
#include "app/themes/busybar.h"
#include "window/icons/glyphicons.h"
#include "window/icons/icons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

bool isEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

BlockEditBar::BlockEditBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("blockEditBar"));
    setFrameShape(QFrame::NoFrame);

    QFont bold = font();
    bold.setBold(true);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("blockEditTitle"));
    m_title->setFont(bold);

    m_kind = new QToolButton(this);
    m_kind->setObjectName(QStringLiteral("blockEditKind"));
    m_kind->setPopupMode(QToolButton::InstantPopup);
    m_kind->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_kind->setAutoRaise(true);
    m_kind->setFont(bold);
    m_kind->setToolTip(tr("Tipo do bloco"));
    m_kind->hide();

    m_ai = new QToolButton(this);
    m_ai->setObjectName(QStringLiteral("blockEditAi"));
    m_ai->setCheckable(true);
    m_ai->setAutoRaise(true);
    m_ai->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ai->setText(tr("IA"));
    m_ai->setToolTip(tr("Alterar este bloco com IA"));
    m_ai->hide();
    connect(m_ai, &QToolButton::clicked, this, [this](bool checked) { setAiRowVisible(checked); });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("blockEditStatus"));

    m_delete = new QPushButton(tr("Apagar"), this);
    m_delete->setObjectName(QStringLiteral("blockEditDelete"));
    connect(m_delete, &QPushButton::clicked, this, &BlockEditBar::deleteRequested);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("blockEditClose"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(tr("Fechar e aplicar (Esc)"));
    connect(m_close, &QToolButton::clicked, this, &BlockEditBar::closeRequested);

    m_source = new QPlainTextEdit(this);
    m_source->setObjectName(QStringLiteral("blockEditSource"));
    m_source->setFont(fonts::monospaceFont(0));
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_source->setTabChangesFocus(false);
    m_source->installEventFilter(this);

    m_editTimer = new QTimer(this);
    m_editTimer->setSingleShot(true);
    m_editTimer->setInterval(250);
    connect(m_editTimer, &QTimer::timeout, this, [this] { emit sourceEdited(blockText()); });
    connect(m_source, &QPlainTextEdit::textChanged, this, [this] {
        fitSourceHeight();
        m_editTimer->start();
    });

    m_aiRow = new QWidget(this);
    m_aiRow->setObjectName(QStringLiteral("blockEditAiRow"));
    m_aiInput = new QLineEdit(m_aiRow);
    m_aiInput->setObjectName(QStringLiteral("blockEditAiInput"));
    m_aiInput->setClearButtonEnabled(true);
    m_aiInput->setPlaceholderText(tr("O que mudar neste bloco? (Enter envia)"));
    m_aiInput->setToolTip(tr("A IA recebe este bloco e o texto da nota em volta dele."));
    m_aiInput->installEventFilter(this);
    connect(m_aiInput, &QLineEdit::textChanged, this, &BlockEditBar::updateSendButton);
    connect(m_aiInput, &QLineEdit::returnPressed, this, &BlockEditBar::send);

    m_aiMenu = new QMenu(this);
    m_aiGroup = new QActionGroup(this);
    m_aiGroup->setExclusive(true);
    m_aiMenuButton = new QToolButton(m_aiRow);
    m_aiMenuButton->setObjectName(QStringLiteral("blockEditAiMenu"));
    m_aiMenuButton->setAutoRaise(true);
    m_aiMenuButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_aiMenuButton->setPopupMode(QToolButton::InstantPopup);
    m_aiMenuButton->setToolTip(tr("Escolher a IA e ver o que será enviado"));
    m_aiMenuButton->setMenu(m_aiMenu);

    m_aiSend = new QToolButton(m_aiRow);
    m_aiSend->setObjectName(QStringLiteral("blockEditAiSend"));
    m_aiSend->setAutoRaise(true);
    m_aiSend->setToolTip(tr("Enviar (Enter)"));
    m_aiSend->setEnabled(false);
    connect(m_aiSend, &QToolButton::clicked, this, &BlockEditBar::send);

    m_aiStop = new QToolButton(m_aiRow);
    m_aiStop->setObjectName(QStringLiteral("blockEditAiStop"));
    m_aiStop->setAutoRaise(true);
    m_aiStop->setToolTip(tr("Parar"));
    m_aiStop->hide();
    connect(m_aiStop, &QToolButton::clicked, this, &BlockEditBar::stop);

    m_aiClose = new QToolButton(m_aiRow);
    m_aiClose->setObjectName(QStringLiteral("blockEditAiClose"));
    m_aiClose->setAutoRaise(true);
    m_aiClose->setToolTip(tr("Fechar (Esc)"));
    connect(m_aiClose, &QToolButton::clicked, this, [this] {
        if (m_busy)
            emit aiCancelRequested();
        toggleAiRow();
    });

    m_progress = busybar::make(m_aiRow);
    m_progress->setObjectName(QStringLiteral("blockEditAiProgress"));
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->setRange(0, 1);

    m_secondsTimer = new QTimer(this);
    m_secondsTimer->setInterval(1000);
    connect(m_secondsTimer, &QTimer::timeout, this, &BlockEditBar::showStatusText);

    auto *aiLine = new QHBoxLayout;
    aiLine->setContentsMargins(0, 0, 0, 0);
    aiLine->setSpacing(6);
    aiLine->addWidget(m_aiInput, 1);
    aiLine->addWidget(m_aiMenuButton);
    aiLine->addWidget(m_aiSend);
    aiLine->addWidget(m_aiStop);
    aiLine->addWidget(m_aiClose);
    auto *aiLayout = new QVBoxLayout(m_aiRow);
    aiLayout->setContentsMargins(0, 0, 0, 0);
    aiLayout->setSpacing(3);
    aiLayout->addLayout(aiLine);
    aiLayout->addWidget(m_progress);
    m_aiRow->hide();

    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(m_title);
    header->addWidget(m_kind);
    header->addWidget(m_ai);
    header->addWidget(m_status, 1);
    header->addWidget(m_delete);
    header->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(4);
    layout->addLayout(header);
    layout->addWidget(m_source, 1);
    layout->addWidget(m_aiRow);

    rebuildAiMenu();
}

void BlockEditBar::open(const QString &title,
                        const QString &prefix,
                        const QString &source,
                        const QString &suffix,
                        const QList<QPair<QString, QString>> &kinds,
                        const QString &currentKind)
{
    m_editTimer->stop();
    m_prefix = prefix;
    m_suffix = suffix;
    m_status->clear();
    {
        const QSignalBlocker blocker(m_source);
        m_source->setPlainText(source);
    }
    // What was there before is no step to undo.
    m_source->setUndoRedoEnabled(false);
    m_source->setUndoRedoEnabled(true);
    m_source->document()->setModified(false);

    if (!kinds.isEmpty()) {
        m_title->hide();
        auto *menu = new QMenu(m_kind);
        QString label = title;
        for (const auto &[id, text] : kinds) {
            QAction *action = menu->addAction(text);
            action->setCheckable(true);
            action->setChecked(id == currentKind);
            if (id == currentKind)
                label = text;
            const QString chosen = id;
            connect(action, &QAction::triggered, this, [this, chosen] {
                emit kindChangeRequested(chosen);
            });
        }
        if (m_kindMenu)
            m_kindMenu->deleteLater();
        m_kindMenu = menu;
        m_kind->setMenu(menu);
        m_kind->setText(label);
        m_kind->show();
    } else {
        m_kind->hide();
        m_title->setText(title);
        m_title->show();
    }

    m_statusBase.clear();
    setBusy(false);
    m_aiInput->clear();
    m_aiRow->hide();
    m_ai->setChecked(false);
    m_source->setReadOnly(false);
    fitSourceHeight();

    const QColor tint = icons::tintColor(this, false);
    m_close->setIcon(glyphicons::icon(glyphicons::Close, tint));
    m_aiClose->setIcon(glyphicons::icon(glyphicons::Close, tint));
    m_ai->setIcon(icons::icon(QStringLiteral("wand")));
    m_aiMenuButton->setIcon(icons::icon(QStringLiteral("gear")));
    m_aiSend->setIcon(icons::icon(QStringLiteral("send")));
    m_aiStop->setIcon(icons::icon(QStringLiteral("control-stop-square")));
    show();
}

QString BlockEditBar::source() const
{
    return m_source->toPlainText();
}

QString BlockEditBar::blockText() const
{
    const QString text = source();
    if (text.trimmed().isEmpty())
        return {};
    return m_prefix + text + m_suffix;
}

void BlockEditBar::replaceSource(const QString &text)
{
    if (text.isEmpty())
        return;
    QTextCursor cursor(m_source->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    QTextCursor start(m_source->document());
    m_source->setTextCursor(start);
}

void BlockEditBar::focusSource()
{
    m_source->setFocus(Qt::OtherFocusReason);
    m_source->moveCursor(QTextCursor::Start);
}

void BlockEditBar::fitSourceHeight()
{
    const int lines = std::clamp(m_source->document()->blockCount(), 3, 12);
    const QFontMetrics metrics(m_source->font());
    const int height = lines * metrics.lineSpacing() + 2 * m_source->frameWidth()
                       + int(std::lround(2 * m_source->document()->documentMargin())) + 6;
    m_source->setFixedHeight(height);
}

// ---- AI row

void BlockEditBar::setAiAvailable(bool on)
{
    m_ai->setVisible(on);
    if (!on) {
        m_aiRow->hide();
        m_ai->setChecked(false);
    }
}

void BlockEditBar::setAiRowVisible(bool show)
{
    m_ai->setChecked(show);
    m_aiRow->setVisible(show);
    if (show) {
        m_aiInput->setFocus(Qt::OtherFocusReason);
    } else {
        const bool focusInside = isAncestorOf(QApplication::focusWidget());
        m_aiInput->clear();
        if (focusInside)
            m_source->setFocus(Qt::OtherFocusReason);
    }
    updateGeometry();
}

void BlockEditBar::toggleAiRow()
{
    setAiRowVisible(!m_ai->isChecked());
}

QString BlockEditBar::aiInstruction() const
{
    return m_aiInput->text().trimmed();
}

void BlockEditBar::send()
{
    if (!m_busy && !aiInstruction().isEmpty())
        emit aiEditRequested(aiInstruction());
}

void BlockEditBar::updateSendButton()
{
    m_aiSend->setEnabled(!m_busy && !aiInstruction().isEmpty());
}

void BlockEditBar::stop()
{
    emit aiCancelRequested();
    setBusy(false);
    m_statusBase.clear();
    m_status->clear();
    m_aiInput->setFocus(Qt::OtherFocusReason);
}

void BlockEditBar::setAiChoices(const QList<AiChoice> &choices, const QString &preferred)
{
    m_choices = choices;
    bool known = false;
    for (const AiChoice &choice : choices)
        known = known || choice.id == m_aiBackend;
    if (!known)
        m_aiBackend = preferred;
    rebuildAiMenu();
}

void BlockEditBar::rebuildAiMenu()
{
    m_aiMenu->clear();
    for (QAction *action : m_aiGroup->actions()) {
        m_aiGroup->removeAction(action);
        action->deleteLater();
    }
    QString group;
    for (const AiChoice &choice : std::as_const(m_choices)) {
        if (choice.group != group) {
            group = choice.group;
            m_aiMenu->addSection(group);
        }
        QAction *action = m_aiMenu->addAction(choice.name);
        action->setCheckable(true);
        action->setData(choice.id);
        action->setEnabled(!m_busy);
        m_aiGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] {
            m_aiBackend = action->data().toString();
            updateAiMenuLabel();
            emit aiBackendChosen(m_aiBackend);
        });
    }
    const QList<QAction *> entries = m_aiGroup->actions();
    QAction *checked = nullptr;
    for (QAction *action : entries) {
        if (action->data().toString() == m_aiBackend)
            checked = action;
    }
    if (!checked && !entries.isEmpty())
        checked = entries.first();
    if (checked)
        checked->setChecked(true);
    m_aiBackend = checked ? checked->data().toString() : QString();
    if (m_choices.isEmpty()) {
        m_aiMenu->addAction(tr("Conectar uma IA…"), this, &BlockEditBar::aiConnectRequested);
    }
    m_aiMenu->addSeparator();
    m_aiMenu->addAction(
        tr("Ver o que será enviado"), this, &BlockEditBar::aiPromptPreviewRequested);
    updateAiMenuLabel();
}

void BlockEditBar::updateAiMenuLabel()
{
    QAction *checked = m_aiGroup->checkedAction();
    m_aiMenuButton->setText(checked ? checked->text() : tr("Nenhuma IA"));
}

void BlockEditBar::setBusy(bool busy)
{
    const bool changed = busy != m_busy;
    m_busy = busy;
    busybar::setBusy(m_progress, busy);
    m_progress->setRange(0, busy ? 0 : 1);
    m_aiSend->setVisible(!busy);
    m_aiStop->setVisible(busy);
    if (changed && busy) {
        m_clock.restart();
        m_secondsTimer->start();
    } else if (changed) {
        m_secondsTimer->stop();
        m_clock.invalidate();
        if (!m_statusBase.isEmpty())
            showText(m_statusBase, false);
    }
    m_source->setReadOnly(busy);
    m_aiInput->setReadOnly(busy);
    for (QAction *action : m_aiGroup->actions())
        action->setEnabled(!busy);
    updateSendButton();
}

void BlockEditBar::setStatus(const QString &text)
{
    m_statusBase = text;
    showStatusText();
}

void BlockEditBar::setError(const QString &text)
{
    showText(text, true);
}

void BlockEditBar::showStatusText()
{
    if (m_busy && !m_statusBase.isEmpty() && m_clock.isValid())
        showText(tr("%1 (%2 s)").arg(m_statusBase).arg(m_clock.elapsed() / 1000), false);
    else
        showText(m_statusBase, false);
}

void BlockEditBar::showText(const QString &text, bool error)
{
    if (text.isEmpty()) {
        m_status->clear();
        return;
    }
    QPalette palette = m_status->palette();
    QColor colour = this->palette().color(QPalette::WindowText);
    if (error) {
        colour = this->palette().color(QPalette::Window).lightness() >= 128 ? QColor(198, 40, 40)
                                                                            : QColor(229, 115, 115);
    }
    palette.setColor(QPalette::WindowText, colour);
    m_status->setPalette(palette);
    m_status->setText(text);
}

// ---- edit target

void BlockEditBar::undo()
{
    if (m_aiInput->hasFocus())
        m_aiInput->undo();
    else
        m_source->undo();
}

void BlockEditBar::redo()
{
    if (m_aiInput->hasFocus())
        m_aiInput->redo();
    else
        m_source->redo();
}

void BlockEditBar::cut()
{
    if (m_aiInput->hasFocus())
        m_aiInput->cut();
    else
        m_source->cut();
}

void BlockEditBar::copy()
{
    if (m_aiInput->hasFocus())
        m_aiInput->copy();
    else
        m_source->copy();
}

void BlockEditBar::paste()
{
    if (m_aiInput->hasFocus())
        m_aiInput->paste();
    else
        m_source->paste();
}

// ---- keys and painting

void BlockEditBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape
        || (isEnterKey(event->key()) && (event->modifiers() & Qt::ControlModifier))) {
        emit closeRequested();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool BlockEditBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_aiInput && key->key() == Qt::Key_Escape) {
        if (m_busy)
            emit aiCancelRequested();
        toggleAiRow();
        return true;
    }
    if (watched == m_source && isEnterKey(key->key()) && (key->modifiers() & Qt::ControlModifier)) {
        emit closeRequested();
        return true;
    }
    if (watched == m_source && isEnterKey(key->key())
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QTextCursor cursor = m_source->textCursor();
        const QString line = cursor.block().text();
        const int column = cursor.positionInBlock();
        int indent = 0;
        while (indent < line.size() && (line.at(indent) == u' ' || line.at(indent) == u'\t'))
            ++indent;
        cursor.insertText(u'\n' + line.left(std::min(indent, column)));
        m_source->setTextCursor(cursor);
        m_source->ensureCursorVisible();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void BlockEditBar::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
}
