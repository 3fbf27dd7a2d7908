#include "terminal/run/runoutputpanel.h"

#include "app/config/fonts.h"
#include "app/runtime/powerguard.h"
#include "app/runtime/shortcutclaim.h"
#include "app/text/streamdecoder.h"
#include "codeintel/runners/scriptrunners.h"
#include "codeintel/runners/treejob.h"
#include "editors/code/codeeditor.h"
#include "window/icons/icons.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcessEnvironment>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int kMaxLines = 20000;
constexpr int kMaxLineLength = 65536;
constexpr int kMaxScannedLine = 4096;
constexpr int kMaxMarks = 5000;
constexpr int kMaxAiOutput = 8000;

RunOutputPanel::AskAiHandler &askAiHandler()
{
    static RunOutputPanel::AskAiHandler handler;
    return handler;
}

} // namespace

void RunOutputPanel::setAskAiHandler(AskAiHandler handler)
{
    askAiHandler() = std::move(handler);
}

RunOutputPanel::RunOutputPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("runOutputBar"));
    m_bar->setMovable(false);
    m_bar->setFloatable(false);
    m_bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_bar->setIconSize(QSize(16, 16));
    m_bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto action = [this](const char *name, const QString &text, const QString &icon) {
        auto *a = m_bar->addAction(icons::icon(icon), text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    m_stop = action("runStopAct", tr("Parar"), QStringLiteral("cross-octagon.png"));
    connect(m_stop, &QAction::triggered, this, &RunOutputPanel::stop);
    m_restart = action("runRestartAct", tr("Reiniciar"), QStringLiteral("arrow-circle.png"));
    connect(m_restart, &QAction::triggered, this, &RunOutputPanel::restart);
    m_clear = action("runClearAct", tr("Limpar"), QStringLiteral("broom.png"));
    connect(m_clear, &QAction::triggered, this, &RunOutputPanel::clearOutput);
    m_bar->addSeparator();
    m_prev = action("runPrevErrorAct", tr("Erro anterior"), QStringLiteral("arrow-090.png"));
    m_prev->setToolTip(tr("Erro anterior (Shift+F8)"));
    connect(m_prev, &QAction::triggered, this, &RunOutputPanel::goToPrevError);
    m_next = action("runNextErrorAct", tr("Próximo erro"), QStringLiteral("arrow-270.png"));
    m_next->setToolTip(tr("Próximo erro (F8)"));
    connect(m_next, &QAction::triggered, this, &RunOutputPanel::goToNextError);
    m_askAi = action("runAskAiAct", tr("Perguntar à IA"), QStringLiteral("wand.png"));
    m_askAi->setToolTip(tr("Enviar o erro e o trecho de código para a IA explicar e corrigir"));
    m_askAi->setEnabled(false);
    m_askAi->setVisible(bool(askAiHandler()));
    connect(m_askAi, &QAction::triggered, this, &RunOutputPanel::askAi);
    m_status = new QLabel(m_bar);
    m_status->setObjectName(QStringLiteral("runOutputStatus"));
    m_status->setContentsMargins(8, 0, 8, 0);
    m_bar->addWidget(m_status);
    addAction(m_prev);
    addAction(m_next);
    layout->addWidget(m_bar);

    m_view = new QPlainTextEdit(this);
    m_view->setObjectName(QStringLiteral("runOutputView"));
    m_view->setReadOnly(true);
    m_view->setFont(fonts::monospaceFont(0));
    m_view->setMaximumBlockCount(kMaxLines);
    m_view->setMouseTracking(true);
    m_view->viewport()->setMouseTracking(true);
    m_view->viewport()->installEventFilter(this);
    layout->addWidget(m_view, 1);

    shortcutclaim::claim(this,
                         {QKeySequence(Qt::Key_F8), QKeySequence(Qt::SHIFT | Qt::Key_F8)},
                         [this](const QKeySequence &pressed) {
                             if (pressed[0].keyboardModifiers() & Qt::ShiftModifier)
                                 goToPrevError();
                             else
                                 goToNextError();
                         });
    updateActions();
}

RunOutputPanel::~RunOutputPanel()
{
    discardProcess();
    releaseKeepAwake();
}

void RunOutputPanel::discardProcess()
{
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    scriptrun::disposeProcess(process);
}

bool RunOutputPanel::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

QString RunOutputPanel::outputText() const
{
    return m_view->toPlainText();
}

QString RunOutputPanel::statusText() const
{
    return m_status->text();
}

void RunOutputPanel::run(const QString &program,
                         const QStringList &arguments,
                         const QString &workingFolder,
                         const QString &displayText,
                         const QStringList &environment,
                         const QString &nativeArguments)
{
    if (isRunning())
        discardProcess();
    m_stopRequested = false;
    m_program = program;
    m_arguments = arguments;
    m_nativeArguments = nativeArguments;
    m_workingFolder = workingFolder;
    m_environment = environment;

    clearOutput();
    m_decoder.reset();
    QString echo = displayText;
    if (echo.isEmpty()) {
        echo = program;
        if (!arguments.isEmpty())
            echo += QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        if (!nativeArguments.isEmpty())
            echo += QLatin1Char(' ') + nativeArguments;
    }
    m_view->appendPlainText(QStringLiteral("▶ ") + echo);
    m_pendingBreak = true;

    if (!m_process) {
        m_process = new QProcess(this);
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        scriptrun::attachKillOnCloseJob(m_process);
        connect(m_process, &QProcess::readyRead, this, &RunOutputPanel::readOutput);
        connect(m_process, &QProcess::finished, this, &RunOutputPanel::onFinished);
        connect(m_process, &QProcess::errorOccurred, this, &RunOutputPanel::onError);
    }
    m_process->setWorkingDirectory(workingFolder);
    if (environment.isEmpty()) {
        m_process->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    } else {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : environment) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        m_process->setProcessEnvironment(env);
    }
    if (!m_keepAwake) {
        PowerGuard::instance()->acquire();
        m_keepAwake = true;
    }
    m_elapsed.restart();
    setStatus(tr("Executando..."), 0);
#ifdef Q_OS_WIN
    m_process->setNativeArguments(nativeArguments);
#endif
    m_process->start(program, arguments, QIODevice::ReadWrite);
    emit runStarted();
    updateActions();
}

void RunOutputPanel::readOutput()
{
    if (!m_process)
        return;
    const QByteArray bytes = m_process->readAll();
    if (bytes.isEmpty())
        return;
    if (!m_decoder)
        m_decoder = std::make_unique<textcodec::StreamDecoder>();
    QString text = m_decoder->decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    appendText(text);
}

void RunOutputPanel::appendText(const QString &text)
{
    QTextCursor cursor(m_view->document());
    cursor.movePosition(QTextCursor::End);
    if (m_pendingBreak) {
        cursor.insertText(QStringLiteral("\n"));
        m_pendingBreak = false;
    }
    cursor.insertText(text);
    // No line grows without bound: a program that never prints a line end still wraps.
    if (m_view->document()->lastBlock().length() > kMaxLineLength)
        cursor.insertText(QStringLiteral("\n"));
    m_view->moveCursor(QTextCursor::End);
    refreshLinks();
}

void RunOutputPanel::appendLine(const QString &line)
{
    m_pendingBreak = false;
    QTextCursor cursor(m_view->document());
    cursor.movePosition(QTextCursor::End);
    if (!cursor.block().text().isEmpty())
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(line);
    m_view->moveCursor(QTextCursor::End);
}

void RunOutputPanel::releaseKeepAwake()
{
    if (!m_keepAwake)
        return;
    m_keepAwake = false;
    PowerGuard::instance()->release();
}

void RunOutputPanel::onFinished(int exitCode, QProcess::ExitStatus status)
{
    readOutput();
    const QString seconds = QLocale().toString(double(m_elapsed.elapsed()) / 1000.0, 'f', 2);
    releaseKeepAwake();
    const bool stopped = m_stopRequested;
    m_stopRequested = false;
    if (status == QProcess::CrashExit || stopped) {
        appendLine(tr("✘ interrompido · %1 s").arg(seconds));
        setStatus(tr("Interrompido · %1 s").arg(seconds), 2);
        emit runFinished(-1);
        endRun(true);
        return;
    }
    appendLine(tr("%1 código %2 · %3 s")
                   .arg(exitCode == 0 ? QStringLiteral("✔") : QStringLiteral("✘"))
                   .arg(exitCode)
                   .arg(seconds));
    setStatus(tr("Código %1 · %2 s").arg(exitCode).arg(seconds), exitCode == 0 ? 1 : 2);
    emit runFinished(exitCode);
    endRun(exitCode != 0);
}

void RunOutputPanel::onError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart || !m_process)
        return;
    releaseKeepAwake();
    appendLine(tr("✘ não foi possível iniciar %1: %2").arg(m_program, m_process->errorString()));
    setStatus(tr("Não foi possível iniciar o programa"), 2);
    emit runFinished(-1);
    endRun(true);
}

void RunOutputPanel::endRun(bool failed)
{
    updateActions();
    m_askAi->setEnabled(failed);
}

void RunOutputPanel::setStatus(const QString &text, int colour)
{
    m_status->setText(text);
    if (colour == 0) {
        m_status->setStyleSheet(QString());
        return;
    }
    const bool dark = palette().color(QPalette::Window).lightness() <= 127;
    QColor c;
    if (colour == 1)
        c = dark ? QColor(129, 199, 132) : QColor(46, 125, 50);
    else
        c = dark ? QColor(229, 115, 115) : QColor(198, 40, 40);
    m_status->setStyleSheet(QStringLiteral("color:%1").arg(c.name()));
}

void RunOutputPanel::updateActions()
{
    m_stop->setEnabled(isRunning());
    m_restart->setEnabled(!isRunning() && !m_program.isEmpty());
    const bool any = !m_locations.isEmpty();
    m_prev->setEnabled(any);
    m_next->setEnabled(any);
    m_next->setToolTip(
        any ? tr("Próximo erro (F8) — %n encontrado(s)", nullptr, int(m_locations.size()))
            : tr("Próximo erro (F8)"));
}

void RunOutputPanel::stop()
{
    if (!isRunning())
        return;
    m_stopRequested = true;
    scriptrun::killProcessTree(m_process);
}

void RunOutputPanel::restart()
{
    if (isRunning() || m_program.isEmpty())
        return;
    run(m_program, m_arguments, m_workingFolder, QString(), m_environment, m_nativeArguments);
}

void RunOutputPanel::clearOutput()
{
    m_view->clear();
    m_pendingBreak = false;
    m_locations.clear();
    m_marks.clear();
    m_provisional = 0;
    m_exists.clear();
    m_scan = QTextCursor();
    m_current = -1;
    m_view->setExtraSelections({});
    updateActions();
}

// ---- links

void RunOutputPanel::refreshLinks()
{
    QTextDocument *doc = m_view->document();
    if (m_scan.isNull() || m_scan.document() != doc) {
        m_scan = QTextCursor(doc);
        m_scan.setKeepPositionOnInsert(true);
    }
    bool changed = false;
    if (m_provisional > 0) {
        m_locations.resize(m_marks.size());
        changed = true;
    }
    m_provisional = 0;
    for (int i = 0; i < m_marks.size();) {
        const QTextCursor &mark = m_marks.at(i);
        if (!mark.hasSelection()) {
            m_marks.removeAt(i);
            m_locations.removeAt(i);
            changed = true;
            continue;
        }
        if (m_locations[i].start != mark.selectionStart()) {
            m_locations[i].start = mark.selectionStart();
            changed = true;
        }
        ++i;
    }
    const QTextBlock last = doc->lastBlock();
    for (QTextBlock block = doc->findBlock(m_scan.position()); block.isValid() && block != last;
         block = block.next()) {
        if (scanLine(block.text(), block.position(), true) > 0)
            changed = true;
    }
    m_scan.setPosition(last.position());
    m_provisional = scanLine(last.text(), last.position(), false);
    if (!changed && m_provisional == 0)
        return;

    QList<QTextEdit::ExtraSelection> selections;
    const QColor link = palette().color(QPalette::Link);
    for (const outputlinks::Location &location : std::as_const(m_locations)) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(doc);
        selection.cursor.setPosition(location.start);
        selection.cursor.setPosition(location.start + location.length, QTextCursor::KeepAnchor);
        selection.format.setForeground(link);
        selection.format.setFontUnderline(true);
        selections.append(selection);
    }
    m_view->setExtraSelections(selections);
    if (m_current >= m_locations.size())
        m_current = -1;
    updateActions();
}

int RunOutputPanel::scanLine(const QString &text, int position, bool confirmed)
{
    if (text.isEmpty() || text.size() > kMaxScannedLine)
        return 0;
    int added = 0;
    for (outputlinks::Location location : outputlinks::findLinks(text)) {
        if (confirmed && m_marks.size() >= kMaxMarks)
            break;
        const QString resolved = outputlinks::resolvePath(location.filePath, m_workingFolder);
        auto found = m_exists.constFind(resolved);
        if (found == m_exists.constEnd())
            found = m_exists.insert(resolved, QFileInfo(resolved).isFile());
        if (!found.value())
            continue;
        location.filePath = resolved;
        location.start += position;
        if (confirmed) {
            QTextCursor mark(m_view->document());
            mark.setPosition(location.start);
            mark.setPosition(location.start + location.length, QTextCursor::KeepAnchor);
            m_marks.append(mark);
        }
        m_locations.append(location);
        ++added;
    }
    return added;
}

int RunOutputPanel::locationAt(int position) const
{
    for (int i = 0; i < m_locations.size(); ++i) {
        const outputlinks::Location &l = m_locations.at(i);
        if (position >= l.start && position < l.start + l.length)
            return i;
    }
    return -1;
}

bool RunOutputPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view->viewport() || m_locations.isEmpty())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int at
            = locationAt(m_view->cursorForPosition(mouse->position().toPoint()).position());
        m_view->viewport()->setCursor(at >= 0 ? Qt::PointingHandCursor : Qt::IBeamCursor);
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (event->type() == QEvent::MouseButtonRelease
            && !(mouse->modifiers() & Qt::ControlModifier))
            break;
        const int at
            = locationAt(m_view->cursorForPosition(mouse->position().toPoint()).position());
        if (at < 0)
            break;
        m_current = at;
        const outputlinks::Location &l = m_locations.at(at);
        emit locationActivated(l.filePath, l.line, l.column);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void RunOutputPanel::goTo(int index)
{
    const int n = int(m_locations.size());
    if (n == 0)
        return;
    index = ((index % n) + n) % n;
    m_current = index;
    const outputlinks::Location l = m_locations.at(index);
    QTextCursor cursor(m_view->document());
    cursor.setPosition(l.start);
    cursor.setPosition(l.start + l.length, QTextCursor::KeepAnchor);
    m_view->setTextCursor(cursor);
    m_view->ensureCursorVisible();
    emit locationActivated(l.filePath, l.line, l.column);
}

void RunOutputPanel::goToNextError()
{
    goTo(m_current < 0 ? 0 : m_current + 1);
}

void RunOutputPanel::goToPrevError()
{
    goTo(m_current < 0 ? int(m_locations.size()) - 1 : m_current - 1);
}

// ---- the question to the AI

RunOutputPanel::Question RunOutputPanel::question() const
{
    Question q;
    q.workingFolder = m_workingFolder;
    const bool hasLocation = !m_locations.isEmpty();
    const QFileInfo subject(hasLocation ? m_locations.first().filePath : m_program);
    const QString key = hasLocation ? subject.suffix() : subject.baseName();
    q.language = CodeEditor::languageDisplayName(key.toLower());
    if (q.language.isEmpty())
        q.language = scriptrun::runnerProgramFor(key);
    if (q.language.isEmpty())
        q.language = key;
    if (hasLocation) {
        const outputlinks::Location &l = m_locations.first();
        q.context = QStringLiteral("%1:%2").arg(QFileInfo(l.filePath).fileName()).arg(l.line);
        QFile file(l.filePath);
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            const int from = qMax(0, l.line - 13);
            const int to = qMin(int(lines.size()) - 1, l.line + 11);
            QStringList numbered;
            for (int i = from; i <= to; ++i)
                numbered << QStringLiteral("%1: %2").arg(i + 1).arg(lines.at(i));
            q.code = numbered.join(QLatin1Char('\n'));
        }
    }
    q.output = m_view->toPlainText();
    if (q.output.size() > kMaxAiOutput)
        q.output = QStringLiteral("…\n") + q.output.right(kMaxAiOutput);
    if (subject.isFile())
        q.filePath = subject.absoluteFilePath();
    return q;
}

void RunOutputPanel::askAi()
{
    if (askAiHandler())
        askAiHandler()(this, question());
}
