#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// Messages of the activity feed: the record, its JSON form, how a list of them grows and
// the stored text of the whole feed. Stateless; the list itself lives in ActivityCenter.
namespace activityfeed {

enum Level { Info = 0, Warning = 1, Error = 2 };

enum SessionEvent { Finished = 0, Worktree = 1, Ended = 2, Hibernated = 3 };

// Settings keys holding the feed and the older feed of AI session entries alone.
inline constexpr char kFeedKey[] = "activityFeed";
inline constexpr char kLegacyAiFeedKey[] = "aiFeed";

// Most messages a list keeps; older ones fall off the front.
inline constexpr int kMaxMessages = 200;

struct Message
{
    Level level = Info;
    QString source;
    QString title;
    QString text;
    QString action;
    QString actionLabel;
    qint64 at = 0;
    bool read = false;
    QString kind;
    QString session;
    QString label;
    QString workspace;
    QString preview;
    QJsonObject extra; // members of a stored message this version does not know
};

struct Feed
{
    QList<Message> messages;
    bool newerFormat = false;
};

QString levelName(int level);
QString sessionEventName(int event);
int sessionEventFromName(const QString &name);
const QStringList &knownKeys();

Message messageFromJson(const QJsonObject &object);
QJsonObject messageToJson(const Message &message);

void append(QList<Message> &list, const Message &message);
void markRead(QList<Message> &list, const QString &source);
int unreadCount(const QList<Message> &list);
QList<Message> newestFirst(const QList<Message> &list);

Feed parseFeed(const QString &text);
Feed parseLegacyAiFeed(const QString &text);
Feed loadFeed(const QString &feedText, const QString &aiFeedText);
QString serializeFeed(const QList<Message> &list);

} // namespace activityfeed
