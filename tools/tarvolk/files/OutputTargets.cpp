/*
 * Decides where each output goes and how it is to be written, and writes nothing itself.
 * PlanTargets plans the outputs in order, stopping at the first error, and then compares the
 * finished targets in pairs. One plan rules out the inputs first, then settles streams, links,
 * device names and the kind of file; only a regular or missing file goes on to the checks of its
 * folder. On failure the targets may be partly filled.
 */
#include "tools/tarvolk/files/OutputTargets.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tools/tarvolk/files/FileSystem.h"

namespace tarvolk::files {
namespace {

std::string Reason(int code) { return std::strerror(code); }

// A file to be made or replaced: its folder takes a new file of its name,
// and an old file there may be replaced.
bool CheckReplaceable(const Target& target, std::string& error)
{
    // The folder is that of Final: for a link, the one holding the file it leads to, since the
    // temporary file is made there. Messages still use Path, the name the user gave.
    const PathParts parts = SplitPath(target.Final);
    if (const int problem = FolderProblem(parts.Query()); problem != 0) {
        error = target.Path + ": cannot create a file in " +
                (parts.Folder.empty() ? "the current folder" : parts.Folder) + ": " + Reason(problem);
        return false;
    }
    if (!NameFits(parts.Query(), parts.Name)) {
        error = target.Path + ": cannot write: " + Reason(ENAMETOOLONG);
        return false;
    }
    if (const std::string refusal = target.Replacing ? ReplaceRefusal(target.Final, parts.Query()) : "";
        !refusal.empty()) {
        error = target.Path + ": " + refusal;
        return false;
    }
    return true;
}

bool PlanTarget(const Output& output, const std::vector<std::string>& inputs, Target& target, std::string& error)
{
    target.Path = output.Path;
    target.Bytes = output.Bytes;
    const auto input =
        std::find_if(inputs.begin(), inputs.end(), [&](const std::string& in) { return SameFile(output.Path, in); });
    if (input != inputs.end()) {
        error = output.Path + ": is the input " + *input + "; name another output";
        return false;
    }
    // Descriptor 1 is standard output. An ordinary name gives -1 and goes on to the file checks; a
    // stream returns early, with Final left empty.
    target.Stream = output.Path == "-" ? 1 : StreamNumber(output.Path);
    if (target.Stream >= 0) {
        target.How = Way::Stream;
        return true;
    }
    if (!FinalPath(output.Path, target.Final)) {
        error = output.Path + ": a link to a file that does not exist; remove it or name another output";
        return false;
    }
    if (const std::string device = DeviceOfName(target.Final); !device.empty()) {
        error = output.Path + ": Windows takes this name for its device " + device +
                ", so the output would go there, not into a file; name it otherwise";
        return false; // present (AUX) or not (COM9): no file of the name can be made
    }
    switch (KindOf(target.Final)) {
    case Kind::Directory:
        error = output.Path + ": cannot write: " + Reason(EISDIR);
        return false;
    case Kind::Special:
        // A device or pipe is written in place, so the folder need not take a new file and its
        // checks are skipped.
        target.How = Way::Direct;
        return true;
    case Kind::Regular:
        target.Replacing = true;
        break;
    case Kind::Missing:
        break;
    }
    return CheckReplaceable(target, error);
}

// Two outputs that are one file (or one stream) would overwrite each other.
bool Distinct(const std::vector<Target>& targets, std::string& error)
{
    for (std::size_t i = 1; i < targets.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const Target& a = targets[j];
            const Target& b = targets[i];
            // A target that is no stream keeps Stream at -1, so a stream and a file always differ
            // here (1 against -1). For two files, equal names settle it even when neither exists
            // yet; SameFile is for different spellings.
            const bool same = a.How == Way::Stream || b.How == Way::Stream
                                  ? a.Stream == b.Stream
                                  : a.Final == b.Final || SameFile(a.Final, b.Final);
            if (same) {
                error = b.Path + ": is also the output " + a.Path + "; name another output";
                return false;
            }
        }
    }
    return true;
}

} // namespace

PathParts SplitPath(const std::string& path)
{
    // The separator stays with the folder, so Folder + Name is the path again: "out/a.drl" gives
    // "out/" and "a.drl", and "/a.drl" gives "/" and "a.drl".
    const std::string::size_type slash = path.find_last_of(Separators);
    if (slash == std::string::npos) {
        return {"", path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

bool PlanTargets(const std::vector<Output>& outputs, const std::vector<std::string>& inputs,
                 std::vector<Target>& targets, std::string& error)
{
    targets.assign(outputs.size(), Target{});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!PlanTarget(outputs[i], inputs, targets[i], error)) {
            return false;
        }
    }
    return Distinct(targets, error);
}

} // namespace tarvolk::files
