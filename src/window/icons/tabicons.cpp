#include "window/icons/tabicons.h"

namespace tabicons {

namespace {

NamedLookup &namedLookup()
{
    static NamedLookup lookup;
    return lookup;
}

FileLookup &fileLookup()
{
    static FileLookup lookup;
    return lookup;
}

} // namespace

void setLookups(NamedLookup named, FileLookup forFile)
{
    namedLookup() = std::move(named);
    fileLookup() = std::move(forFile);
}

QIcon named(const QString &name)
{
    return namedLookup() ? namedLookup()(name) : QIcon();
}

QIcon forFile(const QString &path)
{
    return fileLookup() ? fileLookup()(path) : QIcon();
}

} // namespace tabicons
