#pragma once

#include "diagnostics/crash/crashrecord.h"

#include <cstdint>

// Crash capture: installed once at start-up, it turns fatal signals, std::terminate, fatal
// Qt messages and the first exception caught by the event dispatch into report files. A
// hook only uses the storage reserved here: one capture set per kind of failure.
namespace crashreport {

// Storage of one capture: the record, the report text and the raw stack.
struct CaptureSet
{
    CrashRecord record;
    char text[kReportBufferSize];
    std::uintptr_t addresses[kMaxFrames];
};

// Installs every hook; does nothing when the report folder cannot be prepared or when it
// already ran.
void install();
// Records the first exception that an event handler threw; the program goes on.
void exceptionCaught(const char *text, const char *receiverClass);

// Capture primitives, shared with the hang watcher.
int mainThreadId();
CaptureSet &hangSet();
void captureLocalTime(CrashRecord *record);
void captureThreadTag(CrashRecord *record);
// The calling thread's stack, without the reporter's own frames.
int captureHere(std::uintptr_t *addresses);
void captureResources(CrashRecord *record);
// Reads the loaded modules; `scratch` is a work buffer (a set's report text will do).
void captureModules(CrashRecord *record, char *scratch, std::size_t scratchSize);
// Fills the record's frames from raw addresses and its module list.
void resolveFrames(CrashRecord *record, const std::uintptr_t *addresses, int count);
// The symbolic name of an exception code, or null.
const char *codeName(std::uint32_t code);

} // namespace crashreport
