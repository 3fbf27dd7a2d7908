#include "ai/conversation/conversation.h"

#include <QJsonArray>

#include <cmath>

namespace chatsession {

namespace {

const char kSummaryMarker[] = "[Summary of the earlier part of this conversation. The older "
                              "messages were compacted into it.]\n\n";

bool isWebAddress(const QString &url)
{
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

QJsonArray
pairsToJson(const QList<QPair<QString, QString>> &pairs, const char *first, const char *second)
{
    QJsonArray array;
    for (const auto &pair : pairs)
        array.append(
            QJsonObject{{QLatin1String(first), pair.first}, {QLatin1String(second), pair.second}});
    return array;
}

QJsonObject turnToJson(const Turn &turn)
{
    QJsonObject object;
    object.insert(QStringLiteral("role"), roleName(turn.role));
    object.insert(QStringLiteral("text"), turn.text);
    if (!turn.backend.isEmpty())
        object.insert(QStringLiteral("backend"), turn.backend);
    if (!turn.model.isEmpty())
        object.insert(QStringLiteral("model"), turn.model);
    if (!turn.toolCalls.isEmpty()) {
        QJsonArray calls;
        for (const chatclient::ToolCall &call : turn.toolCalls) {
            QJsonObject c{{QStringLiteral("id"), call.id},
                          {QStringLiteral("name"), call.name},
                          {QStringLiteral("arguments"), call.arguments}};
            if (!call.extraContent.isEmpty())
                c.insert(QStringLiteral("extra"), call.extraContent);
            calls.append(c);
        }
        object.insert(QStringLiteral("toolCalls"), calls);
    }
    if (!turn.toolResults.isEmpty())
        object.insert(QStringLiteral("toolResults"),
                      pairsToJson(turn.toolResults, "callId", "content"));
    if (turn.role == Summary)
        object.insert(QStringLiteral("covers"), turn.covers);
    if (!turn.webSources.isEmpty())
        object.insert(QStringLiteral("webSources"), pairsToJson(turn.webSources, "url", "title"));
    return object;
}

void readAssistantParts(const QJsonObject &object, Turn &turn)
{
    for (const QJsonValue &v : object.value(QStringLiteral("toolCalls")).toArray()) {
        const QJsonObject c = v.toObject();
        chatclient::ToolCall call;
        call.name = c.value(QStringLiteral("name")).toString();
        if (call.name.isEmpty())
            continue;
        call.id = c.value(QStringLiteral("id")).toString();
        call.arguments = c.value(QStringLiteral("arguments")).toString();
        call.extraContent = c.value(QStringLiteral("extra")).toObject();
        turn.toolCalls << call;
    }
    for (const QJsonValue &v : object.value(QStringLiteral("toolResults")).toArray()) {
        const QJsonObject r = v.toObject();
        turn.toolResults << qMakePair(r.value(QStringLiteral("callId")).toString(),
                                      r.value(QStringLiteral("content")).toString());
    }
    for (const QJsonValue &v : object.value(QStringLiteral("webSources")).toArray()) {
        const QJsonObject s = v.toObject();
        const QString url = s.value(QStringLiteral("url")).toString();
        if (isWebAddress(url))
            turn.webSources << qMakePair(url, s.value(QStringLiteral("title")).toString());
    }
}

} // namespace

void append(QList<Turn> &turns, const Turn &turn)
{
    if (turn.text.isEmpty() && turn.toolCalls.isEmpty())
        return;
    turns << turn;
}

void add(QList<Turn> &turns, Role role, const QString &text)
{
    if (text.isEmpty())
        return;
    Turn turn;
    turn.role = role;
    turn.text = text;
    turns << turn;
}

void addSummary(QList<Turn> &turns, const QString &summary, int covers)
{
    if (summary.trimmed().isEmpty())
        return;
    Turn turn;
    turn.role = Summary;
    turn.text = summary;
    turn.covers = qMax(0, int(qMin<qsizetype>(covers, turns.size())));
    turns << turn;
}

QString takeLastQuestion(QList<Turn> &turns)
{
    // Tool rounds go with their answer; a plain answer before the last one stays.
    bool removedAnswer = false;
    while (!turns.isEmpty() && turns.last().role == Assistant) {
        if (turns.last().toolCalls.isEmpty()) {
            if (removedAnswer)
                break;
            removedAnswer = true;
        }
        turns.removeLast();
    }
    for (qsizetype i = turns.size() - 1; i >= 0; --i) {
        const Role role = turns.at(i).role;
        if (role == System)
            return QString();
        if (role == User) {
            const QString text = turns.at(i).text;
            turns.removeAt(i);
            return text;
        }
    }
    return QString();
}

void clear(Conversation &conversation)
{
    conversation.turns.clear();
    conversation.costUsd = 0;
}

QString roleName(int role)
{
    switch (role) {
    case System:
        return QStringLiteral("system");
    case Assistant:
        return QStringLiteral("assistant");
    case Summary:
        return QStringLiteral("summary");
    default:
        return QStringLiteral("user");
    }
}

Role roleFromName(const QString &name, bool *ok)
{
    if (ok)
        *ok = true;
    if (name == QLatin1String("system"))
        return System;
    if (name == QLatin1String("user"))
        return User;
    if (name == QLatin1String("assistant"))
        return Assistant;
    if (name == QLatin1String("summary"))
        return Summary;
    if (ok)
        *ok = false;
    return User;
}

QString summaryMessage(const QString &summary)
{
    return QLatin1String(kSummaryMarker) + summary;
}

qsizetype turnChars(const Turn &turn)
{
    qsizetype n = turn.text.size();
    for (const chatclient::ToolCall &call : turn.toolCalls)
        n += call.name.size() + call.arguments.size();
    for (const auto &result : turn.toolResults)
        n += result.second.size();
    return n;
}

qsizetype totalChars(const QList<Turn> &turns)
{
    qsizetype n = 0;
    for (const Turn &turn : turns)
        n += turnChars(turn);
    return n;
}

QString flatten(const QList<Turn> &turns)
{
    QStringList blocks;
    for (const Turn &turn : turns) {
        if (turn.role == Assistant && !turn.toolCalls.isEmpty())
            continue;
        if (turn.text.trimmed().isEmpty())
            continue;
        switch (turn.role) {
        case System:
            blocks << turn.text;
            break;
        case Assistant:
            blocks << QStringLiteral("Assistant: ") + turn.text;
            break;
        case Summary:
            blocks << summaryMessage(turn.text);
            break;
        default:
            blocks << QStringLiteral("User: ") + turn.text;
            break;
        }
    }
    return blocks.join(QStringLiteral("\n\n"));
}

QJsonObject toJson(const Conversation &conversation)
{
    QJsonObject object = conversation.other;
    QJsonArray turns;
    for (const Turn &turn : conversation.turns)
        turns.append(turnToJson(turn));
    object.insert(QStringLiteral("version"), jsonVersion);
    object.insert(QStringLiteral("turns"), turns);
    if (conversation.costUsd > 0)
        object.insert(QStringLiteral("costUsd"), conversation.costUsd);
    else
        object.remove(QStringLiteral("costUsd"));
    return object;
}

Conversation fromJson(const QJsonObject &object, bool *ok)
{
    if (ok)
        *ok = true;
    Conversation conversation;
    if (object.value(QStringLiteral("version")).toInt(jsonVersion) > jsonVersion) {
        if (ok)
            *ok = false;
        return conversation;
    }
    for (const QJsonValue &value : object.value(QStringLiteral("turns")).toArray()) {
        if (!value.isObject())
            continue;
        const QJsonObject o = value.toObject();
        bool known = false;
        Turn turn;
        turn.role = roleFromName(o.value(QStringLiteral("role")).toString(), &known);
        if (!known)
            continue;
        turn.text = o.value(QStringLiteral("text")).toString();
        turn.backend = o.value(QStringLiteral("backend")).toString();
        turn.model = o.value(QStringLiteral("model")).toString();
        if (turn.role == Assistant) {
            readAssistantParts(o, turn);
            if (turn.text.isEmpty() && turn.toolCalls.isEmpty())
                continue;
        } else if (turn.role == Summary) {
            const int covers = o.value(QStringLiteral("covers")).toInt(0);
            turn.covers = qBound(0, covers, int(conversation.turns.size()));
            if (turn.text.trimmed().isEmpty())
                continue;
        } else if (turn.text.isEmpty()) {
            continue;
        }
        conversation.turns << turn;
    }
    const double cost = object.value(QStringLiteral("costUsd")).toDouble(0);
    conversation.costUsd = std::isfinite(cost) && cost > 0 ? cost : 0;
    conversation.other = object;
    conversation.other.remove(QStringLiteral("version"));
    conversation.other.remove(QStringLiteral("turns"));
    conversation.other.remove(QStringLiteral("costUsd"));
    return conversation;
}

} // namespace chatsession
