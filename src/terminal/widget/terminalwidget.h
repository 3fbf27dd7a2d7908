#pragma once

#include "terminal/links/termlinks.h"
#include "terminal/screen/terminalcell.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <vector>

class ConPty;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

// One terminal: a screen of cells fed by a program on a pseudo console, painted on the
// viewport, taking keys, pastes and mouse reports. The screen model and the control sequence
// parser are plain members; the program starts once the widget can show it.
class TerminalWidget : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TerminalWidget(QWidget *parent = nullptr);
    ~TerminalWidget() override;

    // ---- session
    bool start(const QString &commandLine, const QString &workingFolder);
    void startIfPending();
    void sendText(const QString &text);
    void typeCommand(const QString &text);
    bool ensureRunning();
    bool isRunning() const;
    void hibernate(const QString &resumeCommandLine);
    void showBusyOverlay(const QString &text);
    bool isHibernated() const { return hibernated; }
    QString lastCommandOutput(int *exitCode = nullptr, bool *finished = nullptr) const;
    QString lastFailedOutput(int *exitCode = nullptr) const;
    QString tailText(int count) const;
    // The folder the shell last reported (OSC 7 or OSC 9;9), empty when none.
    QString reportedFolder() const { return m_reportedFolder; }

    // ---- input
    bool pasteText(const QString &text);
    static int pasteLineCount(const QString &text);
    static QByteArray pasteBytes(const QString &text, bool bracketed);
    static QString stripControls(const QString &text);
    static QByteArray commandForTerminal(const QString &text, bool bracketed);

    // ---- geometry, header, find, selection
    void setHeaderWidget(QWidget *widget);
    QWidget *headerWidget() const { return m_header.data(); }
    void toggleFind();
    void openFind();
    void closeFind();
    QString selectedText() const;
    bool hasSelection() const;
    termlinks::Link linkAtCell(qint64 line, int column) const;
    QMenu *makeContextMenu();
    int gutterWidth() const;

    // ---- the screen model (read by painting, find, links and the owner)
    void feed(const QByteArray &bytes);
    void putChar(char32_t cp);
    void combineMark(char32_t cp);
    void lineFeed();
    void scrollUp(int top, int bottom, int n);
    void scrollDown(int top, int bottom, int n);
    TerminalLine &screenLine(int row);
    TerminalLine blankLine() const;
    TerminalCell blankCell() const;
    void eraseInDisplay(int mode);
    void eraseInLine(int mode);
    void insertChars(int n);
    void deleteChars(int n);
    void eraseChars(int n);
    void insertLines(int n);
    void deleteLines(int n);
    void setAltScreen(bool on);
    void resetModes();
    void fullReset();
    void fitToViewport();
    void updateScrollRange();
    void handleCommandMark(const QByteArray &payload);
    void addCommandMark(const CommandMark &mark);
    QString commandOutput(bool onlyFailed, int *exitCode, bool *finished) const;
    QString lineText(qint64 index, bool oneUnitPerCell) const;
    qint64 lineCount() const;
    static quint32 paletteColor(int index);

    // Members the owner sets directly.
    QMap<QString, QString> environment;
    int scheduledSendCount = 0;
    bool aiTab = false;
    // Whether the next session start takes the keyboard focus; a tab opened in the
    // background leaves it where it is.
    bool takeFocusOnStart = true;
    QString sessionCheckpoint;
    // Turns a file name printed in the terminal into an existing file's path, or empty.
    std::function<QString(const QString &)> fileResolver;
    qint64 lastOutputMs = 0;

    // Screen model.
    std::deque<TerminalLine> lines;
    qint64 droppedLines = 0;
    int scrollbackLimit = 4000;
    std::vector<TerminalLine> altLines;
    bool altScreen = false;
    int rows = 24;
    int cols = 80;
    int cursorRow = 0;
    int cursorCol = 0;
    bool wrapPending = false;
    int savedCol = 0;
    int savedRow = 0;
    int scrollTop = 0;
    int scrollBottom = 23;
    quint32 penFg = TerminalCell::defaultFg;
    quint32 penBg = TerminalCell::defaultBg;
    quint8 penAttrs = TerminalCell::DefaultFg | TerminalCell::DefaultBg;
    bool cursorVisible = true;
    bool appCursorKeys = false;
    int mouseMode = 0;
    bool sgrMouse = false;
    bool bracketedPaste = false;
    bool shellIntegration = true;
    bool markGutter = false;
    qint64 promptLine = -1;
    std::vector<CommandMark> commandMarks;

    // Selection: column -1 means none; lines are store indexes (screen rows on the
    // alternate screen).
    int selStartCol = -1;
    qint64 selStartLine = 0;
    int selEndCol = -1;
    qint64 selEndLine = 0;
    bool selecting = false;
    termlinks::Link hoverLink;
    qint64 hoverRow = -1;

    // Find.
    QString searchQuery;
    QList<termlinks::Match> searchMatches;
    int currentMatch = -1;

    int cellWidth = 1;
    int cellHeight = 1;
    int ascent = 0;

signals:
    void finished();
    void titleChanged(const QString &title);
    void remoteDirChanged(const QString &path);
    void remoteDirReported(const QString &path);
    void producedOutput();
    void outputActivity();
    void focusReceived();
    void scheduleRequested();
    void askAiRequested();
    void urlClicked(const QUrl &url);
    void fileClicked(const QString &path, int line, int column);

public slots:
    void copySelection();
    void pasteClipboard();
    void onData(const QByteArray &bytes);
    void onFinished();

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool focusNextPrevChild(bool next) override;
    bool viewportEvent(QEvent *e) override;

private:
    void startSession();
    void flushPendingInput();
    void resetForNewSession();
    void writeToSession(const QByteArray &bytes);
    void noteOutputSeen();
    void onShellIntegrationChanged();
    void linesDropped(qint64 n);
    qint64 absoluteCursorLine() const;
    int cursorBaseIndex() const;
    bool reportMouse(QMouseEvent *e, int kind);
    void cellAt(const QPoint &pos, qint64 *line, int *column) const;
    bool showMarkToolTip(const QPoint &pos, const QPoint &globalPos);
    void layoutHeader();
    void onRepaintTick();
    void centreBusyOverlay();

    // Parser.
    void parseByte(quint8 b);
    void groundByte(quint8 b);
    void escapeByte(quint8 b);
    void csiByte(quint8 b);
    void oscByte(quint8 b);
    void stringByte(quint8 b);
    void executeCsi(quint8 final);
    void applySgr();
    void executeOsc();
    int param(int i, int def) const;

    // Find.
    void ensureFindBar();
    void runSearch();
    void stepMatch(int step);
    void revealCurrentMatch();
    void updateSearchLabel();
    void repositionFindBar();

    ConPty *session = nullptr;
    QString commandLine;
    QString workingFolder;
    bool startPending = false;
    bool hibernated = false;
    bool resumeKeepsScreen = false;
    bool noFocusOnStart = false;
    bool outputSeen = false;
    QString pendingInput;
    QTimer *pendingInputTimer = nullptr;

    QFont termFont;
    QFont boldFont;
    QTimer *blinkTimer = nullptr;
    bool blinkOn = true;
    QTimer *repaintTimer = nullptr;
    bool followOutput = true;
    QLabel *busyOverlay = nullptr;
    QTimer *busyTimer = nullptr;
    QString busyText;
    int busyFrame = 0;
    QPointer<QWidget> m_header;
    int m_headerHeight = 0;

    // Parser state.
    int parserState = 0;
    QByteArray utf8Bytes;
    int utf8Remaining = 0;
    bool skipNextByte = false;
    QList<int> params;
    QList<bool> paramIsSub;
    bool nextParamIsSub = false;
    int paramValue = 0;
    bool paramHasDigits = false;
    QByteArray intermediates;
    QByteArray oscBuffer;
    bool oscEsc = false;
    bool oscOverflow = false;
    bool stringEsc = false;
    QString m_reportedFolder;

    QWidget *findBar = nullptr;
    QLineEdit *findEdit = nullptr;
    QLabel *findLabel = nullptr;
};
