// CLI11 checks made from the parsers the commands use after parsing
// (ParseResolution, ParseFitTolerance, ParseMachineValue, a parameter's
// value), so that a wrong value is refused while the command line, or a
// profile, is read: a profile's value is then named by its file and line.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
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

// A parser's refusal as CLI11 reports a check's: "--zeros: takes ...".
[[noreturn]] void Refuse(const std::string& error);

// The wiring of a word option: assign reads the last word given (false with
// error refuses it, naming the option), shown writes the value back for
// --print-config.
template <typename Assign, typename Shown>
CLI::Option* AddWordWiring(CLI::App& app, const std::string& name, Assign assign, Shown shown,
                           const std::string& description)
{
    CLI::Option* option = app.add_option(
        name,
        [assign](const CLI::results_t& words) {
            std::string error;
            if (!assign(words.back(), error)) {
                Refuse(error);
            }
            return true;
        },
        description);
    option->default_function(shown);
    return option;
}

// An option whose word becomes its type as it is read, from the command
// line or a profile, and only there: parse refuses a wrong word, naming the
// option; word writes the value back for --print-config. The option's
// value holds the last word given.
template <typename Value, typename Word>
CLI::Option* AddWordOption(CLI::App& app, const std::string& name, Value& value,
                           bool (*parse)(const std::string& text, Value& value, std::string& error), Word word,
                           const std::string& description)
{
    return AddWordWiring(
        app, name, [&value, parse](const std::string& text, std::string& error) { return parse(text, value, error); },
        [&value, word] { return std::string(word(value)); }, description);
}

// The same for a value that may be not said: an empty word (as
// --print-config writes such an option: zeros="") leaves it so.
template <typename Value, typename Word>
CLI::Option* AddWordOption(CLI::App& app, const std::string& name, std::optional<Value>& value,
                           bool (*parse)(const std::string& text, Value& value, std::string& error), Word word,
                           const std::string& description)
{
    const auto assign = [&value, parse](const std::string& text, std::string& error) {
        Value parsed{};
        if (text.empty()) {
            value.reset();
        } else if (parse(text, parsed, error)) {
            value = parsed;
        } else {
            return false;
        }
        return true;
    };
    // Unset, it is written as an empty word, as a text option's is.
    const auto shown = [&value, word] { return value.has_value() ? std::string(word(*value)) : std::string(); };
    return AddWordWiring(app, name, assign, shown, description)->run_callback_for_default();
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
                if (!text.empty()) {
                    std::string error;
                    parse(text, value, error); // checked already
                }
            },
            help)
        ->default_function([unset] { return unset; })
        ->check(check);
}

} // namespace tarvolk
