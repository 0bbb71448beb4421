// Writing results so that they appear whole or not at all, together.
//
// The rules for an output path:
// - "-" is standard output; /dev/stdout, /dev/stderr, /dev/fd/N and
//   /proc/self/fd/N (or a link to one) are the streams they name, written
//   directly as "-" is (so `-o /dev/stdout >>log` appends to log); a device
//   or a FIFO is written directly too, never replaced by a regular file;
// - a regular file, or a name not yet taken, is written to a temporary file
//   `.NAME.XXXXXXXXXXXX.tmp` created exclusively beside it (an existing
//   name, a planted link included, is never opened; where NAME is too long
//   for that, as much of it as fits), then renamed over it once every byte
//   is on disk; a replaced file keeps its permissions;
// - a write-protected file is refused, as `cp` refuses to overwrite a file
//   it may not open for writing: on Linux a file without write permission
//   for the user (for root: without any write bit), on Windows a read-only
//   one. So is a file that the folder does not let the user rename over (a
//   sticky folder, another user's file). The message says what to do;
// - a link named as the output is followed: the file it points to is
//   replaced and the link stays; a link to nothing is refused;
// - a directory, a missing folder, a file that is one of the inputs and two
//   outputs that are one file are refused.
// Everything is checked before a byte is written. On any failure the old
// files are as they were, no temporary file is left, and the error gives
// the system's reason ("File too large", "No space left on device").
// Temporary files that an earlier run left beside a target (it was killed)
// are named in a note and never removed: this run did not make them.
//
// Outputs written together (a program and its map) appear together: every
// temporary file is written first, then the streams, then the old files of
// all outputs but the first are moved aside (to temporary names), the first
// output is renamed into place, then the others, and the old files moved
// aside are removed. So at every moment the outputs that can be seen are of
// one run: all old (some moved aside) or all new (some not yet in place),
// never a new program beside an old map. Stop signals wait during the
// renames (Ctrl+C is ignored on Windows); a kill there (or a power cut)
// leaves the outputs of one run, some missing, and the old ones under
// temporary names, which the next run names.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolk {

struct Output {
    std::string Path;
    std::string_view Bytes;
};

// Called after each step of WriteTogether with what was just done. Tests
// stop the run there to see what a stop at that point leaves; the command
// passes none.
using StepObserver = std::function<void(const std::string& step)>;

// The outputs, none of which may be one of inputs; notes gets the stale
// temporary files found beside them.
bool WriteTogether(const std::vector<Output>& outputs, const std::vector<std::string>& inputs,
                   std::vector<std::string>& notes, std::string& error, const StepObserver& observe = {});

// What WriteTogether checks before it writes, for a command to check before
// the work that makes the bytes.
bool CheckOutputs(const std::vector<std::string>& paths, const std::vector<std::string>& inputs, std::string& error);

bool WriteWholeFile(const std::string& path, std::string_view bytes, const std::vector<std::string>& inputs,
                    std::vector<std::string>& notes, std::string& error);
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// Whether a and b name one file: the same device and file number once
// either exists (so links and other spellings count as one), and before
// that the names the system takes for one (files::SameNewName). The one
// check of outputs against each other and against the inputs.
bool SameFile(const std::string& a, const std::string& b);

// Whether path names something (a file, a folder, a device).
bool Exists(const std::string& path);

} // namespace tarvolk
