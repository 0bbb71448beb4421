// Linux has no structured exceptions: the same record travels as a C++
// exception that the host header declares.
#include "platform/Platform.h"

namespace Platform {

void RaiseDriverError(const TarvolkError& error, int32_t x, int32_t y, int32_t toolIndex, int32_t holeCount)
{
    TarvolkException exception{};
    exception.ExceptionCode = TARVOLK_EXCEPTION_CODE;
    exception.ExceptionFlags = TARVOLK_EXCEPTION_NONCONTINUABLE;
    exception.NumberParameters = TARVOLK_EXCEPTION_PARAMETERS;
    // Read in this function's own frame, so it gives the place in the driver that called it.
    exception.ExceptionInformation[TARVOLK_EXC_ADDRESS] = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    // Only the address travels: the error must have static storage, since the host reads it
    // through Error() after the stack has unwound.
    exception.ExceptionInformation[TARVOLK_EXC_ERROR] = reinterpret_cast<uintptr_t>(&error);
    exception.ExceptionInformation[TARVOLK_EXC_ERROR_NUMBER] = static_cast<uint32_t>(error.ErrorNumber);
    // Signed values keep their 32 bits: an X of -1 is carried as 0xFFFFFFFF, and a host casts back
    // to int32_t.
    exception.ExceptionInformation[TARVOLK_EXC_X] = static_cast<uint32_t>(x);
    exception.ExceptionInformation[TARVOLK_EXC_Y] = static_cast<uint32_t>(y);
    exception.ExceptionInformation[TARVOLK_EXC_TOOL_INDEX] = static_cast<uint32_t>(toolIndex);
    exception.ExceptionInformation[TARVOLK_EXC_HOLE_COUNT] = static_cast<uint32_t>(holeCount);
    throw exception;
}

} // namespace Platform
