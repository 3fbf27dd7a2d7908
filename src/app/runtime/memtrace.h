#pragma once

// Start-up and window construction trace lines with elapsed time and memory use.
// Switched on by naming a file in the environment variable ZU_MEM_TRACE.
namespace memtrace {

inline constexpr char traceVariable[] = "ZU_MEM_TRACE";

// Appends one line for the label (UTF-8); does nothing while tracing is off.
void mark(const char *label);

} // namespace memtrace
