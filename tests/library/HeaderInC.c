/* The host header as a C host sees it: it must compile as C11 and give the
 * same record layout (its static assertions check the offsets). */
#include "tarvolk.h"

/* A C host's output procedure and a call of every export type. */
static void TARVOLK_CALL DiscardOutput(const uint8_t* buffer, int32_t count)
{
    (void)buffer;
    (void)count;
}

int TarvolkHeaderSizesFromC(void)
{
    TarvolkOutputProc output = DiscardOutput;
    TarvolkOpenEquipFn open = 0;
    (void)output;
    (void)open;
    return (int)(sizeof(DriverDescr) + sizeof(DriverParam) + sizeof(ToolRec));
}
