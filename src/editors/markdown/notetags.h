#pragma once

#include <QString>

// The #tags of notes.
namespace notetags {

// Regular expression text of a tag; capture 1 is the name. Compile it with Unicode properties.
QString tagPattern();

} // namespace notetags
