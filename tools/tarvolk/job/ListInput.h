// The inputs of a job (hole lists, racks, drill files) read through the one
// text input (files/TextInput.h), up to MostListBytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "tools/tarvolk/excellon/Tokenizer.h"
#include "tools/tarvolk/files/TextInput.h"

namespace tarvolk {

// Where a list or a drill file stops (an endless stream): no input of a job is that long.
constexpr std::size_t MostListBytes = std::size_t{64} << 20;

// Opens path ("-" is standard input) as an input of a job.
bool OpenList(TextInput& input, const std::string& path, std::string& error);

// Why reading a drill file from input ended early (a read error, or its
// text past MostListBytes); empty when it did not.
std::string DrillInputProblem(const TextInput& input);

// The whole of path as UTF-8 text, read as a list is (UTF-16 with a mark
// decoded), for a reader that takes a drill file at once (map, stats).
bool ReadDrillFileText(const std::string& path, std::string& text, std::string& error);

// Runs parse over the lines of an open input, from what text holds already
// on. A read error, which ends the lines early, is the error, whatever
// parse made of them.
bool ParseInputLines(TextInput& input, std::string& text, const std::function<bool(excellon::LineReader&)>& parse,
                     std::string& error);

} // namespace tarvolk
