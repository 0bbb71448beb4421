// The system's words for a Windows error code, for every host of ours that
// reports one (loading the library, writing a file).
#pragma once

#if defined(_WIN32)
#include <string>

namespace hostkit {

// FormatMessage's text for code, without its trailing line end and full
// stop; empty when the system has no words for it.
std::string SystemErrorText(unsigned long code);

} // namespace hostkit
#endif
