// Command-line options made from the driver's own parameter table, as a
// host builds its settings dialog from the records: nothing here knows a
// label in advance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tarvolk.h"

namespace tarvolk {

struct ParamOption {
    int32_t Index;
    std::string Label;      // as the driver has it, '>' marks included
    std::string OptionName; // "number-of-digits" for ">Number of Digits"
    uint8_t Kind;
    std::vector<std::string> Choices; // Kind 1, as the driver has them
    int32_t Min = 0;                  // Kind 0
    int32_t Max = 0;
    int32_t Value = 0; // as the table was read: the driver's default
};

// The label without its '>' marks.
std::string PlainLabel(const std::string& label);
// The label with its marked letter in brackets: "Excellon [F]ormat".
std::string MarkedLabel(const std::string& label);
// ">Number of Digits" -> "number-of-digits".
std::string OptionNameFor(const std::string& label);

// Reads every record the descriptor announces.
std::vector<ParamOption> ReadParamOptions(const DriverDescr& descriptor, TarvolkGetParamPtrFn getParamPtr);

// The option whose option name or label (marks, case and blanks ignored)
// is name; null when none is.
const ParamOption* FindOption(const std::vector<ParamOption>& options, const std::string& name);

// A value as the user writes it: a choice by name or index, or a whole
// number within the range. On failure returns false with a message that
// lists what is allowed.
bool ParseOptionValue(const ParamOption& option, const std::string& text, int32_t& value, std::string& error);

// What the option takes: "1 to 8", or its choices by index, "0 ASCII | 1 EIA"
// ("0 [A]SCII | 1 [E]IA" marked, as `tarvolk params` shows them).
std::string AllowedValues(const ParamOption& option, bool marked = false);

// The current value as a dialog shows it.
std::string DescribeValue(const ParamOption& option, int32_t value);

} // namespace tarvolk
