#pragma once

#include "ai/conversation/conversation.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// Which turns of a conversation a model sees, when a long conversation is compacted into a
// summary turn and where it is cut, the trimming of a turn list to a character budget, and
// the export of a conversation as Markdown.
namespace chatsession {

struct ExportLabels
{
    QString question;
    QString answer;
    QString sources;
};

// System turns first; then the last summary with the user and assistant turns from its
// covers count on; without a summary every user and assistant turn.
QList<int> contextIndices(const QList<Turn> &turns);
QList<Turn> contextTurns(const QList<Turn> &turns);
// The token estimate of the context: (weight + 3) / 4 per turn.
int contextTokens(const QList<Turn> &turns);

bool needsCompaction(int usedTokens, int contextWindow, int reserve);
int keepBudget(int contextWindow, int reserve);
// The index of the first kept turn (always a user turn), or -1 when nothing older would be
// compacted.
int compactionCut(const QList<Turn> &turns, int keepTokens);
QString compactionPrompt(const QString &focus);
QList<Turn> compactionTurns(const QList<Turn> &turns, int cut, const QString &focus);

// Keeps the system turns and the newest other turns that fit the budget (at least one), then
// drops assistant turns from the head of the kept part.
void trimToChars(QList<Turn> &turns, qsizetype budget);
QJsonObject toJsonLimited(const Conversation &conversation, qsizetype budget);

QString toMarkdown(const QList<Turn> &turns, const ExportLabels &labels);

} // namespace chatsession
