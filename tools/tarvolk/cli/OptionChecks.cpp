#include "tools/tarvolk/cli/OptionChecks.h"

#include <utility>

namespace tarvolk {
namespace {

// The message without the option's name, which CLI11 puts before it.
std::string WithoutName(const std::string& error)
{
    const std::string::size_type space = error.find(' ');
    return error.rfind("--", 0) == 0 && space != std::string::npos ? error.substr(space + 1) : error;
}

} // namespace

CLI::Validator Checked(std::function<bool(const std::string& text, std::string& error)> accepts)
{
    return {[accepts = std::move(accepts)](std::string& text) {
                std::string error;
                if (accepts(text, error)) {
                    return std::string();
                }
                return WithoutName(error);
            },
            ""};
}

void Refuse(const std::string& error)
{
    const std::string::size_type space = error.find(' ');
    throw CLI::ValidationError(error.substr(0, space), WithoutName(error));
}

} // namespace tarvolk
