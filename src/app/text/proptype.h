#pragma once

#include <QString>

// The types of note properties and the names they are stored under.
namespace proptype {

enum Type : int {
    Text = 0,
    Number = 1,
    Date = 2,
    Checkbox = 3,
    Select = 4,
    List = 5,
    Link = 6,
};

QString name(Type type);
// The type whose name equals the argument trimmed and lower-cased; Text when none does.
Type fromName(const QString &name, bool *found = nullptr);

} // namespace proptype
