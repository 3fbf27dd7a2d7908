// Keys, pastes and mouse reports of TerminalWidget: what the user does that becomes bytes
// for the program.
#include "terminal/widget/terminalwidget.h"

#include "terminal/session/conpty.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

QString TerminalWidget::stripControls(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0D) || u == 0x7F || (u >= 0x80 && u <= 0x9F))
            continue;
        out.append(c);
    }
    return out;
}

int TerminalWidget::pasteLineCount(const QString &input)
{
    QString text = input;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return 0;
    return static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
}

QByteArray TerminalWidget::pasteBytes(const QString &input, bool bracketed)
{
    QString text = input;
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    text = stripControls(text);
    if (!bracketed)
        return text.toUtf8();
    return QByteArrayLiteral("\x1b[200~") + text.toUtf8() + QByteArrayLiteral("\x1b[201~");
}

bool TerminalWidget::pasteText(const QString &text)
{
    if (text.isEmpty())
        return false;
    const int n = pasteLineCount(text);
    if (!bracketedPaste && n > 1) {
        // The box lives on the heap: a terminal closed while it is open deletes it as a child.
        QPointer<TerminalWidget> guard(this);
        QPointer<QMessageBox> box = new QMessageBox(this);
        box->setIcon(QMessageBox::Question);
        box->setWindowTitle(tr("Colar no terminal"));
        box->setText(tr("Colar %n linha(s) no terminal?", nullptr, n));
        box->setInformativeText(
            tr("Este terminal não protege a colagem: cada linha será executada como um comando."));
        QPushButton *paste = box->addButton(tr("Colar"), QMessageBox::AcceptRole);
        paste->setObjectName(QStringLiteral("terminalPasteConfirm"));
        QPushButton *cancel = box->addButton(QMessageBox::Cancel);
        box->setDefaultButton(cancel);
        box->exec();
        if (!guard || !box)
            return false;
        const bool confirmed = box->clickedButton() == paste;
        delete box;
        if (!confirmed)
            return false;
    }
    sendText(QString::fromUtf8(pasteBytes(text, bracketedPaste)));
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    return true;
}

void TerminalWidget::pasteClipboard()
{
    if (!isRunning())
        return;
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        pasteText(text);
}

bool TerminalWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto *ke = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        if ((mods == Qt::ControlModifier && ke->key() == Qt::Key_F)
            || (mods == (Qt::ControlModifier | Qt::ShiftModifier)
                && (ke->key() == Qt::Key_C || ke->key() == Qt::Key_V))) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void TerminalWidget::keyPressEvent(QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    if (ctrl && shift && (e->key() == Qt::Key_C || e->key() == Qt::Key_V)) {
        if (e->key() == Qt::Key_C)
            copySelection();
        else
            pasteClipboard();
        e->accept();
        return;
    }
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_F) {
        toggleFind();
        e->accept();
        return;
    }
    if (!isRunning()) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    const QByteArray p = appCursorKeys ? QByteArrayLiteral("\x1bO") : QByteArrayLiteral("\x1b[");
    QByteArray bytes;
    switch (e->key()) {
    case Qt::Key_Escape:
        bytes = "\x1b";
        break;
    case Qt::Key_Tab:
        bytes = "\t";
        break;
    case Qt::Key_Backtab:
        bytes = "\x1b[Z";
        break;
    case Qt::Key_Backspace:
        bytes = "\x7f";
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        bytes = (ctrl || shift) ? "\n" : "\r";
        break;
    case Qt::Key_Insert:
        bytes = "\x1b[2~";
        break;
    case Qt::Key_Delete:
        bytes = "\x1b[3~";
        break;
    case Qt::Key_Home:
        bytes = p + 'H';
        break;
    case Qt::Key_End:
        bytes = p + 'F';
        break;
    case Qt::Key_Left:
        bytes = p + 'D';
        break;
    case Qt::Key_Up:
        bytes = p + 'A';
        break;
    case Qt::Key_Right:
        bytes = p + 'C';
        break;
    case Qt::Key_Down:
        bytes = p + 'B';
        break;
    case Qt::Key_PageUp:
        bytes = "\x1b[5~";
        break;
    case Qt::Key_PageDown:
        bytes = "\x1b[6~";
        break;
    default:
        if (ctrl && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            bytes = QByteArray(1, char(e->key() - 64));
        else if (!e->text().isEmpty())
            bytes = e->text().toUtf8();
        break;
    }
    if (bytes.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    if (hasSelection()) {
        selStartCol = selEndCol = -1;
        viewport()->update();
    }
    writeToSession(bytes);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    e->accept();
}

bool TerminalWidget::reportMouse(QMouseEvent *e, int kind)
{
    if (mouseMode == 0 || !isRunning())
        return false;
    if (kind == 2) {
        if (mouseMode == 1000)
            return false;
        if (mouseMode == 1002 && e->buttons() == Qt::NoButton)
            return false;
    }
    int code = 0;
    if (kind == 0) {
        if (e->button() == Qt::MiddleButton)
            code = 1;
        else if (e->button() == Qt::RightButton)
            code = 2;
    } else if (kind == 1) {
        code = 3;
    } else {
        code = 32;
    }
    const QPoint pos = e->position().toPoint();
    const int col = qBound(0, (pos.x() - gutterWidth()) / cellWidth, cols - 1);
    const int row = qBound(0, pos.y() / cellHeight, rows - 1);
    QByteArray bytes;
    if (sgrMouse) {
        bytes = QStringLiteral("\x1b[<%1;%2;%3%4")
                    .arg(code)
                    .arg(col + 1)
                    .arg(row + 1)
                    .arg(kind == 1 ? QLatin1Char('m') : QLatin1Char('M'))
                    .toLatin1();
    } else {
        auto coord = [](int v) {
            return v + 1 > 223 ? char(255) : char(v + 33);
        };
        bytes = QByteArrayLiteral("\x1b[M");
        bytes.append(char(code + 32));
        bytes.append(coord(col));
        bytes.append(coord(row));
    }
    writeToSession(bytes);
    return true;
}
