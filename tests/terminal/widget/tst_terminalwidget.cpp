// The terminal widget with a real shell: start when shown, output, keys, paste, painting,
// hibernation and the find bar.
#include "app/config/appconfig.h"
#include "terminal/widget/terminalwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

namespace {

const QString bash = QStringLiteral("bash --noprofile --norc");

QString screenText(const TerminalWidget &w)
{
    QStringList out;
    for (qint64 i = 0; i < w.lineCount(); ++i)
        out << w.lineText(i, false).trimmed();
    return out.join(QLatin1Char('\n'));
}

bool hasLine(const TerminalWidget &w, const QString &text)
{
    for (qint64 i = 0; i < w.lineCount(); ++i)
        if (w.lineText(i, false).trimmed() == text)
            return true;
    return false;
}

// Output fed straight to the parser, with the view on the live screen as after a session's
// repaint.
void feedLive(TerminalWidget &w, const QByteArray &bytes)
{
    w.feed(bytes);
    w.updateScrollRange();
    w.verticalScrollBar()->setValue(w.verticalScrollBar()->maximum());
}

// A shell terminal shown on screen with a plain prompt.
struct ShownTerminal
{
    TerminalWidget w;
    ShownTerminal()
    {
        w.environment.insert(QStringLiteral("PS1"), QStringLiteral("$ "));
        w.resize(640, 360);
        w.show();
    }
};

} // namespace

class TestTerminalWidget : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        AppConfig::instance();
    }

    void startsOnlyWhenShown()
    {
        TerminalWidget w;
        w.environment.insert(QStringLiteral("PS1"), QStringLiteral("$ "));
        w.resize(640, 360);
        QVERIFY(w.start(bash, QDir::tempPath()));
        QVERIFY(!w.start(bash, QDir::tempPath()));
        QVERIFY(!w.isRunning());
        w.sendText(QStringLiteral("echo queued-$((40+2))\r"));
        QSignalSpy produced(&w, &TerminalWidget::producedOutput);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(w, QStringLiteral("queued-42")), 10000);
        QCOMPARE(produced.count(), 1);
        QVERIFY(w.lastOutputMs > 0);
    }

    void keysReachTheShell()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(w.start(bash, QString()));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(screenText(w).contains(QLatin1String("$")), 10000);
        w.setFocus();
        QTest::keyClicks(&w, QStringLiteral("echo typed-$((2*3))"));
        QTest::keyClick(&w, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(w, QStringLiteral("typed-6")), 10000);
        // The shell sees the widget's size.
        w.sendText(QStringLiteral("stty size\r"));
        const QString size = QStringLiteral("%1 %2").arg(w.rows).arg(w.cols);
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(w, size), 10000);
        w.resize(800, 500);
        QTest::qWait(200);
        const QString bigger = QStringLiteral("%1 %2").arg(w.rows).arg(w.cols);
        QVERIFY(bigger != size);
        w.sendText(QStringLiteral("stty size\r"));
        QTRY_VERIFY2_WITH_TIMEOUT(hasLine(w, bigger), qPrintable(screenText(w)), 10000);
        QSignalSpy finished(&w, &TerminalWidget::finished);
        w.sendText(QStringLiteral("exit\r"));
        QVERIFY(finished.wait(10000));
        QVERIFY(w.isRunning());
    }

    void keysAreEncoded()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(w.start(QStringLiteral("bash --noprofile --norc -c \"stty -echo; exec cat -v\""),
                        QString()));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.isRunning());
        QTest::qWait(300);
        w.setFocus();
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&w, Qt::Key_Up);
        QTest::keyClick(&w, Qt::Key_Left, Qt::ControlModifier);
        QTest::keyClick(&w, Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(&w, Qt::Key_Delete);
        QTest::keyClick(&w, Qt::Key_PageUp);
        QTest::keyClick(&w, Qt::Key_Escape);
        QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("é"));
        QApplication::sendEvent(&w, &accented);
        QTest::keyClick(&w, Qt::Key_Return);
        QTRY_VERIFY2_WITH_TIMEOUT(hasLine(w, QStringLiteral("^A^F^[[A^[[D^[[Z^[[3~^[[5~^[M-CM-)")),
                                  qPrintable(screenText(w)),
                                  10000);
        // Application cursor keys send SS3; Page Up does not change.
        w.feed("\x1b[?1h");
        QTest::keyClick(&w, Qt::Key_Up);
        QTest::keyClick(&w, Qt::Key_Home);
        QTest::keyClick(&w, Qt::Key_PageUp);
        QTest::keyClick(&w, Qt::Key_Return, Qt::ShiftModifier);
        QTRY_VERIFY2_WITH_TIMEOUT(
            hasLine(w, QStringLiteral("^[OA^[OH^[[5~")), qPrintable(screenText(w)), 10000);
    }

    void paintsTheScreen()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.feed("\x1b[41m  RED  \x1b[0m plain");
        w.updateScrollRange();
        w.verticalScrollBar()->setValue(w.verticalScrollBar()->maximum());
        const QImage image = w.viewport()->grab().toImage();
        const QColor red = QColor::fromRgba(TerminalWidget::paletteColor(1));
        QCOMPARE(image.pixelColor(w.cellWidth / 2, w.cellHeight / 2), red);
        QCOMPARE(image.pixelColor(w.cellWidth * 20, w.cellHeight * 5),
                 QColor::fromRgba(TerminalCell::defaultBg));
        bool glyph = false;
        for (int x = w.cellWidth * 10; x < w.cellWidth * 14 && !glyph; ++x)
            for (int y = 0; y < w.cellHeight && !glyph; ++y)
                glyph = image.pixelColor(x, y) != QColor::fromRgba(TerminalCell::defaultBg);
        QVERIFY(glyph);
    }

    void startFailureShowsRedLine()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QSignalSpy finished(&w, &TerminalWidget::finished);
        QVERIFY(w.start(QStringLiteral("no-such-shell-orvelle"), QString()));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.isRunning());
        QVERIFY(screenText(w).contains(
            QStringLiteral("[Orvelle] Não foi possível iniciar: no-such-shell-orvelle")));
        qint64 row = 0;
        while (row < w.lineCount()
               && !w.lineText(row, false).startsWith(QLatin1String("[Orvelle]")))
            ++row;
        QVERIFY(row < w.lineCount());
        const TerminalCell &c = w.lines[static_cast<size_t>(row)][0];
        QVERIFY(!(c.attrs & TerminalCell::DefaultFg));
        QCOMPARE(c.fg, TerminalWidget::paletteColor(1));
        QTest::qWait(100);
        QCOMPARE(finished.count(), 0);
    }

    void hibernateKeepsScreenAndResumes()
    {
        QTemporaryDir dir;
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QSignalSpy produced(&w, &TerminalWidget::producedOutput);
        QSignalSpy finished(&w, &TerminalWidget::finished);
        QVERIFY(w.start(bash, dir.path()));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.sendText(QStringLiteral("echo before-sleep\r"));
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(w, QStringLiteral("before-sleep")), 10000);
        w.hibernate(QString());
        QVERIFY(w.isRunning());
        w.hide();
        w.hibernate(bash);
        QVERIFY(w.isHibernated());
        QVERIFY(!w.isRunning());
        QVERIFY(screenText(w).contains(QStringLiteral("Sessão hibernada")));
        QVERIFY(hasLine(w, QStringLiteral("before-sleep")));
        // Sending text resumes it while hidden, without the focus.
        w.sendText(QStringLiteral("echo resumed-in-$PWD\r"));
        QVERIFY(w.isRunning());
        const QString expected = QStringLiteral("resumed-in-") + QDir(dir.path()).canonicalPath();
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(w, expected), 10000);
        QVERIFY(hasLine(w, QStringLiteral("before-sleep")));
        QCOMPARE(produced.count(), 1);
        QCOMPARE(finished.count(), 0);
    }

    void typeCommandAndPasteBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bracketed");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("fenced block")
            << "Run this:\n```bash\nls -la\n```\nthen more\n```\nsecond\n```" << false
            << QByteArray("ls -la");
        QTest::newRow("two lines unbracketed") << "echo a\r\necho b\n"
                                               << false << QByteArray("echo a echo b");
        QTest::newRow("two lines bracketed")
            << "echo a\necho b" << true << QByteArray("\x1b[200~echo a\recho b\x1b[201~");
        QTest::newRow("controls dropped") << "a\tb\x01\x7f" << false << QByteArray("a b");
    }
    void typeCommandAndPasteBytes()
    {
        QFETCH(QString, text);
        QFETCH(bool, bracketed);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TerminalWidget::commandForTerminal(text, bracketed), bytes);
    }

    void pasteHelpers()
    {
        QCOMPARE(TerminalWidget::pasteLineCount(QStringLiteral("a\r\nb\nc")), 3);
        QCOMPARE(TerminalWidget::pasteLineCount(QStringLiteral("word\n")), 1);
        QCOMPARE(TerminalWidget::pasteLineCount(QStringLiteral("\n\n")), 0);
        QCOMPARE(TerminalWidget::pasteBytes(QStringLiteral("a\r\nb\nc"), false),
                 QByteArray("a\rb\rc"));
        QCOMPARE(TerminalWidget::pasteBytes(QStringLiteral("x\x1by"), true),
                 QByteArray("\x1b[200~xy\x1b[201~"));
        QCOMPARE(TerminalWidget::stripControls(QStringLiteral("a\tb\rc\nd\x1b\x7f\u0085e")),
                 QStringLiteral("a\tb\rcde"));
    }

    void multiLinePasteAsksFirst()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(w.start(bash, QString()));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY_WITH_TIMEOUT(screenText(w).contains(QLatin1String("$")), 10000);
        w.sendText(QStringLiteral("bind 'set enable-bracketed-paste off'\r"));
        QTest::qWait(300);
        QVERIFY(!w.bracketedPaste);
        auto answer = [](const QString &button) {
            QTimer::singleShot(50, [button] {
                for (QWidget *top : QApplication::topLevelWidgets()) {
                    auto *box = qobject_cast<QMessageBox *>(top);
                    if (!box || !box->isVisible())
                        continue;
                    for (QAbstractButton *b : box->buttons())
                        if (b->text() == button
                            || (button.isEmpty() && box->buttonRole(b) == QMessageBox::RejectRole))
                            b->click();
                }
            });
        };
        answer(QString());
        QVERIFY(!w.pasteText(QStringLiteral("echo no1\necho no2\n")));
        answer(QStringLiteral("Colar"));
        QVERIFY(w.pasteText(QStringLiteral("echo p1\r\necho p2\n")));
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(w, QStringLiteral("p1")), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(hasLine(w, QStringLiteral("p2")), 10000);
        QVERIFY(!hasLine(w, QStringLiteral("no1")));
    }

    void terminalClosedDuringPasteQuestion()
    {
        // The terminal goes while its paste question is open: nothing is sent, nothing crashes.
        auto *w = new TerminalWidget;
        w->resize(640, 360);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QPointer<TerminalWidget> guard(w);
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, &poll, [&poll, w] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (qobject_cast<QMessageBox *>(top) && top->isVisible()) {
                    poll.stop();
                    delete w;
                    return;
                }
            }
        });
        poll.start();
        QVERIFY(!w->pasteText(QStringLiteral("echo a\necho b")));
        QVERIFY(guard.isNull());
    }

    void selectionAndCopy()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        feedLive(w, "first line\r\nsrc/app.ts:12:5 here\r\n");
        QApplication::clipboard()->setText(QStringLiteral("keep"));
        QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("keep"));
        const int y1 = w.cellHeight + w.cellHeight / 2;
        QTest::mouseDClick(w.viewport(), Qt::LeftButton, {}, QPoint(w.cellWidth * 3 + 1, y1));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("src/app.ts:12:5"));
        // A drag from bottom right to top left copies what the reverse drag copies.
        const QPoint a(w.cellWidth * 6 + 1, w.cellHeight / 2);
        const QPoint b(w.cellWidth * 2 + 1, y1);
        QTest::mousePress(w.viewport(), Qt::LeftButton, {}, b);
        QMouseEvent move(QEvent::MouseMove,
                         a,
                         w.viewport()->mapToGlobal(a),
                         Qt::NoButton,
                         Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w.viewport(), &move);
        QTest::mouseRelease(w.viewport(), Qt::LeftButton, {}, a);
        QCOMPARE(w.selectedText(), QStringLiteral("line\nsrc"));
        w.copySelection();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("line\nsrc"));
        // Double-clicking a blank cell does nothing.
        QTest::mouseDClick(
            w.viewport(), Qt::LeftButton, {}, QPoint(w.cellWidth * 40 + 1, w.cellHeight * 4));
        QCOMPARE(w.selectedText(), QStringLiteral("line\nsrc"));
    }

    void ctrlClickOpensLinks()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("main.c")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ShownTerminal t;
        TerminalWidget &w = t.w;
        w.fileResolver = [&dir](const QString &name) {
            const QString p = QDir(dir.path()).filePath(name);
            return QFileInfo(p).isFile() ? p : QString();
        };
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        feedLive(w, "see https://example.org/x). and main.c:12:5: warning\r\n");
        QSignalSpy urls(&w, &TerminalWidget::urlClicked);
        QSignalSpy files(&w, &TerminalWidget::fileClicked);
        const int y = w.cellHeight / 2;
        QTest::mouseClick(
            w.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(w.cellWidth * 8 + 1, y));
        QCOMPARE(urls.count(), 1);
        QCOMPARE(urls.at(0).at(0).toUrl(), QUrl(QStringLiteral("https://example.org/x")));
        const int col = QStringLiteral("see https://example.org/x). and ").size();
        QTest::mouseClick(w.viewport(),
                          Qt::LeftButton,
                          Qt::ControlModifier,
                          QPoint(w.cellWidth * (col + 2) + 1, y));
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.at(0).at(0).toString(), QStringLiteral("main.c"));
        QCOMPARE(files.at(0).at(1).toInt(), 12);
        QCOMPARE(files.at(0).at(2).toInt(), 5);
        // Plain text under Ctrl falls through to the selection.
        QTest::mouseClick(
            w.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(w.cellWidth * 1 + 1, y));
        QCOMPARE(urls.count(), 1);
        QCOMPARE(files.count(), 1);
    }

    void mouseReports()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(w.start(QStringLiteral("cat -v"), QString()));
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.isRunning());
        w.feed("\x1b[?1000h\x1b[?1006h");
        QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, QPoint(w.cellWidth * 3 + 1, 1));
        QVERIFY(!w.hasSelection());
        w.sendText(QStringLiteral("\r"));
        QTRY_VERIFY_WITH_TIMEOUT(screenText(w).contains(QLatin1String("^[[<0;4;1M^[[<3;4;1m")),
                                 10000);
        // With Shift the drag selects locally.
        QTest::mousePress(w.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(1, 1));
        const QPoint to(w.cellWidth * 4 + 1, 1);
        QMouseEvent move(QEvent::MouseMove,
                         to,
                         w.viewport()->mapToGlobal(to),
                         Qt::NoButton,
                         Qt::LeftButton,
                         Qt::ShiftModifier);
        QApplication::sendEvent(w.viewport(), &move);
        QTest::mouseRelease(w.viewport(), Qt::LeftButton, Qt::ShiftModifier, to);
        QVERIFY(w.hasSelection());
        // The byte form caps coordinates past 223 at 255.
        w.resize(w.cellWidth * 260, 200);
        QTRY_VERIFY(w.cols >= 251);
        w.feed("\x1b[?1006l");
        QTest::mouseClick(w.viewport(), Qt::LeftButton, {}, QPoint(w.cellWidth * 250 + 1, 1));
        w.sendText(QStringLiteral("\r"));
        QTRY_VERIFY_WITH_TIMEOUT(screenText(w).contains(QLatin1String("^[[M M-^?!^[[M#M-^?!")),
                                 10000);
    }

    void findBar()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        feedLive(w, "ERROR one\r\nfine\r\nError two err\r\n");
        w.setFocus();
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        auto *edit = w.findChild<QLineEdit *>(QStringLiteral("terminalFindEdit"));
        auto *label = w.findChild<QLabel *>(QStringLiteral("terminalFindLabel"));
        QVERIFY(edit && label);
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, QStringLiteral("err"));
        QCOMPARE(w.searchMatches.size(), 3);
        QCOMPARE(label->text(), QStringLiteral("1/3"));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(label->text(), QStringLiteral("3/3"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(label->text(), QStringLiteral("1/3"));
        QTest::keyClicks(edit, QStringLiteral("zzz"));
        QCOMPARE(label->text(), QStringLiteral("0 resultados"));
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(w.searchMatches.isEmpty());
        QCOMPARE(w.searchQuery, QStringLiteral("errzzz"));
    }

    void markToolTips_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<bool>("done");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("duration");
        QTest::newRow("999 ms") << qint64(999) << true << 0 << "Sucesso (código de saída 0)"
                                << "Duração: 999 ms";
        QTest::newRow("seconds") << qint64(59999) << true << 2 << "Erro (código de saída 2)"
                                 << "Duração: 60,0 s";
        QTest::newRow("minutes") << qint64(60000) << true << 0 << "Sucesso (código de saída 0)"
                                 << "Duração: 1 min 0 s";
        QTest::newRow("running") << qint64(0) << false << -1 << "Comando em execução…"
                                 << "";
    }
    void markToolTips()
    {
        QFETCH(qint64, ms);
        QFETCH(bool, done);
        QFETCH(int, exitCode);
        QFETCH(QString, first);
        QFETCH(QString, duration);
        QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        feedLive(w, "\x1b]133;A\x07$ x\r\n");
        QVERIFY(w.markGutter);
        QCOMPARE(w.gutterWidth(), 14);
        CommandMark mark;
        mark.line = w.droppedLines + qint64(w.lines.size()) - w.rows + 2;
        mark.started = QDateTime::currentDateTime();
        mark.ended = mark.started.addMSecs(ms);
        mark.done = done;
        mark.exitCode = exitCode;
        mark.hasExitCode = done;
        w.commandMarks.push_back(mark);
        const int top = w.verticalScrollBar()->value();
        const int row = int(mark.line - w.droppedLines - top);
        const QPoint pos(5, row * w.cellHeight + 2);
        QHelpEvent help(QEvent::ToolTip, pos, w.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(w.viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        const QStringList lines = QToolTip::text().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), first);
        QVERIFY(lines.value(1).startsWith(QStringLiteral("Início: ")));
        QCOMPARE(lines.value(2), duration);
        QToolTip::hideText();
    }

    void headerStripTakesItsHeight()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int rowsBefore = w.rows;
        auto *banner = new QLabel(QStringLiteral("banner"));
        banner->setMinimumHeight(w.cellHeight * 3);
        w.setHeaderWidget(banner);
        QCOMPARE(banner->parentWidget(), &w);
        QVERIFY(w.viewport()->geometry().top() >= w.cellHeight * 3);
        QVERIFY(w.rows < rowsBefore);
        banner->hide();
        QTRY_COMPARE(w.rows, rowsBefore);
        w.setHeaderWidget(nullptr);
        QVERIFY(!w.headerWidget());
    }

    void busyOverlayUntilFirstOutput()
    {
        ShownTerminal t;
        TerminalWidget &w = t.w;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy produced(&w, &TerminalWidget::producedOutput);
        w.showBusyOverlay(QStringLiteral("Iniciando agente"));
        auto *overlay = w.viewport()->findChild<QLabel *>();
        QVERIFY(overlay && overlay->isVisible());
        QVERIFY(overlay->text().endsWith(QStringLiteral(" Iniciando agente")));
        w.feed("\x1b[31m \r\n");
        QVERIFY(overlay->isVisible());
        w.feed("x");
        QVERIFY(!overlay->isVisible());
        QCOMPARE(produced.count(), 1);
        w.feed("y");
        w.showBusyOverlay(QStringLiteral("again"));
        QVERIFY(!overlay->isVisible());
        QCOMPARE(produced.count(), 1);
    }

    void contextMenuEntries()
    {
        TerminalWidget w;
        QMenu *menu = w.makeContextMenu();
        QStringList texts;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        QCOMPARE(
            texts,
            QStringList(
                {QStringLiteral("Copiar"), QStringLiteral("Colar"), QStringLiteral("Pesquisar")}));
        delete menu;
        connect(&w, &TerminalWidget::scheduleRequested, this, [] {});
        connect(&w, &TerminalWidget::askAiRequested, this, [] {});
        w.scheduledSendCount = 3;
        w.feed("\x1b]133;C\x07oops\r\n\x1b]133;D;1\x07");
        menu = w.makeContextMenu();
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("termAskAi")));
        auto *schedule = menu->findChild<QAction *>(QStringLiteral("termSchedule"));
        QVERIFY(schedule);
        QCOMPARE(schedule->text(), QStringLiteral("Envios agendados (3)…"));
        delete menu;
    }
};

QTEST_MAIN(TestTerminalWidget)
#include "tst_terminalwidget.moc"
