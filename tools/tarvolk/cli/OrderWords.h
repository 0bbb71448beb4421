// The words --order and --metric take, each table written once: the option
// parses a word into its type where it is read, and help lists the words.
#pragma once

#include <string>

#include "tools/tarvolk/job/HoleOrder.h"
#include "tools/tarvolk/order/Metric.h"

namespace tarvolk {

// "shortest", "by-tool" or "as-given"; error names --order and the words it takes.
bool ParseHoleOrder(const std::string& text, HoleOrder& order, std::string& error);
const char* HoleOrderWord(HoleOrder order);
// "{shortest,as-given,by-tool}", as help lists them.
std::string HoleOrderWords();

// "time" or "distance"; error names --metric and the words it takes.
bool ParseMetric(const std::string& text, order::Metric& metric, std::string& error);
const char* MetricWord(order::Metric metric);
// "{time,distance}", as help lists them.
std::string MetricWords();

} // namespace tarvolk
