#pragma once

#include <QHash>
#include <QString>

// The emoji short codes of the note dialect (":smile:"), keys compared exactly.
namespace emoji {

const QHash<QString, QString> &shortcodes();

} // namespace emoji
