/*
 * Carries out a set of outputs as one operation: WriteTogether plans the targets, writes a
 * temporary file for each one to be replaced, sends the rest straight to their streams or devices,
 * and lets Commit do the renames. The progress is kept in each Target: a non-empty Temporary or
 * Aside names a file on disk still waiting to be renamed, put back or removed. The clean-up after
 * success and after failure reads these two fields, so each must be cleared or set right after the
 * step it records.
 */
#include "tools/tarvolk/files/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <fcntl.h>

#include "tools/tarvolk/files/FileSystem.h"
#include "tools/tarvolk/files/OutputTargets.h"
#include "tools/tarvolk/files/Temporaries.h"

namespace tarvolk {
namespace {

using namespace files;

// Calling an empty std::function throws, and the default observer is empty, hence the test.
void Observe(const StepObserver& observe, const std::string& step)
{
    if (observe) {
        observe(step);
    }
}

// Runs before this run makes a temporary file of its own, so what it finds comes from other runs.
void NoteTemporariesLeft(const std::vector<Target>& targets, std::vector<std::string>& notes)
{
    for (const Target& target : targets) {
        if (target.How != Way::Replace) {
            continue;
        }
        const std::string name = SplitPath(target.Final).Name;
        const std::vector<std::string> left = TemporariesBeside(target.Final);
        std::transform(left.begin(), left.end(), std::back_inserter(notes), [&](const std::string& file) {
            return "warning: " + file + ": a temporary file of another run writing " + name +
                   ", stopped or still running; left alone: remove it once no run is writing " + name;
        });
    }
}

// Streams, devices and FIFOs take the bytes as they come; a write that
// fails there comes before any file is replaced.
bool WriteDirectly(const std::vector<Target>& targets, std::string& error, const StepObserver& observe)
{
    for (const Target& target : targets) {
        if (target.How == Way::Replace) {
            continue;
        }
        // A stream's descriptor is already open and belongs to the process: it is neither opened
        // nor closed here.
        const bool stream = target.How == Way::Stream;
        const int fd = stream ? target.Stream : OpenExisting(target.Final, O_WRONLY);
        if (fd < 0) {
            error = target.Path + ": cannot open: " + std::strerror(errno);
            return false;
        }
        if (stream) {
            BinaryStandardStreams();
            // Text still in stdio's buffer has to go out first, or it would land after the bytes
            // written to the descriptor below.
            std::fflush(target.Stream == 2 ? stderr : stdout);
        }
        // errno is saved before the close, which may change it. A failing close counts only where
        // the write succeeded, so the first reason is the one reported.
        int failure = WriteAll(fd, target.Bytes) ? 0 : errno;
        if (!stream && CloseFile(fd) != 0 && failure == 0) {
            failure = errno;
        }
        if (failure != 0) {
            error =
                (target.Path == "-" ? "standard output" : target.Path) + ": cannot write: " + std::strerror(failure);
            return false;
        }
        Observe(observe, "wrote " + target.Path);
    }
    return true;
}

bool MoveOldAside(Target& target, std::string& error)
{
    std::string reason;
    // A failed move is tried again under the next name from TemporaryBeside, and reason keeps the
    // last failure. Aside is set only once the move is done, so PutBack never looks for a file
    // that did not move.
    for (int attempt = 0; attempt < 10; ++attempt) { // a name taken meanwhile is refused, never replaced
        const std::string aside = TemporaryBeside(target.Final);
        if (MoveAside(target.Final, aside, reason)) {
            target.Aside = aside;
            return true;
        }
    }
    error = target.Path + ": cannot move the old file aside: " + reason;
    return false;
}

// Targets with an empty Aside are passed over, so this can run after only some of the moves.
// MoveAside is used rather than Replace because it refuses a name that was taken meanwhile.
void PutBack(const std::vector<Target*>& files)
{
    for (Target* target : files) {
        if (std::string reason; !target->Aside.empty() && MoveAside(target->Aside, target->Final, reason)) {
            target->Aside.clear();
        }
    }
}

// The renames, in the order of WholeFile.h: the old files of all outputs
// but the first aside, the first in place, then the others.
bool PutInPlace(const std::vector<Target*>& files, std::string& error, const StepObserver& observe)
{
    // Starts at 1 because the first output's old file is replaced by the rename itself. With a
    // single output nothing is moved aside; with A and B, old B goes aside, A is renamed over old
    // A, then B takes its name.
    for (std::size_t i = 1; i < files.size(); ++i) {
        if (!files[i]->Replacing) {
            continue;
        }
        if (!MoveOldAside(*files[i], error)) {
            PutBack(files);
            return false;
        }
        Observe(observe, "moved aside the old " + files[i]->Path);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        Target& target = *files[i];
        if (std::string reason; !Replace(target.Temporary, target.Final, reason)) {
            error = target.Path + ": cannot put the file in place: " + reason;
            // If the first rename fails nothing new can be seen, so the old files go back. After
            // that the first output is new, and putting an old file back beside it would mix two
            // runs.
            if (i == 0) {
                PutBack(files);
            } else {
                error += "; " + files.front()->Path + " is written without it";
            }
            return false;
        }
        // An empty Temporary marks the rename as done: Commit tests it on the first file, and
        // RemoveTemporaries passes over it.
        target.Temporary.clear();
        Observe(observe, "renamed " + target.Path);
    }
    return true;
}

// The old files moved aside, once a new output is in place.
void RemoveOldFiles(const std::vector<Target*>& files, std::vector<std::string>& notes, const StepObserver& observe)
{
    for (Target* target : files) {
        if (target->Aside.empty()) {
            continue;
        }
        // The new output is already in place, so a failure here is a warning and does not change
        // the result.
        if (RemoveFile(target->Aside) != 0) {
            notes.push_back("warning: " + target->Aside + ": the old " + target->Path +
                            " could not be removed: " + std::strerror(errno));
        }
        Observe(observe, "removed the old " + target->Path);
    }
}

bool Commit(const std::vector<Target*>& files, std::vector<std::string>& notes, std::string& error,
            const StepObserver& observe)
{
    HoldStopSignals(true);
    const bool placed = PutInPlace(files, error, observe);
    // Tests the first file and not placed: if A is renamed and B then fails, the result is false,
    // yet the old files still go. The test for empty comes first because front() needs an element,
    // and there is none when all outputs are streams.
    if (!files.empty() && files.front()->Temporary.empty()) { // the first is new: the old files are no one's
        RemoveOldFiles(files, notes, observe);
    }
    HoldStopSignals(false);
    return placed;
}

// After a full success every Temporary is empty and this does nothing. A failed removal is not
// reported, so the error that led here stands.
void RemoveTemporaries(std::vector<Target>& targets)
{
    for (Target& target : targets) {
        if (!target.Temporary.empty()) {
            RemoveFile(target.Temporary);
            target.Temporary.clear();
        }
    }
}

} // namespace

bool WriteTogether(const std::vector<Output>& outputs, const std::vector<std::string>& inputs,
                   std::vector<std::string>& notes, std::string& error, const StepObserver& observe)
{
    IgnoreFileSizeSignal();
    std::vector<Target> targets;
    if (!PlanTargets(outputs, inputs, targets, error)) {
        return false;
    }
    NoteTemporariesLeft(targets, notes);
    Observe(observe, "checked");
    // Holds pointers into targets, which must not grow or be reordered from here on.
    std::vector<Target*> files;
    for (Target& target : targets) {
        if (target.How == Way::Replace) {
            if (!WriteTemporary(target, error)) {
                RemoveTemporaries(targets);
                return false;
            }
            files.push_back(&target);
            Observe(observe, "wrote a temporary file for " + target.Path);
        }
    }
    // Commit runs only if every direct write succeeded, so a closed pipe or a full device leaves
    // the old files untouched.
    const bool written = WriteDirectly(targets, error, observe) && Commit(files, notes, error, observe);
    RemoveTemporaries(targets);
    return written;
}

// Needs only the paths, so the bytes stay empty. WriteTogether plans again later, since the files
// may have changed in between.
bool CheckOutputs(const std::vector<std::string>& paths, const std::vector<std::string>& inputs, std::string& error)
{
    std::vector<Output> outputs;
    std::transform(paths.begin(), paths.end(), std::back_inserter(outputs), [](const std::string& path) {
        return Output{path, {}};
    });
    std::vector<Target> targets;
    return PlanTargets(outputs, inputs, targets, error);
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, const std::vector<std::string>& inputs,
                    std::vector<std::string>& notes, std::string& error)
{
    return WriteTogether({{path, bytes}}, inputs, notes, error);
}

// The notes are dropped here, so a caller that wants the warnings needs the overload above.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error)
{
    std::vector<std::string> notes;
    return WriteWholeFile(path, bytes, {}, notes, error);
}

bool SameFile(const std::string& a, const std::string& b)
{
    uint64_t volumeA = 0;
    uint64_t indexA = 0;
    uint64_t volumeB = 0;
    uint64_t indexB = 0;
    // "-" is a stream and not a file name, so it matches nothing, another "-" included.
    if (a == "-" || b == "-") {
        return false;
    }
    const bool existsA = FileKey(a, volumeA, indexA);
    const bool existsB = FileKey(b, volumeB, indexB);
    // If only one of the two exists they cannot be one file; the names are compared only when
    // neither does.
    if (existsA || existsB) {
        return existsA && existsB && volumeA == volumeB && indexA == indexB;
    }
    return files::SameNewName(a, b); // two names of one file yet to be made
}

bool Exists(const std::string& path) { return KindOf(path) != Kind::Missing; }

} // namespace tarvolk
