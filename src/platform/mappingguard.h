#pragma once

#include <QtGlobal>

// Keeps the process alive when another program shortens a file that it has mapped: on Linux a
// read of a page past the file's new end raises SIGBUS. A watched range answers such a fault by
// putting zero pages in place of the lost ones and noting the loss; the reader goes on and sees
// zeros. Faults outside every watched range go to the handler that was there before.
namespace mappingguard {

// A slot for [start, start + length), or -1 when none is free or the platform has no need.
int watch(const void *start, qint64 length);
void unwatch(int slot);
// Whether a page of the slot's range was lost since it was watched.
bool lostPages(int slot);

// For the crash reporter's own handler: true when the fault at `address` was absorbed.
bool absorbFault(const void *address);

} // namespace mappingguard
