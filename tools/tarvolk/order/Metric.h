// What the shortest order minimises (--metric's words: cli/OrderWords.h).
#pragma once

namespace tarvolk::order {

enum class Metric { Distance, Time };

} // namespace tarvolk::order
