#pragma once

#include "app/text/proptype.h"

#include <QString>
#include <QStringList>

namespace notetypes {

// A field that a note type declares: its name, kind and, for a select, its options. The
// registry of note types that declares them is read by the note tab when it exists.
struct Field
{
    QString name;
    proptype::Type kind = proptype::Text;
    QStringList options;
};

} // namespace notetypes
