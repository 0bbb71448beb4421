// What the command itself prints on standard output (reports, tables, help,
// the version, a profile): written and flushed at once and checked, so that a
// full disk or any other write error ends the command with exit 1 and the
// system's reason instead of a silent 0.
#pragma once

#include <string>
#include <string_view>

namespace tarvolk {

// Writes text and flushes; on failure error is "standard output: cannot
// write: REASON".
bool WriteStandardOutput(std::string_view text, std::string& error);

// Writes text as WriteStandardOutput does and returns 0, or says why it
// could not and returns 1: a command's report, table or help.
int Print(std::string_view text);

// For the end of every command: flushes what is left and returns code, or 1
// with the reason said when standard output could not take it all.
int FinishStandardOutput(int code);

} // namespace tarvolk
