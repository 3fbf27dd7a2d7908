#pragma once

#include "diagnostics/crash/crashrecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The crash report files of the profile: the folder "falhas", the report names, the writer
// that puts a report on disk without allocating, the pending marker that makes the next
// start show the report, and the retention of old reports.
namespace crashreport {

inline constexpr char kFolderName[] = "falhas";
inline constexpr char kPendingMarker[] = "pendente";
inline constexpr char kLastCrashFile[] = "last-crash.txt";
inline constexpr char kReportNamePattern[]
    = R"(^(falha|travamento|erro)-(\d{8}-\d{6})(-\d+)?\.txt$)";

// The report folder of the profile, with forward slashes.
QString folder();
bool isReportName(const QString &fileName);

// Keeps the report folder (with a trailing slash) for use at failure time and creates it.
// False, keeping nothing, when the path is empty or 220 characters or longer.
bool prepareReportFolder();

// Builds the report into `text` (kReportBufferSize bytes) and writes it as a new file, or
// over the file named in `path` when `rewrite` is set. `path` (kPathBufferSize bytes, may
// be null) receives the path of a new file. With `marker`, the pending marker names it.
bool writeReport(const CrashRecord &record, char *text, char *path, bool marker, bool rewrite);
// Deletes the pending marker.
void removePendingMarker();

// The text of the report to show at this start, or an empty text; consumes the pending
// marker and "last-crash.txt".
QString takePending();
// Applies retention to the report folder: 14 days, 10 reports.
QStringList prune();
QStringList pruneFolder(const QString &folder, const QDateTime &now, int maxAgeDays, int keep);
// The translated first line of every report; once the translators are installed.
void setHeaderText();

} // namespace crashreport
