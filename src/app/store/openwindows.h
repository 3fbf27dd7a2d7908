#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The record of the windows that were open: workspace folders in window order and whether
// the explorer window for loose files was open. Stored under "lastOpenWindows".
namespace openwindows {

inline constexpr char storeKey[] = "lastOpenWindows";
inline constexpr int maxFolders = 12;

struct Record
{
    QStringList folders;
    bool standalone = false;
};

// Anything but a JSON object gives the empty record; empty folder entries are dropped.
Record parse(const QString &text);
// Compact JSON with "folders" only when not empty and "standalone" only when true; the
// empty record is the empty text.
QString serialize(const Record &record);
// Drops empty entries, duplicates of the cleaned path (under the platform's case rule) and
// folders the test
// refuses (an empty test accepts all), and keeps at most twelve.
Record sanitize(const Record &record, const std::function<bool(const QString &)> &accept = {});

} // namespace openwindows
