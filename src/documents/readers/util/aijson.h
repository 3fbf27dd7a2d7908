#pragma once

#include <QJsonObject>
#include <QString>

// The JSON object in the free-text reply of an AI model: in a fenced code block, surrounded by
// prose, or bare. An empty object means the reply holds no usable object. Reentrant.
namespace aijson {

// The object written between the first "{" and the last "}" of the text, or an empty object.
QJsonObject parseBraced(const QString &text);

// The object of the first fenced block when it has members, else parseBraced of the whole reply.
QJsonObject extractObject(const QString &reply);

} // namespace aijson
