// CLI11 checks made from the parsers the commands use after parsing
// (ParseResolution, ParseFitTolerance, ParseMachineValue, a parameter's
// value), so that a wrong value is refused while the command line, or a
// profile, is read: a profile's value is then named by its file and line.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

namespace tarvolk {

// The parser's message begins with the option's name; CLI11 puts the name
// before the message itself, so that one is left out.
CLI::Validator Checked(std::function<bool(const std::string& text, std::string& error)> accepts);

template <typename Value>
CLI::Validator Checked(bool (*parse)(const std::string& text, Value& value, std::string& error))
{
    return Checked([parse](const std::string& text, std::string& error) {
        Value value{};
        return parse(text, value, error);
    });
}

// The same, where an empty value is the option left unset, as --print-config
// writes such an option: rack="", panel="".
template <typename Value>
CLI::Validator CheckedWhereGiven(bool (*parse)(const std::string& text, Value& value, std::string& error))
{
    return Checked([parse](const std::string& text, std::string& error) {
        Value value{};
        return text.empty() || parse(text, value, error);
    });
}

// --json [FILE]: the report as JSON, on standard output ("-", and --json
// alone) or into FILE.
CLI::Option* AddJsonOption(CLI::App& app, std::string& path);

// An option whose text becomes its type as it is read: check (one of the
// above, made from parse) refuses a wrong value first, then parse sets
// value; an empty text leaves value as it is. unset is what --print-config
// writes for the option where it is not given.
template <typename Value>
CLI::Option* AddParsedOption(CLI::App& app, const std::string& name, Value& value,
                             bool (*parse)(const std::string& text, Value& value, std::string& error),
                             const CLI::Validator& check, const std::string& unset, const std::string& help)
{
    return app
        .add_option_function<std::string>(
            name,
            [&value, parse](const std::string& text) {
                std::string error;
                if (!text.empty()) {
                    parse(text, value, error); // checked already
                }
            },
            help)
        ->default_function([unset] { return unset; })
        ->check(check);
}

} // namespace tarvolk
