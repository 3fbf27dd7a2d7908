#include "diagnostics/crash/capture.h"

#include "app/runtime/inflight.h"
#include "app/store/apppaths.h"
#include "diagnostics/crash/anonymizer.h"
#include "diagnostics/crash/recentevents.h"
#include "diagnostics/crash/reportfiles.h"
#include "platform/crashsignals.h"

#include <QFile>
#include <QtGlobal>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>

namespace crashreport {

namespace {

CaptureSet g_fatal;
CaptureSet g_caught;
CaptureSet g_hang;

std::atomic<bool> g_installed{false};
std::atomic<bool> g_messageHandlerInstalled{false};
std::atomic<bool> g_fatalInProgress{false};
std::atomic<bool> g_caughtRecorded{false};
std::atomic<int> g_mainThreadId{0};
QtMessageHandler g_previousHandler = nullptr;

struct CodeName
{
    std::uint32_t code;
    const char *name;
};

constexpr CodeName kCodeNames[] = {
    {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003u, "EXCEPTION_BREAKPOINT"},
    {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008u, "STATUS_INVALID_HANDLE"},
    {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
    {0xC0000374u, "STATUS_HEAP_CORRUPTION"},
    {0xC0000409u, "STATUS_STACK_BUFFER_OVERRUN"},
    {0xC0000420u, "STATUS_ASSERTION_FAILURE"},
    {0xC0000602u, "STATUS_FAIL_FAST_EXCEPTION"},
    {0xC06D007Eu, "DELAYLOAD_MODULE_NOT_FOUND"},
    {0xC06D007Fu, "DELAYLOAD_PROC_NOT_FOUND"},
    {0xE06D7363u, "MSVC_CPP_EXCEPTION"},
};

// The what text of a record: at most the first 8192 bytes, anonymised into its field.
void setWhat(CrashRecord *record, const char *text)
{
    std::size_t length = 0;
    while (text && length < 8192 && text[length])
        ++length;
    anonymizeText(text, length, record->what, sizeof record->what);
}

// Steps shared by every fatal hook once it owns the fatal set; `pc` is the interrupted
// instruction of a signal, 0 for a hook that runs in the failing code's own call chain.
ORVELLE_CRASH_CODE void runFatal(const char *kind,
                                 const char *what,
                                 std::uintptr_t pc,
                                 std::uintptr_t sp,
                                 const crashsignals::Fault *fault)
{
    CaptureSet &set = g_fatal;
    CrashRecord *record = &set.record;
    resetRecord(record);
    captureLocalTime(record);
    captureThreadTag(record);
    const int count = fault ? crashprobe::walkStackFrom(pc, sp, set.addresses, kMaxFrames)
                            : captureHere(set.addresses);
    record->kind = kind;
    if (fault && fault->hasCode) {
        record->hasCode = 1;
        record->code = fault->code;
        record->codeName = codeName(fault->code);
        record->access = fault->access;
        record->hasTarget = fault->hasTarget ? 1 : 0;
        record->target = fault->target;
    }
    setWhat(record, what);
    captureResources(record);
    captureModules(record, set.text, sizeof set.text);
    resolveFrames(record, set.addresses, count);
    writeReport(*record, set.text, nullptr, true, false);
}

ORVELLE_CRASH_CODE void onFault(const crashsignals::Fault &fault)
{
    if (reportFolderLength() == 0)
        return;
    if (g_fatalInProgress.exchange(true)) {
        // Another thread is writing the one fatal report: give it time, then end.
        crashprobe::sleepMs(10000);
        return;
    }
    runFatal("crash", fault.signalName, fault.pc, fault.sp, &fault);
}

ORVELLE_CRASH_CODE void onAbort(const crashsignals::Fault &fault)
{
    if (reportFolderLength() == 0 || g_fatalInProgress.exchange(true))
        return;
    crashsignals::Fault plain = fault;
    plain.hasCode = false;
    runFatal("abort", "abort() called", fault.pc, fault.sp, &plain);
}

ORVELLE_CRASH_CODE void onTerminate()
{
    if (reportFolderLength() != 0 && !g_fatalInProgress.exchange(true)) {
        const char *what = "no active exception";
        if (abi::__cxa_current_exception_type()) {
            try {
                throw;
            } catch (const std::exception &e) {
                what = e.what() ? e.what() : "";
            } catch (...) {
                what = "non-std exception";
            }
        }
        runFatal("terminate", what, 0, 0, nullptr);
    }
    std::abort();
}

ORVELLE_CRASH_CODE void
onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        warningCounter().fetch_add(1);
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        char line[600];
        const char *prefix = type == QtFatalMsg ? "qFatal: " : "qCritical: ";
        const std::size_t prefixLength = std::strlen(prefix);
        std::memcpy(line, prefix, prefixLength);
        const QByteArray utf8 = message.toUtf8();
        std::size_t n = std::size_t(utf8.size());
        if (n > sizeof line - 1 - prefixLength)
            n = crashprobe::utf8Prefix(utf8.constData(), sizeof line - 1 - prefixLength);
        std::memcpy(line + prefixLength, utf8.constData(), n);
        line[prefixLength + n] = '\0';
        addRecent(line);
        if (type == QtFatalMsg && reportFolderLength() != 0 && !g_fatalInProgress.exchange(true))
            runFatal("abort", line + 8, 0, 0, nullptr);
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

int mainThreadId()
{
    return g_mainThreadId.load();
}

CaptureSet &hangSet()
{
    return g_hang;
}

const char *codeName(std::uint32_t code)
{
    for (const CodeName &entry : kCodeNames) {
        if (entry.code == code)
            return entry.name;
    }
    return nullptr;
}

void captureLocalTime(CrashRecord *record)
{
    const crashprobe::LocalTime t = crashprobe::localTime();
    record->year = t.year;
    record->month = t.month;
    record->day = t.day;
    record->hour = t.hour;
    record->minute = t.minute;
    record->second = t.second;
}

void captureThreadTag(CrashRecord *record)
{
    const int id = crashprobe::currentThreadId();
    record->threadId = std::uint32_t(id);
    if (id == g_mainThreadId.load()) {
        record->threadTag = "main";
    } else {
        const char *label = inflight::currentLabel();
        record->threadTag = label ? label : "worker";
    }
}

ORVELLE_CRASH_CODE int captureHere(std::uintptr_t *addresses)
{
    return crashprobe::walkStackHere(addresses, kMaxFrames);
}

void captureResources(CrashRecord *record)
{
    crashprobe::Resources r;
    crashprobe::readResources(&r);
    record->privateBytes = r.privateBytes;
    record->commitUsedBytes = r.commitUsedBytes;
    record->commitLimitBytes = r.commitLimitBytes;
    record->handles = r.handles;
    record->threads = r.threads;
    // Linux keeps no count of window-system objects per process.
    record->gdiObjects = -1;
    record->userObjects = -1;
}

void captureModules(CrashRecord *record, char *scratch, std::size_t scratchSize)
{
    record->moduleCount
        = crashprobe::readModules(record->modules, kMaxModules, scratch, scratchSize);
}

void resolveFrames(CrashRecord *record, const std::uintptr_t *addresses, int count)
{
    int n = 0;
    for (int i = 0; i < count && n < kMaxFrames; ++i) {
        StackFrame &frame = record->frames[n++];
        frame.address = addresses[i];
        frame.offset = 0;
        frame.module[0] = '\0';
        for (int m = 0; m < record->moduleCount; ++m) {
            const ModuleEntry &module = record->modules[m];
            if (frame.address >= module.base && frame.address - module.base < module.size) {
                frame.offset = frame.address - module.base;
                copyText(frame.module, sizeof frame.module, module.name);
                break;
            }
        }
    }
    record->frameCount = n;
}

void install()
{
    recordStartInstant();
    if (!prepareReportFolder())
        return;
    if (g_installed.exchange(true))
        return;
    g_mainThreadId = crashprobe::currentThreadId();

    const QString appDir = apppaths::appDir();
    const QByteArray programFolder = appDir.isEmpty() || appDir.size() + 1 >= 260
                                         ? QByteArray()
                                         : QFile::encodeName(appDir + QLatin1Char('/'));
    crashprobe::prepare(programFolder.constData());

    BuildInfo &build = buildInfo();
    const QByteArray version(ORVELLE_VERSION);
    copyText(build.version, sizeof build.version, version.constData());
    copyText(build.label,
             sizeof build.label,
             version.left(version.lastIndexOf('.') > 0 ? version.lastIndexOf('.') : version.size())
                 .constData());
    copyText(build.edition, sizeof build.edition, "free");
    copyText(build.qtVersion, sizeof build.qtVersion, qVersion());
    crashprobe::SystemInfo system;
    crashprobe::systemInfo(&system);
    copyText(build.os, sizeof build.os, system.os);
    copyText(build.arch, sizeof build.arch, system.arch);
    build.cores = system.cores;
    build.ramTotalMb = system.ramTotalMb;
    copyText(build.pdbName, sizeof build.pdbName, system.symbolName);
    copyText(build.pdbGuid, sizeof build.pdbGuid, system.symbolId);
    build.pdbAge = 0;
    collectAnonymizerNames();

    crashsignals::installMainAltStack();
    crashsignals::install(onFault, onAbort);
    std::set_terminate(onTerminate);
    if (!g_messageHandlerInstalled.exchange(true))
        g_previousHandler = qInstallMessageHandler(onMessage);
}

ORVELLE_CRASH_CODE void exceptionCaught(const char *text, const char *receiverClass)
{
    if (reportFolderLength() == 0 || g_caughtRecorded.exchange(true))
        return;
    CaptureSet &set = g_caught;
    CrashRecord *record = &set.record;
    resetRecord(record);
    record->kind = "exception-caught";
    char what[512];
    std::size_t n = 0;
    auto append = [&what, &n](const char *part) {
        for (; part && *part && n + 1 < sizeof what; ++part)
            what[n++] = *part;
    };
    append(text ? text : "");
    append(" (receiver: ");
    append(receiverClass ? receiverClass : "?");
    append(")");
    what[n] = '\0';
    setWhat(record, what);
    captureLocalTime(record);
    captureThreadTag(record);
    const int count = captureHere(set.addresses);
    captureResources(record);
    captureModules(record, set.text, sizeof set.text);
    resolveFrames(record, set.addresses, count);
    writeReport(*record, set.text, nullptr, false, false);
}

} // namespace crashreport
