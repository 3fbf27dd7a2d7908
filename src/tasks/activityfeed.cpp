#include "tasks/activityfeed.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

namespace activityfeed {

namespace {

const QString kAiSession = QStringLiteral("ai-session");
const QString kCloudSync = QStringLiteral("cloud-sync");

qint64 toMillis(const QJsonValue &value)
{
    const double d = std::trunc(value.toDouble(0));
    // Out-of-range numbers would make the cast undefined.
    if (!(d > double(std::numeric_limits<qint64>::min())))
        return std::numeric_limits<qint64>::min();
    if (!(d < double(std::numeric_limits<qint64>::max())))
        return std::numeric_limits<qint64>::max();
    return qint64(d);
}

} // namespace

QString levelName(int level)
{
    switch (level) {
    case Warning:
        return QStringLiteral("warning");
    case Error:
        return QStringLiteral("error");
    default:
        return QStringLiteral("info");
    }
}

QString sessionEventName(int event)
{
    switch (event) {
    case Worktree:
        return QStringLiteral("worktree");
    case Ended:
        return QStringLiteral("ended");
    case Hibernated:
        return QStringLiteral("hibernated");
    default:
        return QStringLiteral("finished");
    }
}

int sessionEventFromName(const QString &name)
{
    if (name == QLatin1String("worktree"))
        return Worktree;
    if (name == QLatin1String("ended"))
        return Ended;
    if (name == QLatin1String("hibernated"))
        return Hibernated;
    return Finished;
}

const QStringList &knownKeys()
{
    static const QStringList keys = {QStringLiteral("level"),
                                     QStringLiteral("source"),
                                     QStringLiteral("title"),
                                     QStringLiteral("text"),
                                     QStringLiteral("action"),
                                     QStringLiteral("actionLabel"),
                                     QStringLiteral("at"),
                                     QStringLiteral("read"),
                                     QStringLiteral("kind"),
                                     QStringLiteral("session"),
                                     QStringLiteral("label"),
                                     QStringLiteral("workspace"),
                                     QStringLiteral("preview")};
    return keys;
}

Message messageFromJson(const QJsonObject &object)
{
    Message m;
    const QString level = object.value(QLatin1String("level")).toString();
    if (level == QLatin1String("warning"))
        m.level = Warning;
    else if (level == QLatin1String("error"))
        m.level = Error;
    m.source = object.value(QLatin1String("source")).toString();
    m.title = object.value(QLatin1String("title")).toString();
    m.text = object.value(QLatin1String("text")).toString();
    m.action = object.value(QLatin1String("action")).toString();
    m.actionLabel = object.value(QLatin1String("actionLabel")).toString();
    m.kind = object.value(QLatin1String("kind")).toString();
    m.session = object.value(QLatin1String("session")).toString();
    m.label = object.value(QLatin1String("label")).toString();
    m.workspace = object.value(QLatin1String("workspace")).toString();
    m.preview = object.value(QLatin1String("preview")).toString();
    m.at = toMillis(object.value(QLatin1String("at")));
    m.read = object.value(QLatin1String("read")).toBool(false);
    const QStringList &known = knownKeys();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!known.contains(it.key()))
            m.extra.insert(it.key(), it.value());
    }
    return m;
}

QJsonObject messageToJson(const Message &message)
{
    QJsonObject o = message.extra;
    auto put = [&o](const char *key, const QString &value) {
        if (!value.isEmpty())
            o.insert(QLatin1String(key), value);
    };
    o.insert(QLatin1String("level"), levelName(message.level));
    put("source", message.source);
    put("title", message.title);
    put("text", message.text);
    put("action", message.action);
    put("actionLabel", message.actionLabel);
    put("kind", message.kind);
    put("session", message.session);
    put("label", message.label);
    put("workspace", message.workspace);
    put("preview", message.preview);
    o.insert(QLatin1String("at"), double(message.at));
    if (message.read)
        o.insert(QLatin1String("read"), true);
    return o;
}

void append(QList<Message> &list, const Message &message)
{
    if (message.source == kAiSession && message.kind == QLatin1String("finished")) {
        // Only the session's latest entry is looked at: a finished turn replaces the
        // previous finished turn unless another event of the session came in between.
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            const Message &old = list.at(i);
            if (old.source == message.source && old.session == message.session) {
                if (old.kind == message.kind)
                    list.removeAt(i);
                break;
            }
        }
    }
    if (message.source == kCloudSync && message.kind == QLatin1String("news")) {
        list.removeIf([&message](const Message &old) {
            return old.source == message.source && old.kind == message.kind
                   && old.session == message.session;
        });
    }
    list.append(message);
    if (list.size() > kMaxMessages)
        list.remove(0, list.size() - kMaxMessages);
}

void markRead(QList<Message> &list, const QString &source)
{
    for (Message &m : list) {
        if (source.isEmpty() || m.source == source)
            m.read = true;
    }
}

int unreadCount(const QList<Message> &list)
{
    return int(std::count_if(list.begin(), list.end(), [](const Message &m) { return !m.read; }));
}

QList<Message> newestFirst(const QList<Message> &list)
{
    QList<Message> out(list.crbegin(), list.crend());
    std::stable_sort(
        out.begin(), out.end(), [](const Message &a, const Message &b) { return a.at > b.at; });
    return out;
}

Feed parseFeed(const QString &text)
{
    Feed feed;
    if (text.isEmpty())
        return feed;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return feed;
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("v")).toDouble(1) >= 2) {
        feed.newerFormat = true;
        return feed;
    }
    const QJsonArray messages = root.value(QLatin1String("messages")).toArray();
    for (const QJsonValue &value : messages) {
        if (!value.isObject())
            continue;
        const Message m = messageFromJson(value.toObject());
        if (m.at > 0)
            append(feed.messages, m);
    }
    return feed;
}

Feed parseLegacyAiFeed(const QString &text)
{
    Feed feed;
    if (text.isEmpty())
        return feed;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return feed;
    const QJsonArray entries = doc.array();
    for (const QJsonValue &value : entries) {
        if (!value.isObject())
            continue;
        Message m = messageFromJson(value.toObject());
        m.source = kAiSession;
        m.level = Info;
        if (m.kind.isEmpty())
            m.kind = QStringLiteral("finished");
        if (m.at > 0)
            append(feed.messages, m);
    }
    return feed;
}

Feed loadFeed(const QString &feedText, const QString &aiFeedText)
{
    if (feedText.isEmpty())
        return parseLegacyAiFeed(aiFeedText);
    return parseFeed(feedText);
}

QString serializeFeed(const QList<Message> &list)
{
    QJsonArray messages;
    for (const Message &m : list)
        messages.append(messageToJson(m));
    QJsonObject root;
    root.insert(QLatin1String("v"), 1);
    root.insert(QLatin1String("messages"), messages);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

} // namespace activityfeed
