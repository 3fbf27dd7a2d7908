#pragma once

#include <functional>
#include <thread>

// Background jobs on detached threads, each labelled "Class::method" for crash reports and
// guarded so that an exception is logged instead of ending the process.
namespace inflight {

// Starts `job` on a new detached thread under `label` (a string literal). False, with the
// failure logged, when the thread could not be started.
bool start(const char *label, std::function<void()> job);

// Starts `job` on a new thread under `label`, as start() does, and hands the thread to the
// caller to join; it is not counted by running(). Throws std::system_error when the thread
// could not be started.
std::thread spawn(const char *label, std::function<void()> job);

// Runs `job` on the calling thread under `label`, restoring the previous label afterwards.
// Exceptions are logged and swallowed; the result tells whether the job ran to its end.
bool runLabelled(const char *label, const std::function<void()> &job);

// The label of the job running on this thread, or null.
const char *currentLabel();

// How many jobs started with `start` are still running, from any thread.
int running();

} // namespace inflight
