#include "tools/tarvolk/cli/OrderWords.h"

#include <array>
#include <cstddef>
#include <utility>

namespace tarvolk {
namespace {

// An enum's words, in the order help lists them.
template <typename Value, std::size_t Count> struct WordTable {
    std::array<std::pair<Value, const char*>, Count> Words;

    bool Parse(const std::string& option, const std::string& text, Value& value, std::string& error) const
    {
        for (const auto& [each, word] : Words) {
            if (text == word) {
                value = each;
                return true;
            }
        }
        error = option + " takes " + Alternatives() + ", not '" + text + "'";
        return false;
    }

    // "shortest, as-given or by-tool", as every option's refusal says them.
    [[nodiscard]] std::string Alternatives() const
    {
        std::string said;
        for (std::size_t i = 0; i < Count; ++i) {
            said += (i == 0 ? "" : i + 1 == Count ? " or " : ", ") + std::string(Words[i].second);
        }
        return said;
    }

    [[nodiscard]] const char* Word(Value value) const
    {
        for (const auto& [each, word] : Words) {
            if (each == value) {
                return word;
            }
        }
        return "";
    }

    [[nodiscard]] std::string List() const
    {
        std::string list;
        for (const auto& entry : Words) {
            list += list.empty() ? '{' : ',';
            list += entry.second;
        }
        return list + "}";
    }
};

constexpr WordTable<HoleOrder, 3> OrderWords{
    {{{HoleOrder::Shortest, "shortest"}, {HoleOrder::AsGiven, "as-given"}, {HoleOrder::ByTool, "by-tool"}}}};
constexpr WordTable<order::Metric, 2> MetricTable{
    {{{order::Metric::Time, "time"}, {order::Metric::Distance, "distance"}}}};

} // namespace

bool ParseHoleOrder(const std::string& text, HoleOrder& order, std::string& error)
{
    return OrderWords.Parse("--order", text, order, error);
}

const char* HoleOrderWord(HoleOrder order) { return OrderWords.Word(order); }

std::string HoleOrderWords() { return OrderWords.List(); }

bool ParseMetric(const std::string& text, order::Metric& metric, std::string& error)
{
    return MetricTable.Parse("--metric", text, metric, error);
}

const char* MetricWord(order::Metric metric) { return MetricTable.Word(metric); }

std::string MetricWords() { return MetricTable.List(); }

} // namespace tarvolk
