// Tasks shared out to threads. Each task writes only its own result, so
// what the tasks give does not depend on how many threads ran them or in
// which order they finished.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace tarvolk::order {

// Runs task(i) for every i of `order` (the order tasks are handed out in:
// the longest first balances the threads best) on up to `threads` threads,
// the caller's among them. An exception from a task is thrown again here,
// the first one handed out that threw.
void RunTasks(std::span<const std::size_t> order, unsigned threads, const std::function<void(std::size_t)>& task);

// The threads worth starting: the machine's cores, at most `limit`.
unsigned UsableThreads(unsigned limit);

} // namespace tarvolk::order
