#include "tasks/taskindexrecords.h"

#include "app/store/records.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace taskstore {

namespace {

// A record file larger than this is no task board the program wrote.

bool isDeleted(const QJsonObject &o)
{
    return o.value(QLatin1String("deleted")).toBool(false);
}

QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

int wholeNumber(const QJsonValue &v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    return d == double(qint64(d)) ? int(d) : 0;
}

QString shortNumber(const QJsonValue &v, double fallback)
{
    return QString::number(v.isDouble() ? v.toDouble() : fallback, 'g', 12);
}

} // namespace

QHash<QString, QMap<QString, QString>> indexRecords(const QString &bundlePath)
{
    QHash<QString, QMap<QString, QString>> out;
    const QDir dir(QFileInfo(bundlePath).absoluteFilePath());
    const QString tasksFile = dir.filePath(QStringLiteral("tasks.ndjson"));
    if (!QFileInfo::exists(tasksFile))
        return out;

    QList<QJsonObject> statuses;
    for (const QJsonObject &o :
         records::readWinning(dir.filePath(QStringLiteral("statuses.ndjson")))) {
        if (!isDeleted(o))
            statuses << o;
    }
    // Board order: by rank, then by identifier.
    std::stable_sort(
        statuses.begin(), statuses.end(), [](const QJsonObject &a, const QJsonObject &b) {
            const QString ra = text(a, "rank");
            const QString rb = text(b, "rank");
            return ra != rb ? ra < rb : text(a, "id") < text(b, "id");
        });
    QHash<QString, QString> statusName;
    QHash<QString, int> statusPlace;
    for (int i = 0; i < statuses.size(); ++i) {
        statusName.insert(text(statuses.at(i), "id"), text(statuses.at(i), "name"));
        statusPlace.insert(text(statuses.at(i), "id"), i + 1);
    }
    const QString doneStatus = statuses.isEmpty() ? QString() : text(statuses.last(), "id");

    QHash<QString, QString> tagName;
    for (const QJsonObject &o : records::readWinning(dir.filePath(QStringLiteral("tags.ndjson")))) {
        if (!isDeleted(o))
            tagName.insert(text(o, "id"), text(o, "name"));
    }
    const QString board = QFileInfo(dir.absolutePath()).completeBaseName();
    const QList<QJsonObject> tasks = records::readWinning(tasksFile);
    QHash<QString, QString> taskTitle;
    for (const QJsonObject &o : tasks) {
        if (!isDeleted(o))
            taskTitle.insert(text(o, "id"), text(o, "title"));
    }
    QHash<QString, QJsonObject> plan;
    for (const QJsonObject &o : records::readWinning(dir.filePath(QStringLiteral("plan.ndjson"))))
        plan.insert(text(o, "id"), o);

    for (const QJsonObject &task : tasks) {
        if (isDeleted(task))
            continue;
        const QString id = text(task, "id");
        QString note = text(task, "note");
        if (note.isEmpty())
            note = QStringLiteral("task_%1.md").arg(id);
        QMap<QString, QString> f;
        if (!board.isEmpty())
            f.insert(QStringLiteral("board"), board);
        const QString status = text(task, "status");
        if (statusName.contains(status) && !statusName.value(status).isEmpty())
            f.insert(QStringLiteral("status"), statusName.value(status));
        if (statusPlace.contains(status))
            f.insert(QStringLiteral("column"), QString::number(statusPlace.value(status)));
        const bool done = !status.isEmpty() && status == doneStatus;
        f.insert(QStringLiteral("done"), done ? QStringLiteral("true") : QStringLiteral("false"));
        f.insert(QStringLiteral("archived"),
                 task.value(QLatin1String("archived")).toBool(false) ? QStringLiteral("true")
                                                                     : QStringLiteral("false"));
        const int priority = wholeNumber(task.value(QLatin1String("priority")));
        if (priority > 0)
            f.insert(QStringLiteral("priority"), QString::number(priority));
        if (wholeNumber(task.value(QLatin1String("startType"))) == 0
            && !text(task, "fixedStart").isEmpty())
            f.insert(QStringLiteral("start"), text(task, "fixedStart"));
        if (!text(task, "fixedEnd").isEmpty())
            f.insert(QStringLiteral("end"), text(task, "fixedEnd"));
        if (!text(task, "due").isEmpty())
            f.insert(QStringLiteral("due"), text(task, "due"));
        const QDateTime completed = QDateTime::fromString(text(task, "completedAt"), Qt::ISODate);
        if (completed.isValid())
            f.insert(QStringLiteral("completed"),
                     completed.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")));
        f.insert(QStringLiteral("effort"),
                 shortNumber(task.value(QLatin1String("effortHours")), 1));
        f.insert(QStringLiteral("progress"), shortNumber(task.value(QLatin1String("percent")), 0));

        QStringList tagIds;
        if (task.value(QLatin1String("tags")).isArray()) {
            for (const QJsonValue &v : task.value(QLatin1String("tags")).toArray())
                tagIds << v.toString();
        } else {
            tagIds << text(task, "tag");
        }
        QStringList names;
        for (const QString &tagId : std::as_const(tagIds)) {
            const QString name = tagName.value(tagId);
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
        if (!names.isEmpty())
            f.insert(QStringLiteral("tags"), names.join(QStringLiteral(", ")));

        int items = 0;
        int checked = 0;
        for (const QJsonValue &v : task.value(QLatin1String("checklist")).toArray()) {
            const QJsonObject item = v.toObject();
            if (item.value(QLatin1String("text")).toString().isEmpty())
                continue;
            ++items;
            if (item.value(QLatin1String("done")).toBool(false))
                ++checked;
        }
        if (items > 0)
            f.insert(QStringLiteral("checklist"), QStringLiteral("%1/%2").arg(checked).arg(items));

        const QJsonObject planning = plan.value(id);
        QStringList assignees;
        for (const QJsonValue &v : planning.value(QLatin1String("assignees")).toArray()) {
            const QString name = v.toString().trimmed();
            if (!name.isEmpty())
                assignees << name;
        }
        if (!assignees.isEmpty())
            f.insert(QStringLiteral("assignees"), assignees.join(QStringLiteral(", ")));
        const QString parent = taskTitle.value(text(planning, "parent"));
        if (!parent.isEmpty())
            f.insert(QStringLiteral("parent"), parent);

        out.insert(QDir::cleanPath(note).toLower(), f);
    }
    return out;
}

} // namespace taskstore
