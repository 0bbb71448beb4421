// The loader's process-attach notification builds the tool library; no other
// notification runs driver code.
#include <windows.h>

#include "Tarvolk/ToolLibrary.h"
#include "platform/Platform.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH) {
        Tarvolk::StartUp(Platform::ReadDecimalSeparator());
    }
    return TRUE;
}
