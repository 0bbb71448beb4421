/*
 * Writes and flushes stdout, turning a failure into a message and, in Print and
 * FinishStandardOutput, into an exit code.
 */
#include "tools/tarvolk/cli/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/tarvolk/cli/Command.h"
#include "tools/tarvolk/files/CommandText.h"

namespace tarvolk {
namespace {

// errno is read at once: any later call may change it.
bool Refused(std::string& error)
{
    // A failure that set no errno is reported as EIO.
    const int reason = errno != 0 ? errno : EIO;
    // Clears the stream's error flag, which Flushed tests, so a later flush does not report the
    // same failure again.
    std::clearerr(stdout);
    error = std::string("standard output: cannot write: ") + std::strerror(reason);
    return false;
}

bool Flushed(std::string& error)
{
    // Zeroed so that Refused cannot pick up a reason left by an earlier call.
    errno = 0;
    return (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) || Refused(error);
}

} // namespace

bool WriteStandardOutput(std::string_view text, std::string& error)
{
    errno = 0;
    if (!text.empty() && !PrintText(stdout, std::string(text))) { // a Windows console takes characters
        return Refused(error);
    }
    return Flushed(error);
}

int Print(std::string_view text)
{
    std::string error;
    return WriteStandardOutput(text, error) ? Ok : Fail(error);
}

int FinishStandardOutput(int code)
{
    std::string error;
    if (!Flushed(error)) {
        // A command that has already failed keeps its own code, and the write error is not
        // printed.
        return code == Ok ? Fail(error) : code;
    }
    return code;
}

} // namespace tarvolk
