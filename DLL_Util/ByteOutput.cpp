#include "DLL_Util/ByteOutput.h"

namespace DLL_Util {

DrvTypes::OutputProc OutProc = nullptr;

void PutByte(uint8_t b)
{
    if (OutProc == nullptr) {
        return;
    }
    uint8_t buffer = b; // lives only for the call, as the host is promised
    OutProc(&buffer, 1);
}

} // namespace DLL_Util
