#include "editors/code/codeeditor.h"

#include "app/config/spellservice.h"
#include "editors/code/codelex.h"
#include "editors/code/sci.h"

namespace {

int utf8Length(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u < 0x800)
        return 2;
    if (c.isHighSurrogate())
        return 4;
    if (c.isLowSurrogate())
        return 0;
    return 3;
}

bool isWordCharacter(QChar c)
{
    return c.isLetter() || c.isMark();
}

} // namespace

void CodeEditor::checkVisibleSpelling()
{
    const long length = sci::length(this);
    send(SCI_SETINDICATORCURRENT, SpellIndicator);
    send(SCI_INDICATORCLEARRANGE, 0, length);
    SpellService &spell = SpellService::instance();
    if (!spell.enabled || length == 0)
        return;
    // Display lines go through SCI_DOCLINEFROMVISIBLE so folded and wrapped lines count right.
    const long firstVisible = send(SCI_GETFIRSTVISIBLELINE);
    const long lastLine = send(SCI_GETLINECOUNT) - 1;
    const long first = send(SCI_DOCLINEFROMVISIBLE, firstVisible);
    const long last
        = qMin(lastLine, send(SCI_DOCLINEFROMVISIBLE, firstVisible + send(SCI_LINESONSCREEN) + 1));
    // Styles decide what is prose; the lines may not have been painted yet.
    const long lastEnd = send(SCI_GETLINEENDPOSITION, last);
    if (m_hasLexer && send(SCI_GETENDSTYLED) < lastEnd)
        send(SCI_COLOURISE, send(SCI_GETENDSTYLED), lastEnd);
    for (long line = first; line <= last; ++line) {
        const long lineStart = send(SCI_POSITIONFROMLINE, line);
        const QString text = QString::fromUtf8(
            sci::textRange(this, lineStart, send(SCI_GETLINEENDPOSITION, line)));
        long byte = 0;
        qsizetype i = 0;
        while (i < text.size()) {
            if (!isWordCharacter(text.at(i))) {
                byte += utf8Length(text.at(i));
                ++i;
                continue;
            }
            const qsizetype start = i;
            const long wordByte = byte;
            while (i < text.size() && isWordCharacter(text.at(i))) {
                byte += utf8Length(text.at(i));
                ++i;
            }
            if (i - start <= 2)
                continue;
            const long from = lineStart + wordByte;
            if (m_hasLexer
                && !codelex::isCommentOrString(m_languageName, int(send(SCI_GETSTYLEAT, from))))
                continue;
            if (!spell.isCorrect(text.mid(start, i - start))) {
                send(SCI_SETINDICATORCURRENT, SpellIndicator);
                send(SCI_INDICATORFILLRANGE, from, byte - wordByte);
            }
        }
    }
}
