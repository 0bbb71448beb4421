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

CLI::Option* AddJsonOption(CLI::App& app, std::string& path)
{
    return app
        .add_option_function<std::string>(
            "--json", [&path](const std::string& text) { path = text.empty() ? "-" : text; },
            "also give the report as one JSON document (docs/json-reports.md): on standard output, or with "
            "--json=FILE into FILE")
        ->type_name("FILE")
        ->expected(0, 1)
        ->configurable(false); // a job's file, never a profile's
}

} // namespace tarvolk
