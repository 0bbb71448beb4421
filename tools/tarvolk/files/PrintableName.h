// A name (or any text a user gave) as it may stand in a page or a comment
// line of ours: valid UTF-8 is kept; each byte that is not part of a UTF-8
// character becomes U+FFFD, as a reader would show it, and so do U+FFFE and
// U+FFFF, which XML does not allow; control bytes are shown as \xNN, as the
// command's messages show them. The result is well-formed UTF-8 of one
// line, with no character XML forbids.
#pragma once

#include <string>
#include <string_view>

namespace tarvolk {

std::string PrintableName(std::string_view name);

} // namespace tarvolk
