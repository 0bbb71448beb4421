// Options read into their types as they are given, from the command line
// or a profile, and only there: each value is parsed once, and a wrong one
// is refused as it is read, so that a profile's is named by its file and
// line. Checked makes a plain CLI11 check of a parser, for an option whose
// text is kept (a driver parameter's value, which the driver reads).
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
// path stays empty where --json is not given.
CLI::Option* AddJsonOption(CLI::App& app, std::string& path,
                           const std::string& help = "also give the report as one JSON document "
                                                     "(docs/json-reports.md): on standard output, or with "
                                                     "--json=FILE into FILE");

// --json takes the next argument as its file, so `drill --json a.csv b.csv`
// names a.csv: a file that is there is replaced only where it holds an
// earlier report of ours ("version", then "command") or nothing (a device,
// such as /dev/null or NUL, is written to).
bool JsonFileReplaceable(const std::string& path, std::string& error);

// An option whose text becomes its type as it is read, parsed once: parse
// refuses a wrong value, naming the option (an empty one too, unless parse
// is WhereGiven's). unset is what --print-config writes for the option
// where it is not given.
template <typename Value, typename Parse>
CLI::Option* AddParsedOption(CLI::App& app, const std::string& name, Value& value, Parse parse,
                             const std::string& unset, const std::string& help)
{
    CLI::Option* option = AddWordWiring(
        app, name, [&value, parse](const std::string& text, std::string& error) { return parse(text, value, error); },
        [unset] { return unset; }, help);
    // Unset and without a value, it is written as an empty word, as a text
    // option's is.
    return unset.empty() ? option->run_callback_for_default() : option;
}

// parse, where an empty text is the option left unset (as --print-config
// writes such an option: park='').
template <typename Parse> auto WhereGiven(Parse parse)
{
    return [parse](const std::string& text, auto& value, std::string& error) {
        return text.empty() || parse(text, value, error);
    };
}

// parse made a parser of an optional value: a value parsed sets it.
template <typename Value> auto Optionally(bool (*parse)(const std::string& text, Value& value, std::string& error))
{
    return [parse](const std::string& text, std::optional<Value>& value, std::string& error) {
        Value parsed{};
        if (!parse(text, parsed, error)) {
            return false;
        }
        value = parsed;
        return true;
    };
}

} // namespace tarvolk
