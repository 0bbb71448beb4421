/*
 * One table ties each Metric value to its word, and parsing, printing and the error text all read
 * it, so they agree.
 */
#include "tools/tarvolk/order/Metric.h"

#include <array>
#include <utility>

namespace tarvolk::order {
namespace {

constexpr std::array<std::pair<Metric, const char*>, 2> Words = {
    {{Metric::Time, "time"}, {Metric::Distance, "distance"}}};

} // namespace

// The match is exact and case-sensitive; on failure `metric` keeps its old value and only `error`
// is written.
bool ParseMetric(const std::string& text, Metric& metric, std::string& error)
{
    for (const auto& [value, word] : Words) {
        if (text == word) {
            metric = value;
            return true;
        }
    }
    error = "--metric " + text + " not in " + MetricWords();
    return false;
}

const char* MetricWord(Metric metric)
{
    for (const auto& [value, word] : Words) {
        if (value == metric) {
            return word;
        }
    }
    // Reached only for a value that has no row in Words.
    return "";
}

std::string MetricWords()
{
    std::string words;
    for (const auto& [value, word] : Words) {
        // Only the first word finds `words` empty, so the result is {time,distance}.
        words += words.empty() ? '{' : ',';
        words += word;
    }
    return words + "}";
}

} // namespace tarvolk::order
