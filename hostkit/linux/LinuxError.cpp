// On Linux the driver's error is a C++ exception: caught here, in C++, so
// that it never reaches a caller that cannot catch it (a C host).
#include "hostkit/HostPlatform.h"

namespace hostkit {

DriverError RunCatchingDriverError(const std::function<void()>& work)
{
    DriverError error;
    try {
        work();
    } catch (const TarvolkException& exception) {
        FillDriverError(error, exception.ExceptionCode, exception.ExceptionFlags, exception.NumberParameters,
                        exception.ExceptionInformation);
    }
    return error;
}

} // namespace hostkit
