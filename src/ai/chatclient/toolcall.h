#pragma once

#include <QJsonObject>
#include <QString>

namespace chatclient {

// One tool call of a model, as the chat clients read it and the conversations keep it.
struct ToolCall
{
    QString id;               // the provider's call id
    QString name;             // the tool's name
    QString arguments;        // the arguments as JSON text, as the model wrote them
    QJsonObject extraContent; // provider data sent back with the call; empty when none

    bool operator==(const ToolCall &) const = default;
};

} // namespace chatclient
