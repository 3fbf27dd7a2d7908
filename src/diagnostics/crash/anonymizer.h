#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>

// Replaces what looks like a URL, an e-mail address, a path, a file name, the user's or the
// computer's name, or quoted text in a free text by "<url>", "<email>", "<path>", "<file>",
// "<user>" or "<text>", in one pass over UTF-8 bytes. Class names, numbers, error codes and
// ordinary words pass unchanged.
namespace crashreport {

// The pass into a fixed buffer, allocation-free, for crash hooks. Returns the bytes written;
// the destination is NUL-terminated whenever it has room for anything.
std::size_t anonymizeText(const char *source,
                          std::size_t sourceLength,
                          char *destination,
                          std::size_t capacity);

QString anonymize(const QString &text);

// Rebuilds the table of names replaced by "<user>" (at most 12, longest first).
void setAnonymizerNames(const QStringList &names);
// The user, computer and home folder names of this process, handed to setAnonymizerNames.
void collectAnonymizerNames();

} // namespace crashreport
