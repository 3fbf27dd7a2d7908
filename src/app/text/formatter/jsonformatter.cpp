#include "app/text/formatter/jsonformatter.h"

namespace formatter {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isValueState(int state)
{
    return state == 0 || state == 5 || state == 7 || state == 8;
}

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$';
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

JsonFormatter::JsonFormatter(const QString &source, bool allowComments, const Options &options)
    : m_source(source)
    , m_allowComments(allowComments)
    , m_minify(options.mode == Mode::Compact)
    , m_indent(options.indent.isEmpty() ? QStringLiteral("    ") : options.indent)
    , m_newline(options.newline.isEmpty() ? QStringLiteral("\n") : options.newline)
    , m_prefix(options.prefix)
{}

int JsonFormatter::state() const
{
    return m_frames.isEmpty() ? m_topState : m_frames.last().state;
}

void JsonFormatter::setState(int state)
{
    if (m_frames.isEmpty())
        m_topState = state;
    else
        m_frames.last().state = state;
}

void JsonFormatter::valueEnded()
{
    if (m_frames.isEmpty())
        m_topState = 1;
    else
        m_frames.last().state = m_frames.last().isObject ? 6 : 9;
}

int JsonFormatter::stateError(int state) const
{
    switch (state) {
    case 1:
        return TrailingContent;
    case 2:
    case 3:
        return ExpectedKey;
    case 4:
        return MissingColon;
    case 6:
    case 9:
        return MissingComma;
    default:
        return Unexpected;
    }
}

void JsonFormatter::writeBreak(int depth)
{
    if (m_minify)
        return;
    m_output += m_newline;
    m_output += m_prefix;
    for (int i = 0; i < depth; ++i)
        m_output += m_indent;
}

void JsonFormatter::writeToken(const QString &token)
{
    if (m_breakPending) {
        m_breakPending = false;
        writeBreak(int(m_frames.size()));
    }
    m_output += token;
    if (!m_frames.isEmpty())
        m_frames.last().hasContent = true;
}

Result JsonFormatter::fail(int code, int offset, const QString &detail) const
{
    return errorAt(m_source, code, offset, detail);
}

int JsonFormatter::invalidNumber(int start, Result &out) const
{
    int i = start;
    const int n = int(m_source.size());
    while (i < n) {
        const QChar c = m_source.at(i);
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'+' || c == u'-'))
            break;
        ++i;
    }
    out = errorAt(m_source, BadNumber, start, m_source.mid(start, i - start));
    return -1;
}

int JsonFormatter::scanString(int start, Result &out) const
{
    const int n = int(m_source.size());
    int j = start + 1;
    while (true) {
        if (j >= n) {
            out = fail(UnterminatedString, start, QString());
            return -1;
        }
        const QChar c = m_source.at(j);
        if (c == u'"')
            return j + 1;
        if (c == u'\n' || c == u'\r') {
            out = fail(UnterminatedString, start, QString());
            return -1;
        }
        if (c.unicode() < 0x20) {
            out = fail(ControlCharacter, j, QString());
            return -1;
        }
        if (c != u'\\') {
            ++j;
            continue;
        }
        if (j + 1 >= n) {
            out = fail(UnterminatedString, start, QString());
            return -1;
        }
        const QChar next = m_source.at(j + 1);
        if (next == u'"' || next == u'\\' || next == u'/' || next == u'b' || next == u'f'
            || next == u'n' || next == u'r' || next == u't') {
            j += 2;
            continue;
        }
        if (next == u'u') {
            int count = 0;
            while (count < 4 && j + 2 + count < n && isHexDigit(m_source.at(j + 2 + count)))
                ++count;
            if (count < 4) {
                out = fail(BadEscape, j, m_source.mid(j, 2 + count));
                return -1;
            }
            j += 6;
            continue;
        }
        out = fail(BadEscape, j, m_source.mid(j, 2));
        return -1;
    }
}

int JsonFormatter::scanNumber(int start, Result &out) const
{
    const int n = int(m_source.size());
    int j = start;
    auto digitAt = [&](int k) {
        return k < n && isAsciiDigit(m_source.at(k));
    };
    if (m_source.at(j) == u'-')
        ++j;
    if (!digitAt(j))
        return invalidNumber(start, out);
    if (m_source.at(j) == u'0') {
        ++j;
        if (digitAt(j))
            return invalidNumber(start, out);
    } else {
        while (digitAt(j))
            ++j;
    }
    if (j < n && m_source.at(j) == u'.') {
        ++j;
        if (!digitAt(j))
            return invalidNumber(start, out);
        while (digitAt(j))
            ++j;
    }
    if (j < n && (m_source.at(j) == u'e' || m_source.at(j) == u'E')) {
        ++j;
        if (j < n && (m_source.at(j) == u'+' || m_source.at(j) == u'-'))
            ++j;
        if (!digitAt(j))
            return invalidNumber(start, out);
        while (digitAt(j))
            ++j;
    }
    if (j < n && (m_source.at(j).isLetterOrNumber() || m_source.at(j) == u'.'))
        return invalidNumber(start, out);
    return j;
}

Result JsonFormatter::run()
{
    const int n = int(m_source.size());
    bool sawSomething = false;
    int i = 0;
    while (true) {
        bool skippedBreak = false;
        while (i < n && m_source.at(i).isSpace()) {
            if (m_source.at(i) == u'\n' || m_source.at(i) == u'\r')
                skippedBreak = true;
            ++i;
        }
        if (i >= n)
            break;
        const QChar c = m_source.at(i);
        const int st = state();

        if (c == u'"') {
            Result error;
            const int end = scanString(i, error);
            if (end < 0)
                return error;
            const QString token = m_source.mid(i, end - i);
            if (st == 2 || st == 3) {
                writeToken(token);
                setState(4);
            } else if (isValueState(st)) {
                writeToken(token);
                valueEnded();
            } else {
                return fail(stateError(st), i, token);
            }
            sawSomething = true;
            i = end;
            continue;
        }
        if (c == u'\'') {
            if (st == 0 || st == 2 || st == 3 || st == 5 || st == 7 || st == 8)
                return fail(SingleQuote, i, QString());
            return fail(stateError(st), i, QString(c));
        }
        if (c == u'-' || isAsciiDigit(c)) {
            if (!isValueState(st))
                return fail(stateError(st), i, QString(c));
            Result error;
            const int end = scanNumber(i, error);
            if (end < 0)
                return error;
            writeToken(m_source.mid(i, end - i));
            valueEnded();
            sawSomething = true;
            i = end;
            continue;
        }
        if (isWordStart(c)) {
            int end = i + 1;
            while (end < n && isWordPart(m_source.at(end)))
                ++end;
            const QString word = m_source.mid(i, end - i);
            if (isValueState(st)) {
                if (word != QLatin1String("true") && word != QLatin1String("false")
                    && word != QLatin1String("null"))
                    return fail(BadLiteral, i, word);
                writeToken(word);
                valueEnded();
            } else if (st == 2 || st == 3) {
                return fail(UnquotedKey, i, word);
            } else {
                return fail(stateError(st), i, word);
            }
            sawSomething = true;
            i = end;
            continue;
        }
        if (c == u'{' || c == u'[') {
            if (!isValueState(st))
                return fail(stateError(st), i, QString(c));
            writeToken(QString(c));
            JsonFrame frame;
            frame.isObject = c == u'{';
            frame.openOffset = i;
            frame.state = frame.isObject ? 2 : 7;
            m_frames.append(frame);
            m_breakPending = true;
            sawSomething = true;
            ++i;
            continue;
        }
        if (c == u'}' || c == u']') {
            if (m_frames.isEmpty())
                return fail(st == 1 ? TrailingContent : Unexpected, i, QString(c));
            JsonFrame &frame = m_frames.last();
            if (frame.isObject != (c == u'}'))
                return fail(MismatchedClose, i, QString(c));
            if ((st == 3 || st == 8) && !m_allowComments)
                return fail(TrailingComma, frame.lastComma, QStringLiteral(","));
            if (st == 4)
                return fail(MissingColon, i, QString(c));
            if (st == 5)
                return fail(Unexpected, i, QString(c));
            m_breakPending = false;
            if (frame.hasContent)
                writeBreak(int(m_frames.size()) - 1);
            m_output += c;
            m_frames.removeLast();
            valueEnded();
            sawSomething = true;
            ++i;
            continue;
        }
        if (c == u',') {
            if (st != 6 && st != 9) {
                const int code = st == 1 ? TrailingContent : st == 4 ? MissingColon : Unexpected;
                return fail(code, i, QString(c));
            }
            writeToken(QString(c));
            m_frames.last().lastComma = i;
            setState(st == 6 ? 3 : 8);
            m_breakPending = true;
            ++i;
            continue;
        }
        if (c == u':') {
            if (st != 4)
                return fail(Unexpected, i, QString(c));
            writeToken(QString(c));
            if (!m_minify)
                m_output += u' ';
            setState(5);
            ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && (m_source.at(i + 1) == u'/' || m_source.at(i + 1) == u'*')) {
            if (!m_allowComments)
                return fail(CommentNotAllowed, i, m_source.mid(i, 2));
            const bool lineComment = m_source.at(i + 1) == u'/';
            int end = i + 2;
            if (lineComment) {
                while (end < n && m_source.at(end) != u'\n' && m_source.at(end) != u'\r')
                    ++end;
            } else {
                const int close = int(m_source.indexOf(QLatin1String("*/"), i + 2));
                if (close < 0)
                    return fail(UnterminatedComment, i, QString());
                end = close + 2;
            }
            const QString comment = m_source.mid(i, end - i);
            const int depth = int(m_frames.size());
            if (m_minify) {
                m_output += comment;
                if (lineComment)
                    m_output += m_newline;
            } else if (m_breakPending) {
                if (skippedBreak) {
                    m_breakPending = false;
                    writeBreak(depth);
                    m_output += comment;
                    m_breakPending = true;
                } else {
                    m_output += u' ';
                    m_output += comment;
                }
            } else {
                if (!m_output.isEmpty()) {
                    if (skippedBreak)
                        writeBreak(depth);
                    else
                        m_output += u' ';
                }
                m_output += comment;
                if (lineComment)
                    m_breakPending = true;
            }
            if (!m_frames.isEmpty())
                m_frames.last().hasContent = true;
            sawSomething = true;
            i = end;
            continue;
        }
        if (c == QChar(0xFEFF) && m_output.isEmpty()) {
            m_output += c;
            ++i;
            continue;
        }
        return fail(stateError(st), i, QString(c));
    }

    if (!m_frames.isEmpty()) {
        const JsonFrame &frame = m_frames.last();
        return fail(
            Unclosed, frame.openOffset, frame.isObject ? QStringLiteral("{") : QStringLiteral("["));
    }
    if (m_topState != 1 && !(m_allowComments && sawSomething))
        return fail(Empty, 0, QString());
    if (!m_minify && endsWithLineBreak(m_source))
        m_output += m_newline;
    Result result;
    result.text = m_output;
    return result;
}

} // namespace formatter
