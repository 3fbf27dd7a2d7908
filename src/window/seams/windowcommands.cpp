#include "window/seams/windowcommands.h"

#include <map>

namespace windowcommands {

namespace {

std::map<WindowCommand, Handler> &store()
{
    static std::map<WindowCommand, Handler> handlers;
    return handlers;
}

} // namespace

void add(WindowCommand command, Handler handler)
{
    if (handler)
        store()[command] = std::move(handler);
}

const Handler *find(WindowCommand command)
{
    const auto &handlers = store();
    const auto it = handlers.find(command);
    return it == handlers.end() ? nullptr : &it->second;
}

} // namespace windowcommands
