// The decimal separator of the locale the process's environment selects for
// numbers (LC_ALL, LC_NUMERIC, LANG). A locale object of our own is made and
// dropped, so the process's own locale is never changed.
#include <langinfo.h>
#include <locale.h>

#include "platform/Platform.h"

namespace Platform {

char ReadDecimalSeparator()
{
    locale_t numbers = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numbers == static_cast<locale_t>(nullptr)) {
        return '.';
    }
    const char* separator = nl_langinfo_l(RADIXCHAR, numbers);
    const char result = separator != nullptr && separator[0] != '\0' ? separator[0] : '.';
    freelocale(numbers);
    return result;
}

} // namespace Platform
