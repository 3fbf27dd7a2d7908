#pragma once

#include <QString>

namespace utf8workingcopy {

// Streams a file in another encoding into a UTF-8 copy "orvelle-leve-XXXXXX.txt" in the
// system temporary folder, dropping a leading byte-order mark. Returns the copy's path, or
// empty when the source cannot be read or the copy cannot be written in full. The copy is
// the caller's to delete.
QString make(const QString &path, int encoding);

} // namespace utf8workingcopy
