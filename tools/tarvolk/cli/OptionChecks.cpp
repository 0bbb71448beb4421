/*
 * Adapts a parser that returns a bool and fills an error text to CLI11's validator, which returns
 * the message, empty meaning accepted.
 */
#include "tools/tarvolk/cli/OptionChecks.h"

#include <utility>

namespace tarvolk {

CLI::Validator Checked(std::function<bool(const std::string& text, std::string& error)> accepts)
{
    return {[accepts = std::move(accepts)](std::string& text) {
                std::string error;
                if (accepts(text, error)) {
                    return std::string();
                }
                // A refusing parser must therefore set error. "--hit-time must be a number"
                // becomes "must be a number"; a message that does not start with "--" is kept
                // whole.
                const std::string::size_type space = error.find(' ');
                return error.rfind("--", 0) == 0 && space != std::string::npos ? error.substr(space + 1) : error;
            },
            ""};
}

} // namespace tarvolk
