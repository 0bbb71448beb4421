/*
 * Hands out the positions of `order` through one shared counter, so a thread done with a short
 * task takes the next at once. Exceptions are kept by position until every thread has been joined;
 * then the earliest is rethrown.
 */
#include "tools/tarvolk/order/Workers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace tarvolk::order {

void RunTasks(std::span<const std::size_t> order, unsigned threads, const std::function<void(std::size_t)>& task)
{
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failed(order.size());
    auto work = [&] {
        for (std::size_t k = next++; k < order.size(); k = next++) {
            try {
                task(order[k]);
            } catch (...) {
                // One thread alone claims each k, so this write needs no lock. An exception
                // leaving a thread would end the process.
                failed[k] = std::current_exception();
            }
        }
    };
    const auto helpers = std::min<std::size_t>(threads, order.size());
    std::vector<std::thread> pool;
    // Starts at 1 because the caller works too.
    for (std::size_t i = 1; i < helpers; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: those running do the rest
        }
    }
    work();
    for (std::thread& t : pool) {
        t.join();
    }
    for (const std::exception_ptr& e : failed) {
        if (e) {
            std::rethrow_exception(e);
        }
    }
}

unsigned UsableThreads(unsigned limit)
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(limit, 1u));
}

} // namespace tarvolk::order
