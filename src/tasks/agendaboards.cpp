#include "tasks/agendaboards.h"

#include "app/store/records.h"
#include "database/connections/buildfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>

namespace agenda {

namespace {

// A record file larger than this is no task board the program wrote.

bool isDeleted(const QJsonObject &object)
{
    return object.value(QLatin1String("deleted")).toBool(false);
}

QDate dateOf(const QJsonObject &object, const char *key)
{
    return QDate::fromString(object.value(QLatin1String(key)).toString(),
                             QStringLiteral("yyyy-MM-dd"));
}

QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

QStringList subfolders(const QString &folder)
{
    QStringList out;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries)
        out << entry.absoluteFilePath();
    return out;
}

bool isBoardName(const QString &path)
{
    return QFileInfo(path).fileName().endsWith(QLatin1String(".zut"));
}

} // namespace

Board readBoard(const QString &boardPath,
                const QString &workspaceName,
                const QString &workspacePath)
{
    Board board;
    board.workspaceName = workspaceName;
    board.workspacePath = workspacePath;
    board.boardPath = boardPath;
    const QDir dir(boardPath);

    struct Status
    {
        QString name;
        QString color;
        QString rank;
    };
    QHash<QString, Status> statuses;
    QString doneStatus;
    QString doneRank;
    bool haveDone = false;
    for (const QJsonObject &object :
         records::readWinning(dir.filePath(QStringLiteral("statuses.ndjson")))) {
        const QString id = text(object, "id");
        if (isDeleted(object) || id.isEmpty())
            continue;
        const Status status{text(object, "name"), text(object, "color"), text(object, "rank")};
        statuses.insert(id, status);
        // On equal ranks the status read first stays the last column.
        if (!haveDone || status.rank > doneRank) {
            doneStatus = id;
            doneRank = status.rank;
            haveDone = true;
        }
    }

    for (const QJsonObject &object :
         records::readWinning(dir.filePath(QStringLiteral("tasks.ndjson")))) {
        if (isDeleted(object))
            continue;
        Task task;
        task.id = text(object, "id");
        task.title = text(object, "title");
        task.fixedStart = dateOf(object, "fixedStart");
        task.fixedEnd = dateOf(object, "fixedEnd");
        task.due = dateOf(object, "due");
        task.status = text(object, "status");
        const auto it = statuses.constFind(task.status);
        if (it != statuses.constEnd()) {
            task.statusName = it->name;
            task.statusColor = it->color;
        }
        task.done = !task.status.isEmpty() && task.status == doneStatus;
        task.workspaceName = workspaceName;
        task.workspacePath = workspacePath;
        task.boardPath = boardPath;
        board.tasks << task;
    }
    return board;
}

QStringList findBoards(const QString &workspacePath)
{
    QStringList boards;
    if (workspacePath.isEmpty() || !QFileInfo(workspacePath).isDir())
        return boards;
    for (const QString &child : subfolders(workspacePath)) {
        if (isBoardName(child)) {
            boards << child;
            continue;
        }
        if (buildfolders::isSkipped(QFileInfo(child).fileName()))
            continue;
        for (const QString &grandchild : subfolders(child)) {
            if (isBoardName(grandchild))
                boards << grandchild;
        }
    }
    return boards;
}

} // namespace agenda
