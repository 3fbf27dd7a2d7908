#pragma once

#include "ai/conversation/turn.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The operations on a conversation's turn list that several subsystems share: adding turns,
// taking back the last question, role names, the character weight of turns, the saved JSON
// form (version 1) and the flattening into one prompt for back ends without message lists.
namespace chatsession {

inline constexpr int jsonVersion = 1;

// The saved form of one conversation. `other` keeps every top-level key of a loaded document
// besides "version", "turns" and "costUsd", and is written back unchanged.
struct Conversation
{
    QList<Turn> turns;
    double costUsd = 0;
    QJsonObject other;
};

// Appends a copy unless its text is empty and it has no tool calls.
void append(QList<Turn> &turns, const Turn &turn);
// Appends a new turn of the role and text unless the text is empty.
void add(QList<Turn> &turns, Role role, const QString &text);
// Appends a summary turn (nothing for a blank summary); covers is clamped to the turns
// before it.
void addSummary(QList<Turn> &turns, const QString &summary, int covers);
// Removes the last question with the answers after it and returns its text, or empty.
QString takeLastQuestion(QList<Turn> &turns);
void clear(Conversation &conversation);

QString roleName(int role);
Role roleFromName(const QString &name, bool *ok = nullptr);
// The summary marker followed by the summary.
QString summaryMessage(const QString &summary);

// Text, tool call names and arguments and tool result contents, in UTF-16 code units.
qsizetype turnChars(const Turn &turn);
qsizetype totalChars(const QList<Turn> &turns);

QString flatten(const QList<Turn> &turns);

QJsonObject toJson(const Conversation &conversation);
// A document of a newer version gives ok false and an empty conversation; damaged parts of
// an older one are dropped one by one.
Conversation fromJson(const QJsonObject &object, bool *ok = nullptr);

} // namespace chatsession
