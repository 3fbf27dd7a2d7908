#pragma once

#include <QString>
#include <QStringList>

// Fenced containers (":::tip Title" ... ":::", "<details>" ... "</details>") and the
// indented admonitions opened by "!!!" or "???". They only classify lines; drawing the box is
// the caller's business.
namespace admonition {

struct Opening
{
    bool matched = false;
    QString text;  // the whole match
    QString type;  // upper case; empty for a details opening
    QString title; // trimmed
    bool isDetails = false;
};

// The line is matched as it stands: an indented ":::" opens nothing.
Opening parseOpening(const QString &line);
bool isClosing(const QString &line);
bool isKnownType(const QString &word);
// Lines of the "!!!"/"???" admonition that opens at `index`, 0 when none opens there.
int blockLength(const QStringList &lines, int index);

} // namespace admonition
