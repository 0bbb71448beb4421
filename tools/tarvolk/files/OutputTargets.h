// What each output is and how it is written, found before a byte is: the
// rules of WholeFile.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/tarvolk/files/WholeFile.h"

namespace tarvolk::files {

enum class Way { Stream, Direct, Replace };

struct Target {
    std::string Path; // as named, for messages
    std::string_view Bytes;
    Way How = Way::Replace;
    int Stream = -1;        // Way::Stream: its descriptor
    std::string Final;      // the file itself, links followed
    bool Replacing = false; // Way::Replace over an existing file
    std::string Temporary;  // the new file, while this run has it beside Final
    std::string Aside;      // the old file, while this run has moved it aside
};

bool PlanTargets(const std::vector<Output>& outputs, const std::vector<std::string>& inputs,
                 std::vector<Target>& targets, std::string& error);

struct PathParts {
    std::string Folder; // with its separator; empty for the current folder
    std::string Name;
    // The folder as the system is asked about it.
    std::string Query() const { return Folder.empty() ? "." : Folder; }
};
PathParts SplitPath(const std::string& path);

} // namespace tarvolk::files
