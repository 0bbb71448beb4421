#include "Tarvolk/PlantedFault.h"

#ifndef TARVOLK_PLANT_FAULT
#error "a planted fault belongs to the test build of the library alone"
#endif

#include <cstdlib>
#include <cstring>

namespace Tarvolk {
namespace {

enum class FaultKind : int32_t { None, Digit, Drop };

struct PlantedFaultRec {
    FaultKind Kind;
    int32_t Hole;  // counted from 1
    int32_t Calls; // DrillHole calls of this job
};

PlantedFaultRec Fault = {FaultKind::None, 0, 0};

// The decimal after prefix, 1 or more; 0 where text is not prefix and one.
int32_t HoleAfter(const char* text, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(text, prefix, length) != 0 || text[length] == '\0') {
        return 0;
    }
    int32_t hole = 0;
    for (const char* c = text + length; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || hole > 100000000) {
            return 0;
        }
        hole = hole * 10 + (*c - '0');
    }
    return hole;
}

} // namespace

void ReadPlantedFault()
{
    Fault = {FaultKind::None, 0, 0};
    const char* text = std::getenv("TARVOLK_PLANTED_FAULT");
    if (text == nullptr) {
        return;
    }
    if (const int32_t hole = HoleAfter(text, "digit:"); hole > 0) {
        Fault = {FaultKind::Digit, hole, 0};
    } else if (const int32_t dropped = HoleAfter(text, "drop:"); dropped > 0) {
        Fault = {FaultKind::Drop, dropped, 0};
    }
}

bool PlantFault(int32_t& x)
{
    ++Fault.Calls;
    if (Fault.Kind == FaultKind::None || Fault.Calls != Fault.Hole) {
        return true;
    }
    if (Fault.Kind == FaultKind::Digit) {
        // The last decimal digit of the magnitude changes, and no other (4
        // and 5, 8 and 9 are pairs); the sign stays, as does the width.
        x = x < 0 ? -((-x) ^ 1) : x ^ 1;
        return true;
    }
    return false;
}

} // namespace Tarvolk
