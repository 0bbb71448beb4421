/*
 * Defines the shared output pointer, null at load so that PutByte stays silent until StartJob sets
 * it.
 */
#include "DLL_Util/ByteOutput.h"

namespace DLL_Util {

DrvTypes::OutputProc OutProc = nullptr;

} // namespace DLL_Util
