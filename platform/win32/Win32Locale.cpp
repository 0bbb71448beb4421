// The decimal separator of the loading thread's locale.
#include <windows.h>

#include "platform/Platform.h"

namespace Platform {

char ReadDecimalSeparator()
{
    char separator[8] = {};
    if (GetLocaleInfoA(GetThreadLocale(), LOCALE_SDECIMAL, separator, static_cast<int>(sizeof separator)) <= 0 ||
        separator[0] == '\0') {
        return '.';
    }
    return separator[0];
}

} // namespace Platform
