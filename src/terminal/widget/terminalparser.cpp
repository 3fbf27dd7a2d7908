// The control sequence parser of TerminalWidget: a byte-at-a-time state machine over UTF-8
// text with VT sequences, whose state survives between deliveries.
#include "terminal/widget/terminalwidget.h"

#include <QUrl>

namespace {

enum State { Ground = 0, Escape = 1, Csi = 2, Osc = 3, IgnoredString = 4 };

constexpr int maxParams = 32;
constexpr int maxIntermediates = 32;
constexpr int maxParamValue = 9999;
constexpr int maxOsc = 4096;

quint32 rgb(int r, int g, int b)
{
    return 0xFF000000u | (quint32(r & 0xFF) << 16) | (quint32(g & 0xFF) << 8) | quint32(b & 0xFF);
}

} // namespace

quint32 TerminalWidget::paletteColor(int index)
{
    static constexpr quint32 base[16] = {
        0xff000000,
        0xffcd0000,
        0xff00cd00,
        0xffcdcd00,
        0xff244fbf,
        0xffcd00cd,
        0xff00cdcd,
        0xffe5e5e5,
        0xff7f7f7f,
        0xffff0000,
        0xff00ff00,
        0xffffff00,
        0xff5c5cff,
        0xffff00ff,
        0xff00ffff,
        0xffffffff,
    };
    if (index < 0)
        index = 0;
    if (index < 16)
        return base[index];
    if (index < 232) {
        const int k = index - 16;
        auto level = [](int v) {
            return v == 0 ? 0 : 55 + 40 * v;
        };
        return rgb(level(k / 36), level((k / 6) % 6), level(k % 6));
    }
    if (index < 256) {
        const int g = 8 + 10 * (index - 232);
        return rgb(g, g, g);
    }
    return TerminalCell::defaultFg;
}

void TerminalWidget::feed(const QByteArray &bytes)
{
    for (char c : bytes)
        parseByte(static_cast<quint8>(c));
}

void TerminalWidget::parseByte(quint8 b)
{
    switch (parserState) {
    case Escape:
        escapeByte(b);
        break;
    case Csi:
        csiByte(b);
        break;
    case Osc:
        oscByte(b);
        break;
    case IgnoredString:
        stringByte(b);
        break;
    default:
        groundByte(b);
        break;
    }
}

void TerminalWidget::groundByte(quint8 b)
{
    if (utf8Remaining > 0) {
        if ((b & 0xC0) == 0x80) {
            utf8Bytes.append(char(b));
            if (--utf8Remaining == 0) {
                const QList<uint> ucs = QString::fromUtf8(utf8Bytes).toUcs4();
                utf8Bytes.clear();
                putChar(ucs.isEmpty() ? 0xFFFD : char32_t(ucs.front()));
            }
            return;
        }
        utf8Bytes.clear();
        utf8Remaining = 0;
    }
    if (b == 0x1B) {
        parserState = Escape;
        return;
    }
    if (b >= 0x20 && b <= 0x7F) {
        putChar(b);
        return;
    }
    if (b >= 0x80) {
        int more = -1;
        if ((b & 0xE0) == 0xC0)
            more = 1;
        else if ((b & 0xF0) == 0xE0)
            more = 2;
        else if ((b & 0xF8) == 0xF0)
            more = 3;
        if (more > 0) {
            utf8Bytes = QByteArray(1, char(b));
            utf8Remaining = more;
        } else {
            putChar(0xFFFD);
        }
        return;
    }
    switch (b) {
    case 0x08:
        if (cursorCol > 0)
            --cursorCol;
        wrapPending = false;
        break;
    case 0x09:
        cursorCol = qMin(cols - 1, (cursorCol / 8 + 1) * 8);
        break;
    case 0x0A:
    case 0x0B:
    case 0x0C:
        lineFeed();
        wrapPending = false;
        break;
    case 0x0D:
        cursorCol = 0;
        wrapPending = false;
        break;
    default:
        break;
    }
}

void TerminalWidget::escapeByte(quint8 b)
{
    parserState = Ground;
    if (skipNextByte) {
        skipNextByte = false;
        return;
    }
    switch (b) {
    case '[':
        parserState = Csi;
        params.clear();
        paramIsSub.clear();
        intermediates.clear();
        nextParamIsSub = false;
        paramValue = 0;
        paramHasDigits = false;
        break;
    case ']':
        parserState = Osc;
        oscBuffer.clear();
        oscEsc = false;
        oscOverflow = false;
        break;
    case 'P':
    case 'X':
    case '^':
    case '_':
        parserState = IgnoredString;
        stringEsc = false;
        break;
    case '(':
    case ')':
    case '*':
    case '+':
        skipNextByte = true;
        parserState = Escape;
        break;
    case 'c':
        fullReset();
        break;
    case 'M':
        if (cursorRow == scrollTop)
            scrollDown(scrollTop, scrollBottom, 1);
        else if (cursorRow >= 1)
            --cursorRow;
        break;
    case '7':
        savedCol = cursorCol;
        savedRow = cursorRow;
        break;
    case '8':
        cursorCol = qBound(0, savedCol, cols - 1);
        cursorRow = qBound(0, savedRow, rows - 1);
        wrapPending = false;
        break;
    default:
        break;
    }
}

void TerminalWidget::csiByte(quint8 b)
{
    if (b >= '0' && b <= '9') {
        paramValue = qMin(paramValue * 10 + (b - '0'), maxParamValue);
        paramHasDigits = true;
        return;
    }
    if (b == ':' || b == ';') {
        if (params.size() < maxParams) {
            params.append(paramHasDigits ? paramValue : 0);
            paramIsSub.append(nextParamIsSub);
        }
        paramValue = 0;
        paramHasDigits = false;
        nextParamIsSub = b == ':';
        return;
    }
    if ((b >= 0x20 && b <= 0x2F) || b == '<' || b == '=' || b == '>' || b == '?') {
        if (intermediates.size() < maxIntermediates)
            intermediates.append(char(b));
        return;
    }
    if (b >= 0x40 && b <= 0x7E) {
        executeCsi(b);
        parserState = Ground;
        return;
    }
    parserState = Ground;
}

int TerminalWidget::param(int i, int def) const
{
    return i < params.size() && params[i] > 0 ? params[i] : def;
}

void TerminalWidget::executeCsi(quint8 f)
{
    if (paramHasDigits && params.size() < maxParams) {
        params.append(paramValue);
        paramIsSub.append(nextParamIsSub);
    }
    if (intermediates.contains('<') || intermediates.contains('=') || intermediates.contains('>'))
        return;
    const bool priv = intermediates.contains('?');
    if (priv && f != 'J' && f != 'K' && f != 'h' && f != 'l')
        return;
    const int n = param(0, 1);
    switch (f) {
    case '@':
        insertChars(n);
        break;
    case 'A':
        cursorRow = qMax(0, cursorRow - n);
        wrapPending = false;
        break;
    case 'B':
        cursorRow = qMin(rows - 1, cursorRow + n);
        wrapPending = false;
        break;
    case 'C':
        cursorCol = qMin(cols - 1, cursorCol + n);
        wrapPending = false;
        break;
    case 'D':
        cursorCol = qMax(0, cursorCol - n);
        wrapPending = false;
        break;
    case 'E':
        cursorCol = 0;
        cursorRow = qMin(rows - 1, cursorRow + n);
        wrapPending = false;
        break;
    case 'F':
        cursorCol = 0;
        cursorRow = qMax(0, cursorRow - n);
        wrapPending = false;
        break;
    case 'G':
    case '`':
        cursorCol = qBound(0, param(0, 1) - 1, cols - 1);
        wrapPending = false;
        break;
    case 'H':
    case 'f':
        cursorRow = qBound(0, param(0, 1) - 1, rows - 1);
        cursorCol = qBound(0, param(1, 1) - 1, cols - 1);
        wrapPending = false;
        break;
    case 'J':
        eraseInDisplay(params.isEmpty() ? 0 : params[0]);
        break;
    case 'K':
        eraseInLine(params.isEmpty() ? 0 : params[0]);
        break;
    case 'L':
        insertLines(n);
        break;
    case 'M':
        deleteLines(n);
        break;
    case 'P':
        deleteChars(n);
        break;
    case 'S':
        scrollUp(scrollTop, scrollBottom, n);
        break;
    case 'T':
        scrollDown(scrollTop, scrollBottom, n);
        break;
    case 'X':
        eraseChars(n);
        break;
    case 'd':
        cursorRow = qBound(0, param(0, 1) - 1, rows - 1);
        break;
    case 'h':
    case 'l': {
        if (!priv)
            break;
        const bool on = f == 'h';
        for (int mode : std::as_const(params)) {
            switch (mode) {
            case 1:
                appCursorKeys = on;
                break;
            case 25:
                cursorVisible = on;
                break;
            case 47:
            case 1047:
            case 1049:
                setAltScreen(on);
                break;
            case 1000:
            case 1002:
            case 1003:
                mouseMode = on ? mode : 0;
                break;
            case 1006:
                sgrMouse = on;
                break;
            case 2004:
                bracketedPaste = on;
                break;
            default:
                break;
            }
        }
        break;
    }
    case 'm':
        applySgr();
        break;
    case 'r': {
        scrollTop = qBound(0, param(0, 1) - 1, rows - 1);
        const int bottom = param(1, rows) - 1;
        scrollBottom = bottom > rows - 1 ? rows - 1 : qMax(bottom, scrollTop);
        cursorRow = 0;
        cursorCol = 0;
        wrapPending = false;
        break;
    }
    case 's':
        savedCol = cursorCol;
        savedRow = cursorRow;
        break;
    case 'u':
        cursorCol = qBound(0, savedCol, cols - 1);
        cursorRow = qBound(0, savedRow, rows - 1);
        wrapPending = false;
        break;
    default:
        break;
    }
}

void TerminalWidget::applySgr()
{
    if (params.isEmpty()) {
        params.append(0);
        paramIsSub.append(false);
    }
    const int count = params.size();
    int i = 0;
    while (i < count) {
        const int p = params[i];
        QList<int> sub;
        int j = i + 1;
        while (j < count && paramIsSub[j])
            sub.append(params[j++]);
        if (!sub.isEmpty()) {
            if (p == 4) {
                if (sub[0] != 0)
                    penAttrs |= TerminalCell::Underline;
                else
                    penAttrs &= ~TerminalCell::Underline;
            } else if (p == 38 || p == 48) {
                bool set = false;
                quint32 colour = 0;
                if (sub[0] == 5 && sub.size() >= 2) {
                    colour = paletteColor(sub[1]);
                    set = true;
                } else if (sub[0] == 2 && sub.size() == 4) {
                    colour = rgb(sub[1], sub[2], sub[3]);
                    set = true;
                } else if (sub[0] == 2 && sub.size() >= 5) {
                    colour = rgb(sub[2], sub[3], sub[4]);
                    set = true;
                }
                if (set) {
                    if (p == 38) {
                        penFg = colour;
                        penAttrs &= ~TerminalCell::DefaultFg;
                    } else {
                        penBg = colour;
                        penAttrs &= ~TerminalCell::DefaultBg;
                    }
                }
            }
            i = j;
            continue;
        }
        i = j;
        if (p == 0) {
            penFg = TerminalCell::defaultFg;
            penBg = TerminalCell::defaultBg;
            penAttrs = TerminalCell::DefaultFg | TerminalCell::DefaultBg;
        } else if (p == 1) {
            penAttrs |= TerminalCell::Bold;
        } else if (p == 4) {
            penAttrs |= TerminalCell::Underline;
        } else if (p == 7) {
            penAttrs |= TerminalCell::Inverse;
        } else if (p == 22) {
            penAttrs &= ~TerminalCell::Bold;
        } else if (p == 24) {
            penAttrs &= ~TerminalCell::Underline;
        } else if (p == 27) {
            penAttrs &= ~TerminalCell::Inverse;
        } else if (p >= 30 && p <= 37) {
            penFg = paletteColor(p - 30);
            penAttrs &= ~TerminalCell::DefaultFg;
        } else if (p == 38 || p == 48) {
            bool set = false;
            quint32 colour = 0;
            if (i + 1 < count && params[i] == 5) {
                colour = paletteColor(params[i + 1]);
                i += 2;
                set = true;
            } else if (i + 3 < count && params[i] == 2) {
                colour = rgb(params[i + 1], params[i + 2], params[i + 3]);
                i += 4;
                set = true;
            }
            if (set) {
                if (p == 38) {
                    penFg = colour;
                    penAttrs &= ~TerminalCell::DefaultFg;
                } else {
                    penBg = colour;
                    penAttrs &= ~TerminalCell::DefaultBg;
                }
            }
        } else if (p == 39) {
            penFg = TerminalCell::defaultFg;
            penAttrs |= TerminalCell::DefaultFg;
        } else if (p >= 40 && p <= 47) {
            penBg = paletteColor(p - 40);
            penAttrs &= ~TerminalCell::DefaultBg;
        } else if (p == 49) {
            penBg = TerminalCell::defaultBg;
            penAttrs |= TerminalCell::DefaultBg;
        } else if (p >= 90 && p <= 97) {
            penFg = paletteColor(p - 82);
            penAttrs &= ~TerminalCell::DefaultFg;
        } else if (p >= 100 && p <= 107) {
            penBg = paletteColor(p - 92);
            penAttrs &= ~TerminalCell::DefaultBg;
        }
    }
}

void TerminalWidget::oscByte(quint8 b)
{
    if (b == 0x07) {
        executeOsc();
        parserState = Ground;
        return;
    }
    if (oscEsc) {
        oscEsc = false;
        if (b == '\\') {
            executeOsc();
            parserState = Ground;
        } else {
            parserState = Escape;
            escapeByte(b);
        }
        return;
    }
    if (b == 0x1B) {
        oscEsc = true;
        return;
    }
    if (oscBuffer.size() < maxOsc) {
        oscBuffer.append(char(b));
    } else {
        oscOverflow = true;
        oscBuffer.clear();
    }
}

void TerminalWidget::stringByte(quint8 b)
{
    if (stringEsc) {
        stringEsc = false;
        if (b == '\\') {
            parserState = Ground;
        } else {
            parserState = Escape;
            escapeByte(b);
        }
        return;
    }
    if (b == 0x1B)
        stringEsc = true;
    else if (b == 0x18 || b == 0x1A)
        parserState = Ground;
}

void TerminalWidget::executeOsc()
{
    if (oscOverflow)
        return;
    const qsizetype semi = oscBuffer.indexOf(';');
    if (semi < 0)
        return;
    bool ok = false;
    const int command = oscBuffer.left(semi).toInt(&ok, 10);
    if (!ok)
        return;
    const QByteArray arg = oscBuffer.mid(semi + 1);
    QString folder;
    if (command == 0 || command == 2) {
        const QString title = QString::fromUtf8(arg).trimmed();
        if (!title.isEmpty())
            emit titleChanged(title);
        return;
    }
    if (command == 133) {
        handleCommandMark(arg);
        return;
    }
    if (command == 7) {
        const QString text = QString::fromUtf8(arg).trimmed();
        QString part = text;
        if (text.startsWith(QLatin1String("file://"))) {
            const qsizetype slash = text.indexOf(QLatin1Char('/'), 7);
            part = slash < 0 ? QString() : text.mid(slash);
        }
        folder = QUrl::fromPercentEncoding(part.toUtf8());
    } else if (command == 9) {
        const qsizetype inner = arg.indexOf(';');
        if (inner < 0 || arg.left(inner).trimmed() != "9")
            return;
        folder = QString::fromUtf8(arg.mid(inner + 1)).trimmed();
    } else {
        return;
    }
    if (folder.isEmpty())
        return;
    const bool changed = folder != m_reportedFolder;
    m_reportedFolder = folder;
    emit remoteDirReported(folder);
    if (changed)
        emit remoteDirChanged(folder);
}
