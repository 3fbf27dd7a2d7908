#pragma once

#include "ai/chatclient/toolcall.h"

#include <QList>
#include <QPair>
#include <QString>

namespace chatsession {

// Who speaks in a turn; stored as an integer.
enum Role : int {
    System = 0,
    User = 1,
    Assistant = 2,
    Summary = 3,
};

// One turn of a conversation, as every AI entry point passes it around. A turn built from a
// single prompt has role User and the prompt as text.
struct Turn
{
    Role role = User;
    QString text;
    QString backend; // the assistant that produced an assistant turn
    QString model;
    QList<chatclient::ToolCall> toolCalls;
    QList<QPair<QString, QString>> toolResults; // call id, content
    int covers = 0;                             // a summary: how many leading turns it replaces
    QList<QPair<QString, QString>> webSources;  // url, title

    bool operator==(const Turn &) const = default;
};

} // namespace chatsession
