// The text between the command and its user, as UTF-8 on every system: the
// arguments it is given and the messages it prints.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tarvolk {

// The program's arguments. Windows gives main() them in its ANSI code page,
// where a name outside it is lost ("?????.csv"): there they are read from
// the wide command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// text on stream (stdout or stderr): bytes, or where the stream is a Windows
// console, the characters, through WriteConsoleW. False when the stream did
// not take it all (errno says why where the C library sets it).
bool PrintText(std::FILE* stream, const std::string& text);

} // namespace tarvolk
