// The C API called from several threads at once, as a CAD program's
// background export does: each thread has its own handle, parameters and
// tools, and every job gives its own program or its own refusal, never
// another job's program and never a dead process.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tarvolk_host.h"

namespace {

void TARVOLK_HOST_CALL Append(void* context, const char* bytes, size_t count)
{
    static_cast<std::string*>(context)->append(bytes, count);
}

// One thread's work: its style, tools and board; every few jobs a hole the
// driver refuses, so that its error is raised while other jobs run.
struct Worker {
    int32_t Style;
    int32_t ToolNumber;
    std::vector<TarvolkHostHole> Board;
    TarvolkHost* Host = nullptr;
    std::string Expected;
    std::vector<std::string> Faults;

    TarvolkHostError Run(const std::vector<TarvolkHostHole>& holes, std::string& program) const
    {
        TarvolkHostJob job{};
        job.Holes = holes.data();
        job.HoleCount = holes.size();
        job.Sink = Append;
        job.SinkContext = &program;
        return tarvolk_host_run_job(Host, &job);
    }

    void Open()
    {
        ASSERT_EQ(tarvolk_host_open(nullptr, &Host).Status, TARVOLK_HOST_OK);
        ASSERT_EQ(tarvolk_host_set_param(Host, TARVOLK_PARAM_FORMAT, Style).Status, TARVOLK_HOST_OK);
        ASSERT_EQ(tarvolk_host_set_job_tool(Host, 1, ToolNumber, 100 * ToolNumber).Status, TARVOLK_HOST_OK);
    }

    void Drill(int jobs)
    {
        std::vector<TarvolkHostHole> refused = Board;
        refused.push_back({7, 7, TARVOLK_MAX_TOOL_INDEX + 1});
        for (int i = 0; i < jobs; ++i) {
            if (i % 2 == 1) { // stored again while the others' jobs run
                tarvolk_host_set_job_tool(Host, 1, ToolNumber, 100 * ToolNumber);
            }
            std::string program;
            const bool refuse = i % 4 == 3;
            const TarvolkHostError e = Run(refuse ? refused : Board, program);
            if (refuse && (e.Status != TARVOLK_HOST_DRIVER_ERROR || !program.empty() ||
                           e.Parameters[TARVOLK_EXC_HOLE_COUNT] != Board.size())) {
                Faults.push_back("job " + std::to_string(i) + ": status " + std::to_string(e.Status) + ", " +
                                 std::to_string(program.size()) + " bytes, " + e.Message);
            } else if (!refuse && (e.Status != TARVOLK_HOST_OK || program != Expected)) {
                Faults.push_back("job " + std::to_string(i) + ": status " + std::to_string(e.Status) + " " + e.Message +
                                 ", program:\n" + program);
            }
        }
    }
};

TEST(HostApiThreads, EachJobGivesItsOwnProgramWhileOthersRun)
{
    std::vector<Worker> workers;
    for (int32_t k = 0; k < 4; ++k) {
        std::vector<TarvolkHostHole> board(static_cast<std::size_t>(50 + 40 * k));
        for (std::size_t h = 0; h < board.size(); ++h) {
            const auto at = static_cast<int32_t>(h);
            board[h] = {100 * at, 1000 * k + (at % 3), 1};
        }
        workers.push_back(
            {k % 2 == 0 ? TARVOLK_STYLE_STANDARD : TARVOLK_STYLE_EXTENDED_TABLE, 10 + k, board, nullptr, {}, {}});
    }
    for (Worker& w : workers) { // each program as a job alone makes it
        w.Open();
        ASSERT_EQ(w.Run(w.Board, w.Expected).Status, TARVOLK_HOST_OK);
    }
    std::vector<std::thread> threads;
    threads.reserve(workers.size());
    for (Worker& w : workers) {
        threads.emplace_back([&w] { w.Drill(100); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (Worker& w : workers) {
        EXPECT_TRUE(w.Faults.empty()) << "T" << w.ToolNumber << ": " << w.Faults.size() << " faults, the first "
                                      << w.Faults.front();
        tarvolk_host_close(w.Host);
    }
}

} // namespace
