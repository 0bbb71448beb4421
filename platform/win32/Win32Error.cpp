// The driver's one error as a non-continuable structured exception.
#include <windows.h>

#include "platform/Platform.h"

namespace Platform {

void RaiseDriverError(const TarvolkError& error, int32_t x, int32_t y, int32_t toolIndex, int32_t holeCount)
{
    ULONG_PTR parameters[TARVOLK_EXCEPTION_PARAMETERS] = {};
    parameters[TARVOLK_EXC_ADDRESS] = reinterpret_cast<ULONG_PTR>(__builtin_return_address(0));
    // The handler gets this pointer, not a copy of the error, so the object must outlive the call
    // that raised it.
    parameters[TARVOLK_EXC_ERROR] = reinterpret_cast<ULONG_PTR>(&error);
    parameters[TARVOLK_EXC_ERROR_NUMBER] = static_cast<ULONG_PTR>(error.ErrorNumber);
    // Going through uint32_t prevents sign extension should ULONG_PTR be wider: -400 is stored as
    // 0xFFFFFE70.
    parameters[TARVOLK_EXC_X] = static_cast<ULONG_PTR>(static_cast<uint32_t>(x));
    parameters[TARVOLK_EXC_Y] = static_cast<ULONG_PTR>(static_cast<uint32_t>(y));
    parameters[TARVOLK_EXC_TOOL_INDEX] = static_cast<ULONG_PTR>(static_cast<uint32_t>(toolIndex));
    parameters[TARVOLK_EXC_HOLE_COUNT] = static_cast<ULONG_PTR>(static_cast<uint32_t>(holeCount));
    // The system copies the seven values into the exception record, so the local array need not
    // survive. A handler that tries to continue execution causes a further exception.
    RaiseException(TARVOLK_EXCEPTION_CODE, EXCEPTION_NONCONTINUABLE, TARVOLK_EXCEPTION_PARAMETERS, parameters);
    __builtin_unreachable(); // a non-continuable exception never comes back here
}

} // namespace Platform
