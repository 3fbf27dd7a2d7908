#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;

// What the command palette lists from subsystems that plug in later: the live tasks of a task
// board and the help topics. Without a registered source the palette's mode stays empty and
// its window command is not offered.
namespace palettesources {

struct TaskEntry
{
    QString title;
    QString notePath; // the task's note, joined to the board folder and resolved inside it
};
// The live tasks (neither deleted nor archived) of the board at the path.
using TaskReader = std::function<QList<TaskEntry>(const QString &boardPath)>;

struct HelpTopic
{
    QString anchor;
    QString title;
    QString context; // the chapter or enclosing section
};
// The help topics of the current help language.
using HelpTopics = std::function<QList<HelpTopic>()>;
// Searches the help text for the query in the window.
using HelpSearch = std::function<void(QWidget *window, const QString &query)>;

void setTaskReader(TaskReader reader);
const TaskReader &taskReader();
void setHelp(HelpTopics topics, HelpSearch search);
const HelpTopics &helpTopics();
const HelpSearch &helpSearch();

} // namespace palettesources
