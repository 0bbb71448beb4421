// Whether a drill file's holes are plated, as its writer says it in a ';'
// comment, or as the file's name says it. The comments, after the ';':
//   #@! TF.FileFunction,Plated,1,2,PTH        the whole file (KiCad); NonPlated;
//                                             MixedPlating leaves it to the tools
//   #@! TA.AperFunction,NonPlated,NPTH,...    the tools defined after it (KiCad
//                                             writes one before each tool)
//   TYPE=PLATED, TYPE=NON_PLATED              the tools defined after it (a
//                                             section of the header)
//   PLATED, NON_PLATED, NON-PLATED, NPTH ...  a comment of the word alone: the same
//   Layer: Drill NPTH                         the whole file
// A name, by its words (letters and digits between other characters, in
// any case), ignoring its folders: NPTH, NonPlated, NON_PLATED and unplated
// say not plated; PTH and plated say plated; a name with both says nothing.
#pragma once

#include <optional>
#include <string_view>

namespace tarvolk::excellon {

struct PlatingComment {
    enum class Scope { None, File, ToolsAfter };
    Scope Applies = Scope::None;
    bool Plated = false;
};

PlatingComment ReadPlatingComment(std::string_view comment);

std::optional<bool> PlatingOfName(std::string_view name);

} // namespace tarvolk::excellon
