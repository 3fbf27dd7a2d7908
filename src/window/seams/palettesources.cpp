#include "window/seams/palettesources.h"

namespace palettesources {

namespace {

TaskReader &readerSlot()
{
    static TaskReader reader;
    return reader;
}

HelpTopics &topicsSlot()
{
    static HelpTopics topics;
    return topics;
}

HelpSearch &searchSlot()
{
    static HelpSearch search;
    return search;
}

} // namespace

void setTaskReader(TaskReader reader)
{
    readerSlot() = std::move(reader);
}

const TaskReader &taskReader()
{
    return readerSlot();
}

void setHelp(HelpTopics topics, HelpSearch search)
{
    topicsSlot() = std::move(topics);
    searchSlot() = std::move(search);
}

const HelpTopics &helpTopics()
{
    return topicsSlot();
}

const HelpSearch &helpSearch()
{
    return searchSlot();
}

} // namespace palettesources
