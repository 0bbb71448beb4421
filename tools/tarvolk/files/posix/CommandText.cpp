/*
 * Hands over the arguments as they come, and counts a short write of text as failure.
 */
#include "tools/tarvolk/files/CommandText.h"

namespace tarvolk {

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

bool PrintText(std::FILE* stream, const std::string& text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace tarvolk
