/*
 * A minimal host linked against the Tarvolk library: it drills a small
 * board with two tools and writes the Excellon program to standard output.
 *
 *   cmake -S . -B build -DCMAKE_PREFIX_PATH=/where/tarvolk/is && cmake --build build
 *   cc host.c $(pkg-config --cflags --libs tarvolk) -o host
 */
#include <stdio.h>

#include "tarvolk.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

/* The driver hands over the program one byte at a time. */
static void TARVOLK_CALL WriteBytes(const uint8_t* buffer, int32_t count) { fwrite(buffer, 1, (size_t)count, stdout); }

/* Tool index 'index' of the job, drilled with tool number 'number'. */
static void SetJobTool(DriverDescr* driver, int index, int32_t number, int32_t micrometres)
{
    ToolRec* tool = &driver->JobToolTablePtr[index];
    tool->ToolNumber = number;
    tool->Diameter = micrometres;
}

int main(void)
{
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY); /* the driver chooses the line ends */
#endif
    DriverDescr* driver = GetDescrPtr440();
    fprintf(stderr, "host: %.*s (%.*s)\n", driver->Name.Length, driver->Name.Chars, driver->ModuleName.Length,
            driver->ModuleName.Chars);
    SetJobTool(driver, 1, 8, 800);
    SetJobTool(driver, 2, 10, 1000);

    OpenEquip(WriteBytes, 0, 0, 0, 0);
    DrillHole(1000, 1000, 1);
    DrillHole(2000, 1000, 1);
    DrillHole(3000, 1000, 1);
    DrillHole(2000, 2500, 2);
    CloseEquip();
    return fflush(stdout) == 0 ? 0 : 1;
}
