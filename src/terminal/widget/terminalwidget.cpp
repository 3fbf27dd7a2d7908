#include "terminal/widget/terminalwidget.h"

#include "app/config/appconfig.h"
#include "app/config/fonts.h"
#include "terminal/session/conpty.h"

#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr int pendingInputMs = 3000;
constexpr int blinkMs = 530;
constexpr int repaintMs = 16;
constexpr int busyMs = 280;

} // namespace

TerminalWidget::TerminalWidget(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("terminalWidget"));
    termFont = fonts::monospaceFont(11);
    boldFont = termFont;
    boldFont.setBold(true);
    const QFontMetrics fm(termFont);
    cellWidth = qMax(1, fm.horizontalAdvance(QLatin1Char('M')));
    cellHeight = qMax(1, fm.height());
    ascent = fm.ascent();
    viewport()->setFont(termFont);

    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setRange(0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    for (int r = 0; r < rows; ++r)
        lines.push_back(blankLine());
    scrollBottom = rows - 1;

    blinkTimer = new QTimer(this);
    blinkTimer->setInterval(blinkMs);
    connect(blinkTimer, &QTimer::timeout, this, [this] {
        blinkOn = !blinkOn;
        viewport()->update();
    });
    repaintTimer = new QTimer(this);
    repaintTimer->setSingleShot(true);
    repaintTimer->setInterval(repaintMs);
    connect(repaintTimer, &QTimer::timeout, this, &TerminalWidget::onRepaintTick);

    shellIntegration = AppConfig::instance().terminalShellIntegration;
    connect(&AppConfig::instance(),
            &AppConfig::changed,
            this,
            &TerminalWidget::onShellIntegrationChanged);
}

TerminalWidget::~TerminalWidget()
{
    if (m_header)
        m_header->removeEventFilter(this);
}

bool TerminalWidget::start(const QString &line, const QString &folder)
{
    if (session || startPending)
        return false;
    commandLine = line;
    workingFolder = folder;
    startPending = true;
    startIfPending();
    return true;
}

void TerminalWidget::startIfPending()
{
    if (!startPending || session)
        return;
    if (!isVisible() && !resumeKeepsScreen)
        return;
    const QSize vp = viewport()->size();
    if (vp.width() <= 1 || vp.height() <= 1)
        return;
    startSession();
}

void TerminalWidget::startSession()
{
    startPending = false;
    fitToViewport();
    if (resumeKeepsScreen) {
        resumeKeepsScreen = false;
        hibernated = false;
    } else {
        resetForNewSession();
    }
    updateScrollRange();
    resetModes();
    session = new ConPty(this);
    connect(session, &ConPty::dataReceived, this, &TerminalWidget::onData);
    connect(session, &ConPty::finished, this, &TerminalWidget::onFinished);
    if (session->start(commandLine, workingFolder, cols, rows, environment)) {
        if (!pendingInput.isEmpty()) {
            if (!pendingInputTimer) {
                pendingInputTimer = new QTimer(this);
                pendingInputTimer->setSingleShot(true);
                pendingInputTimer->setInterval(pendingInputMs);
                connect(
                    pendingInputTimer, &QTimer::timeout, this, &TerminalWidget::flushPendingInput);
            }
            pendingInputTimer->start();
        }
        blinkTimer->start();
        if (!noFocusOnStart && takeFocusOnStart)
            setFocus(Qt::OtherFocusReason);
        noFocusOnStart = false;
        takeFocusOnStart = true;
        return;
    }
    delete session;
    session = nullptr;
    noFocusOnStart = false;
    feed(QByteArrayLiteral("\x1b[31m"));
    feed(tr("[Orvelle] Não foi possível iniciar: %1").arg(commandLine).toUtf8());
    feed(QByteArrayLiteral("\x1b[0m\r\n"));
    updateScrollRange();
    viewport()->update();
}

void TerminalWidget::onData(const QByteArray &bytes)
{
    if (!repaintTimer->isActive())
        followOutput = verticalScrollBar()->value() >= verticalScrollBar()->maximum();
    feed(bytes);
    if (!repaintTimer->isActive())
        repaintTimer->start();
    lastOutputMs = QDateTime::currentMSecsSinceEpoch();
    flushPendingInput();
    emit outputActivity();
}

void TerminalWidget::onRepaintTick()
{
    updateScrollRange();
    if (followOutput)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void TerminalWidget::onFinished()
{
    blinkTimer->stop();
    emit finished();
}

void TerminalWidget::flushPendingInput()
{
    if (pendingInputTimer)
        pendingInputTimer->stop();
    if (session && !pendingInput.isEmpty()) {
        session->write(pendingInput.toUtf8());
        pendingInput.clear();
    }
}

void TerminalWidget::writeToSession(const QByteArray &bytes)
{
    if (session)
        session->write(bytes);
}

void TerminalWidget::sendText(const QString &text)
{
    if (!session && hibernated) {
        noFocusOnStart = true;
        startIfPending();
        noFocusOnStart = false;
    }
    if (!session || !pendingInput.isEmpty()) {
        pendingInput.append(text);
        return;
    }
    session->write(text.toUtf8());
}

QByteArray TerminalWidget::commandForTerminal(const QString &input, bool bracketed)
{
    QString text = input;
    static const QRegularExpression fence(QStringLiteral("```[^\\n]*\\n([\\s\\S]*?)```"));
    const QRegularExpressionMatch m = fence.match(text);
    if (m.hasMatch())
        text = m.captured(1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QString clean;
    clean.reserve(text.size());
    for (QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            clean.append(c);
        else if (u == u'\t')
            clean.append(QLatin1Char(' '));
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F))
            continue;
        else
            clean.append(c);
    }
    while (!clean.isEmpty() && clean.back().isSpace())
        clean.chop(1);
    if (bracketed)
        return pasteBytes(clean, true);
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return clean.toUtf8();
}

void TerminalWidget::typeCommand(const QString &text)
{
    const QByteArray bytes = commandForTerminal(text, bracketedPaste);
    if (!bytes.isEmpty())
        sendText(QString::fromUtf8(bytes));
}

bool TerminalWidget::ensureRunning()
{
    if (!session && hibernated) {
        noFocusOnStart = true;
        startIfPending();
        noFocusOnStart = false;
        return session != nullptr;
    }
    return isRunning();
}

bool TerminalWidget::isRunning() const
{
    return session && session->isRunning();
}

void TerminalWidget::hibernate(const QString &resumeCommandLine)
{
    if (!session || resumeCommandLine.trimmed().isEmpty())
        return;
    disconnect(session, nullptr, this, nullptr);
    blinkTimer->stop();
    delete session;
    session = nullptr;
    hibernated = true;
    feed(QByteArrayLiteral("\r\n\x1b[90m"));
    feed(tr("[Orvelle] Sessão hibernada para liberar memória. Ela é retomada sozinha ao voltar "
            "para esta aba.")
             .toUtf8());
    feed(QByteArrayLiteral("\x1b[0m\r\n"));
    updateScrollRange();
    viewport()->update();
    commandLine = resumeCommandLine;
    startPending = true;
    resumeKeepsScreen = true;
}

void TerminalWidget::showBusyOverlay(const QString &text)
{
    if (outputSeen)
        return;
    busyText = text;
    if (!busyOverlay) {
        busyOverlay = new QLabel(viewport());
        busyOverlay->setAlignment(Qt::AlignCenter);
        busyOverlay->setStyleSheet(
            QStringLiteral("color:#9da5b4; background:#252526; border:1px solid #3c3c3c;"
                           "border-radius:6px; padding:8px 16px;"));
        busyOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!busyTimer) {
        busyTimer = new QTimer(this);
        busyTimer->setInterval(busyMs);
        connect(busyTimer, &QTimer::timeout, this, [this] {
            static constexpr char16_t frames[8]
                = {0x280B, 0x2819, 0x2839, 0x2838, 0x283C, 0x2834, 0x2826, 0x2827};
            busyOverlay->setText(QChar(frames[busyFrame % 8]) + QLatin1Char(' ') + busyText);
            ++busyFrame;
            centreBusyOverlay();
        });
    }
    busyOverlay->setText(QChar(0x280B) + QLatin1Char(' ') + text);
    busyOverlay->show();
    centreBusyOverlay();
    busyTimer->start();
}

void TerminalWidget::centreBusyOverlay()
{
    if (!busyOverlay || !busyOverlay->isVisible())
        return;
    busyOverlay->adjustSize();
    busyOverlay->move((viewport()->width() - busyOverlay->width()) / 2,
                      (viewport()->height() - busyOverlay->height()) / 2);
}

void TerminalWidget::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    blinkOn = true;
    viewport()->update();
    emit focusReceived();
}

void TerminalWidget::focusOutEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

void TerminalWidget::showEvent(QShowEvent *e)
{
    QAbstractScrollArea::showEvent(e);
    startIfPending();
}

void TerminalWidget::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    layoutHeader();
    fitToViewport();
    startIfPending();
    centreBusyOverlay();
    repositionFindBar();
}

bool TerminalWidget::focusNextPrevChild(bool)
{
    return false;
}
