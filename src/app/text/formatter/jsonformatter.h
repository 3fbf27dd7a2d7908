#pragma once

#include "app/text/formatter/formatter.h"

#include <QList>
#include <QString>

namespace formatter {

// One open object or array of the JSON formatter.
struct JsonFrame
{
    bool isObject = false;
    int openOffset = 0;
    int state = 2;
    bool hasContent = false;
    int lastComma = -1;
};

// One pass over a JSON or JSONC text that re-lays it out token by token. It keeps a reference
// to the text, which must outlive it, and never recurses.
class JsonFormatter
{
public:
    JsonFormatter(const QString &source, bool allowComments, const Options &options);

    Result run();
    // Replaces out with the error of a malformed number that starts at start; always -1.
    int invalidNumber(int start, Result &out) const;

    bool minify() const { return m_minify; }
    QString indentUnit() const { return m_indent; }
    QString lineEnding() const { return m_newline; }
    QString baseIndent() const { return m_prefix; }

private:
    int state() const;
    void setState(int state);
    void valueEnded();
    int stateError(int state) const;
    void writeBreak(int depth);
    void writeToken(const QString &token);
    Result fail(int code, int offset, const QString &detail) const;
    // End of a string token starting at a quote, or -1 with out filled.
    int scanString(int start, Result &out) const;
    int scanNumber(int start, Result &out) const;

    const QString &m_source;
    bool m_allowComments = false;
    bool m_minify = false;
    QString m_indent;
    QString m_newline;
    QString m_prefix;
    QString m_output;
    bool m_breakPending = false;
    int m_topState = 0;
    QList<JsonFrame> m_frames;
};

} // namespace formatter
