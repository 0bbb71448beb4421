/* A host of the driver's own exports, linked to the library (not loaded at
 * run time): through an import library on Windows, -lTarvolk on Linux. It
 * drills two holes and prints the driver's name and the program's length.
 * Built by install-test.sh against the installed SDK. */
#include <stdio.h>

#include "tarvolk.h"

static long Bytes;

static void TARVOLK_CALL Count(const uint8_t* buffer, int32_t count)
{
    (void)buffer;
    Bytes += count;
}

int main(void)
{
    DriverDescr* driver = GetDescrPtr440();
    driver->JobToolTablePtr[1].ToolNumber = 30;
    driver->JobToolTablePtr[1].Diameter = 300;
    OpenEquip(Count, 0, 0, 0, 0);
    DrillHole(400, 400, 1);
    DrillHole(1400, 400, 1);
    CloseEquip();
    printf("%.*s: %ld bytes\n", (int)driver->Name.Length, driver->Name.Chars, Bytes);
    return Bytes > 0 ? 0 : 1;
}
