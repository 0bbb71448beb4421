// What the shortest order minimises, and the words --metric names it by.
#pragma once

#include <string>

namespace tarvolk::order {

enum class Metric { Distance, Time };

// "time" or "distance"; error names --metric and the words it takes.
bool ParseMetric(const std::string& text, Metric& metric, std::string& error);
const char* MetricWord(Metric metric);
// "{time,distance}", as help lists them.
std::string MetricWords();

} // namespace tarvolk::order
