/*
 * Turns the driver's parameter records into options that can be found by name, and turns text into
 * their int32 values and back. ReadParamOptions builds the list, FindOption picks an entry from
 * it, and ParseOptionValue checks the text given for that entry, with AllowedValues supplying the
 * end of its error messages. The value of a choice is its position in Choices, counted from 0, so
 * the order of that list must stay as the driver gave it.
 */
#include "tools/tarvolk/job/ParamOptions.h"

#include <cctype>
#include <charconv>

#include "hostkit/RecordText.h"

namespace tarvolk {
namespace {

// Empty pieces are kept, so that each choice stays at its own index: "A||B" gives three entries,
// with B at 2. Text without a bar, even empty text, gives one entry.
std::vector<std::string> SplitChoices(const std::string& choices)
{
    std::vector<std::string> result;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type bar = choices.find('|', start);
        result.push_back(choices.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            return result;
        }
        start = bar + 1;
    }
}

// Letters, digits and '+' in lower case: how names are compared, so that
// "repeat-r-codes", "Repeat (R) >Codes" and "REPEAT R CODES" are one name.
std::string Comparable(const std::string& text)
{
    std::string result;
    for (char c : text) {
        // The casts matter: isalnum and tolower are undefined for a negative char, which a byte
        // above 127 can be.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+') {
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

// A whole number as every option reads numbers: std::from_chars on the
// whole text (no blanks, no '+', no locale).
bool ParseInt32(const std::string& text, int32_t& value)
{
    int32_t parsed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, parsed);
    // Text such as "12x" stops before the end, and "3000000000" fails as out of range for 32 bits.
    // In both cases value keeps what it held.
    if (text.empty() || failure != std::errc{} || stop != end) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

std::string PlainLabel(const std::string& label)
{
    std::string result;
    for (char c : label) {
        if (c != '>') {
            result += c;
        }
    }
    return result;
}

std::string MarkedLabel(const std::string& label)
{
    std::string result;
    for (std::string::size_type i = 0; i < label.size(); ++i) {
        // A '>' at the very end has no letter to mark, so it is copied as it stands.
        if (label[i] == '>' && i + 1 < label.size()) {
            result += '[';
            result += label[i + 1];
            result += ']';
            // Steps over the letter already written between the brackets.
            ++i;
        } else {
            result += label[i];
        }
    }
    return result;
}

std::string OptionNameFor(const std::string& label)
{
    std::string name;
    // A separator is only remembered here and written once the next letter or digit comes. So a
    // run of them gives one dash, and none stands at either end: "Repeat (R) >Codes" becomes
    // "repeat-r-codes".
    bool dash = false;
    for (char c : PlainLabel(label)) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            if (dash && !name.empty()) {
                name += '-';
            }
            dash = false;
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            dash = true;
        }
    }
    return name;
}

std::vector<ParamOption> ReadParamOptions(const DriverDescr& descriptor, TarvolkGetParamPtrFn getParamPtr)
{
    std::vector<ParamOption> options;
    // The bound of 256 keeps a wrong ParamCount from running on.
    for (int32_t i = 0; i < descriptor.ParamCount && i < 256; ++i) {
        const DriverParam* record = getParamPtr(i);
        if (record == nullptr) {
            // Stopping here, rather than skipping the record, keeps each option's Index equal to
            // its position in the list.
            break;
        }
        const DriverParam& param = *record;
        ParamOption option;
        option.Index = i;
        option.Label = hostkit::RecordText(param.Name);
        option.OptionName = OptionNameFor(option.Label);
        option.Kind = param.Kind;
        option.Value = param.Value;
        // Kind decides which member of Data holds the record's values, so it must be looked at
        // before either is read.
        if (param.Kind == TARVOLK_KIND_CHOICE) {
            option.Choices = SplitChoices(hostkit::RecordText(param.Data.Choices));
        } else {
            option.Min = param.Data.Range.Min;
            option.Max = param.Data.Range.Max;
        }
        options.push_back(option);
    }
    return options;
}

// The first match wins. The pointer leads into options, so it holds only while that vector lives
// and is not changed.
const ParamOption* FindOption(const std::vector<ParamOption>& options, const std::string& name)
{
    const std::string wanted = Comparable(name);
    for (const ParamOption& option : options) {
        if (wanted == Comparable(option.OptionName) || wanted == Comparable(option.Label)) {
            return &option;
        }
    }
    return nullptr;
}

bool ParseOptionValue(const ParamOption& option, const std::string& text, int32_t& value, std::string& error)
{
    const std::string plain = PlainLabel(option.Label);
    if (option.Kind == TARVOLK_KIND_CHOICE) {
        // Names are tried before indexes. With the choices "2|3|4", the text "2" is the first
        // choice and gives 0, while "1" names none and so counts as an index, giving 1.
        const std::string wanted = Comparable(text);
        for (std::size_t i = 0; i < option.Choices.size(); ++i) {
            if (wanted == Comparable(option.Choices[i])) {
                value = static_cast<int32_t>(i);
                return true;
            }
        }
        int32_t index = 0;
        if (ParseInt32(text, index) && index >= 0 && static_cast<std::size_t>(index) < option.Choices.size()) {
            value = index;
            return true;
        }
        error = "'" + text + "' is not a choice of " + plain + "; choose one of: " + AllowedValues(option);
        return false;
    }
    int32_t number = 0;
    // Both ends of the range are allowed. The number is read apart from value, which changes only
    // once it has passed.
    if (!ParseInt32(text, number) || number < option.Min || number > option.Max) {
        error = "'" + text + "' is not allowed for " + plain + ": give a whole number from " + AllowedValues(option);
        return false;
    }
    value = number;
    return true;
}

std::string AllowedValues(const ParamOption& option, bool marked)
{
    if (option.Kind != TARVOLK_KIND_CHOICE) {
        return std::to_string(option.Min) + " to " + std::to_string(option.Max);
    }
    std::string text;
    for (std::size_t i = 0; i < option.Choices.size(); ++i) {
        const std::string& choice = option.Choices[i];
        text += (i == 0 ? "" : " | ") + std::to_string(i) + " " + (marked ? MarkedLabel(choice) : PlainLabel(choice));
    }
    return text;
}

std::string DescribeValue(const ParamOption& option, int32_t value)
{
    if (option.Kind == TARVOLK_KIND_CHOICE) {
        // A value from elsewhere may lie outside the list; it is then shown as a number instead of
        // being used as an index.
        if (value >= 0 && static_cast<std::size_t>(value) < option.Choices.size()) {
            return PlainLabel(option.Choices[static_cast<std::size_t>(value)]);
        }
        return std::to_string(value) + " (not a listed choice)";
    }
    return std::to_string(value);
}

} // namespace tarvolk
