// Linux has no loader notification; a constructor of the shared object runs
// when it is loaded, before dlopen returns, which is the same moment.
#include "Tarvolk/ToolLibrary.h"
#include "platform/Platform.h"

namespace {

__attribute__((constructor)) void LibraryLoaded() { Tarvolk::StartUp(Platform::ReadDecimalSeparator()); }

} // namespace
