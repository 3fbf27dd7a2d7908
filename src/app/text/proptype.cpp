#include "app/text/proptype.h"

#include <array>

namespace proptype {

namespace {

struct Named
{
    Type type;
    const char *name;
};

constexpr std::array<Named, 7> names{{
    {Text, "text"},
    {Number, "number"},
    {Date, "date"},
    {Checkbox, "checkbox"},
    {Select, "select"},
    {List, "list"},
    {Link, "link"},
}};

} // namespace

QString name(Type type)
{
    for (const Named &n : names) {
        if (n.type == type)
            return QString::fromLatin1(n.name);
    }
    return QStringLiteral("text");
}

Type fromName(const QString &name, bool *found)
{
    const QString wanted = name.trimmed().toLower();
    for (const Named &n : names) {
        if (wanted == QLatin1String(n.name)) {
            if (found)
                *found = true;
            return n.type;
        }
    }
    if (found)
        *found = false;
    return Text;
}

} // namespace proptype
