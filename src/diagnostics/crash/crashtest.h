#pragma once

#include <QString>

// The crash reporter's test switch ZU_TESTAR_FALHA: makes the program fail on purpose, so
// that each kind of report can be produced in a real run.
namespace crashreport {

inline constexpr char kTestVariable[] = "ZU_TESTAR_FALHA";

// "av" (access violation), "terminate" (an exception out of an event handler), "abort",
// "pilha" (stack overflow) or "trava" (the GUI thread sleeps 15 s). Each first logs a
// critical message naming a file under the documents folder; other values only log.
void runCrashTest(const QString &mode);

} // namespace crashreport
