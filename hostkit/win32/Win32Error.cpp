// On Windows the driver's error is a non-continuable structured exception,
// and MinGW has no __try on i386: the work runs on a thread of its own,
// which a vectored handler ends when the exception comes. The caller needs
// no handler of its own.
#include <windows.h>

#include "hostkit/HostPlatform.h"

namespace hostkit {
namespace {

struct GuardedRun {
    const std::function<void()>* Work;
    DWORD ThreadId;
    DriverError Error;
};

GuardedRun* ActiveRun = nullptr;

LONG CALLBACK EndThreadOnDriverError(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (ActiveRun == nullptr || record->ExceptionCode != TARVOLK_EXCEPTION_CODE ||
        GetCurrentThreadId() != ActiveRun->ThreadId) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    FillDriverError(ActiveRun->Error, record->ExceptionCode, record->ExceptionFlags, record->NumberParameters,
                    reinterpret_cast<const uintptr_t*>(record->ExceptionInformation));
    ExitThread(1); // the exception cannot be continued: the work ends here
}

DWORD WINAPI RunWork(LPVOID parameter)
{
    auto* run = static_cast<GuardedRun*>(parameter);
    (*run->Work)();
    return 0;
}

} // namespace

DriverError RunCatchingDriverError(const std::function<void()>& work)
{
    GuardedRun run{&work, 0, DriverError{}};
    PVOID handler = AddVectoredExceptionHandler(1, EndThreadOnDriverError);
    ActiveRun = &run;
    HANDLE thread = CreateThread(nullptr, 0, RunWork, &run, CREATE_SUSPENDED, &run.ThreadId);
    if (thread != nullptr) {
        ResumeThread(thread);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    } else {
        work(); // no thread to be had: run unguarded rather than not at all
    }
    ActiveRun = nullptr;
    RemoveVectoredExceptionHandler(handler);
    return run.Error;
}

} // namespace hostkit
