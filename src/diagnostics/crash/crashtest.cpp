#include "diagnostics/crash/crashtest.h"

#include <QDir>
#include <QtGlobal>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace crashreport {

namespace {

// Each level keeps a buffer alive across the call, so that neither inlining nor a tail call
// can turn the recursion into a loop.
int recurse(int depth)
{
    volatile char frame[512];
    if (depth < 0)
        return 0;
    frame[0] = char(depth);
    frame[511] = char(depth >> 8);
    return recurse(depth + 1) + frame[0] + frame[511];
}

} // namespace

void runCrashTest(const QString &mode)
{
    const QString documents
        = QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/Documents/segredo.md"));
    qCritical("ZU_TESTAR_FALHA: abrindo \"segredo.md\" em %s", qPrintable(documents));
    if (mode == QLatin1String("av")) {
        // Read back through a volatile, so that the compiler keeps a plain null + 16 write.
        volatile std::uintptr_t address = 16;
        *reinterpret_cast<volatile int *>(address) = 1;
    } else if (mode == QLatin1String("terminate")) {
        throw std::runtime_error((QStringLiteral("ZU_TESTAR_FALHA terminate ") + documents
                                  + QStringLiteral(", fulano.de.tal@exemplo.com.br"))
                                     .toStdString());
    } else if (mode == QLatin1String("abort")) {
        std::abort();
    } else if (mode == QLatin1String("pilha")) {
        volatile int sink = recurse(0);
        Q_UNUSED(sink);
    } else if (mode == QLatin1String("trava")) {
        std::this_thread::sleep_for(std::chrono::seconds(15));
    }
}

} // namespace crashreport
