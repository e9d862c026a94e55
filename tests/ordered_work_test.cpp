// Numbered tasks on several threads: every result is taken once, in order,
// and no task runs further ahead of the taking than its window allows.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <vector>

#include "ordered_work.h"

namespace {

struct work_case {
    unsigned threads;
    std::size_t window;
    std::size_t tasks;
};

TEST(ordered_work_test, results_are_taken_in_order_within_the_window)
{
    const work_case cases[] = {
        {1, 1, 0}, {1, 1, 5}, {2, 1, 50}, {2, 4, 1000}, {3, 2, 1000}, {8, 16, 1000}, {8, 3, 1000},
        {4, 5000, 200}, // more room than tasks
    };
    for (const work_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, window " << c.window << ", " << c.tasks << " tasks");
        ordered_work work(c.threads, c.window);
        // Two runs on the same threads: the second must start afresh.
        for (int run = 0; run < 2; ++run) {
            std::vector<std::size_t> slots(c.window);
            std::atomic<std::size_t> taken{0};
            std::atomic<bool> ahead_of_window{false};
            auto produce = [&](std::size_t i) {
                if (i >= taken + c.window)
                    ahead_of_window = true;
                slots[i % c.window] = i * 7 + 1;
            };
            std::vector<std::size_t> results;
            auto consume = [&](std::size_t i) {
                results.push_back(slots[i % c.window] == i * 7 + 1 ? i : c.tasks + i);
                ++taken;
            };
            work.perform(c.tasks, produce, consume);
            EXPECT_FALSE(ahead_of_window);
            ASSERT_EQ(results.size(), c.tasks);
            for (std::size_t i = 0; i < c.tasks; ++i)
                ASSERT_EQ(results[i], i) << "result " << i;
        }
    }
}

} // namespace
