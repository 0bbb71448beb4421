// Whether another writer's file, read at a number format the reader had to
// guess, gives holes a board could have; where not, the digits of the tool
// sizes and the other readings its digits allow are tried, and one is taken
// only where it alone is plausible.
#pragma once

#include <functional>
#include <string>

#include "tools/tarvolk/excellon/DrillFile.h"
#include "tools/tarvolk/excellon/DrillReader.h"

namespace tarvolk::excellon {

// What no units line, comment nor option said, so that the reader guessed it.
struct Guessed {
    bool Digits = false; // the units' default 2:4 or 3:3
    bool Zeros = false;  // LZ or TZ from the digits
};

// Why holes read so cannot be a board's, or empty: all of them spanning
// less than 1 mm or more than 2 m, or more than half of them (8 or more)
// each closer to another of their tool than its diameter. (On real boards
// at their scale, rows of hits that make a slot are such holes: under a
// sixth of all in 36 files of five CAD programs; at a tenth of their
// scale, over half in all but two of those with holes enough.)
std::string Implausible(const DrillFile& file);

// One more reading of the text under other options.
using ReadAgain =
    std::function<bool(const PassOptions& options, DrillFile& file, PassResult& result, std::string& error)>;

// The reading a pass made, with the options it was made under.
struct Reading {
    PassOptions& Options;
    DrillFile& File;
    PassResult& Result;
};

// Checks reading, made at a guess, and where it is not plausible replaces it
// with the one that is, note saying what was assumed and why; false with
// error naming the file and the options that choose when none or several
// are. evidence is what the first pass found of the zeros; zerosReason why
// the zeros of reading were taken. A plausible reading is left, note empty.
bool SettleScale(const std::string& name, const Guessed& guessed, const DigitEvidence& evidence,
                 const std::string& zerosReason, const Reading& reading, const ReadAgain& again, std::string& note,
                 std::string& error);

} // namespace tarvolk::excellon
