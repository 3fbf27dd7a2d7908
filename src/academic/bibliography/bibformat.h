#pragma once

#include <QString>
#include <QStringList>

// Reading the citations of a note.
namespace bibformat {

// The keys cited inside a bracketed citation ("see @smith2020, p. 3; -@doe2019"), in order,
// repeats kept.
QStringList citationKeys(const QString &citation);

} // namespace bibformat
