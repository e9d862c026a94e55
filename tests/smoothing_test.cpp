// Power smoothing: the worked examples, a literal model of the moving
// window to compare against, extreme values and huge windows.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "recording.h"
#include "smoothing.h"
#include "test_helpers.h"

namespace {

// Smooths these power values in a record over a window of n samples and
// returns the power values afterwards. The other five columns hold values
// of their own, and must come through unchanged: with wide_rows, values that
// need 32 bits; otherwise small ones, which the record holds in less.
std::vector<int> smoothed(const std::vector<int>& power, int n, bool wide_rows = true)
{
    recording record;
    const int low = wide_rows ? INT_MIN : 0;
    for (std::size_t i = 0; i < power.size(); ++i) {
        const int t = static_cast<int>(i);
        add_sample(record, t, wide_rows ? -t : 2 * t, 1000 + t, 7, power[i], low + t);
    }
    smooth_column(record.hrdata, n, power_column);
    std::vector<int> result;
    int t = 0;
    for (const sample& row : record.hrdata) {
        EXPECT_EQ(row.col[0], t);
        EXPECT_EQ(row.col[1], wide_rows ? -t : 2 * t);
        EXPECT_EQ(row.col[2], 1000 + t);
        EXPECT_EQ(row.col[3], 7);
        EXPECT_EQ(row.col[5], low + t);
        result.push_back(row.col[power_column]);
        ++t;
    }
    return result;
}

int mean(long long sum, long long count)
{
    return static_cast<int>(sum / count);
}

// The moving window exactly as it is described: two arrays of n slots,
// shifted slot by slot as each sample enters, with slot 0 the oldest. It
// takes time and memory in proportion to n, which is fine for small n.
std::vector<int> window_model(std::vector<int> power, int n)
{
    const int m = n / 2;
    std::vector<int*> sample_slot(n, nullptr);
    std::vector<int> value_slot(n, 0);
    long long running_sum = 0;
    const int count = static_cast<int>(power.size());
    for (int t = 0; t < count; ++t) {
        if (t >= n)
            running_sum -= value_slot[0];
        running_sum += power[t];
        for (int k = 0; k + 1 < n; ++k) {
            sample_slot[k] = sample_slot[k + 1];
            value_slot[k] = value_slot[k + 1];
        }
        sample_slot[n - 1] = &power[t];
        value_slot[n - 1] = power[t];
        if (t > n) {
            *sample_slot[m] = mean(running_sum, n);
        } else if (t == n) {
            for (int k = 0; k < m; ++k) {
                long long sum = 0;
                for (int slot = n - 1 - k; slot >= n - k - m; --slot)
                    sum += value_slot[slot];
                *sample_slot[k] = mean(sum, m);
            }
        }
    }
    for (int l = m + 1; l <= n - 2; ++l) {
        if (sample_slot[l] == nullptr)
            continue;
        long long sum = 0;
        for (int slot = l; slot < n; ++slot)
            sum += *sample_slot[slot];
        *sample_slot[l] = mean(sum, n - l);
    }
    return power;
}

const std::vector<int> ten_to_hundred = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

TEST(smoothing_test, worked_examples_and_short_recordings)
{
    struct smoothing_case {
        const char* what;
        int n;
        std::vector<int> power;
        std::vector<int> expected;
    };
    const smoothing_case cases[] = {
        {"n = 1 changes nothing", 1, ten_to_hundred, ten_to_hundred},
        {"n = 2", 2, ten_to_hundred, {10, 30, 30, 35, 45, 55, 65, 75, 85, 95}},
        {"n = 3", 3, ten_to_hundred, {10, 40, 30, 40, 50, 60, 70, 80, 90, 100}},
        {"n = 4", 4, ten_to_hundred, {10, 45, 35, 40, 45, 55, 65, 75, 85, 100}},
        {"n = 5: the second-last from the final step", 5, ten_to_hundred, {10, 55, 45, 40, 50, 60, 70, 80, 95, 100}},
        {"n = 6", 6, ten_to_hundred, {10, 60, 50, 40, 50, 55, 65, 75, 95, 100}},
        {"equal values stay", 4, {42, 42, 42, 42, 42, 42, 42}, {42, 42, 42, 42, 42, 42, 42}},
        {"equal largest values stay", 3, {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
            {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        {"equal smallest values stay", 5, {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
            {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
        // n + 1 samples: the start of the recording and the final step, no
        // centred mean.
        {"exactly n + 1 samples", 5, {10, 20, 30, 40, 50, 60}, {10, 55, 45, 40, 55, 60}},
        {"exactly n samples", 5, {10, 20, 30, 40, 50}, {10, 20, 30, 45, 50}},
        {"fewer than n samples: the final step alone", 6, {10, 20, 30}, {10, 25, 30}},
        {"a single sample", 6, {10}, {10}},
        {"no samples, small window", 4, {}, {}},
        {"no samples, window past the final step's reach", 9, {}, {}},
        // -3.5 gives -3 and -7.5 gives -7, not -4 and -8.
        {"means truncate toward zero", 2, {0, 0, 0, -7, -8}, {0, 0, 0, -3, -7}},
        {"truncation in the final step", 7, {-1, -2, -4, -8}, {-1, -4, -6, -8}},
    };
    for (const smoothing_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(smoothed(c.power, c.n), c.expected);
    }
}

TEST(smoothing_test, agrees_with_the_moving_window_for_every_short_case)
{
    std::mt19937 generator(20240315);
    for (int count = 0; count <= 40; ++count) {
        for (int n = 1; n <= 45; ++n) {
            std::vector<int> small(count);
            std::vector<int> full_range(count);
            for (int i = 0; i < count; ++i) {
                small[i] = static_cast<int>(generator() % 1001) - 500;
                full_range[i] = static_cast<int>(static_cast<std::int32_t>(generator()));
            }
            for (const std::vector<int>* power : {&small, &full_range}) {
                SCOPED_TRACE(testing::Message() << count << " samples, n = " << n);
                ASSERT_EQ(smoothed(*power, n), window_model(*power, n));
            }
        }
    }
}

TEST(smoothing_test, extreme_values_do_not_overflow)
{
    const std::vector<std::vector<int>> patterns = {
        {INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, -1},
    };
    for (const std::vector<int>& power : patterns) {
        for (int n = 1; n <= 14; ++n) {
            SCOPED_TRACE(testing::Message() << power.size() << " samples, n = " << n);
            EXPECT_EQ(smoothed(power, n), window_model(power, n));
        }
    }
    // Two largest values sum beyond 32 bits, and still their mean is exact.
    EXPECT_EQ(smoothed({0, 0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN}, 2),
        (std::vector<int>{0, 0, 0, INT_MAX / 2, INT_MAX, 0, INT_MIN}));
}

// Rows that held only small values take means that need 32 bits, from rows
// further on, across the places where the record's chunks of rows meet.
TEST(smoothing_test, small_rows_take_means_beyond_16_bits)
{
    for (const int large : {1000000, -1000000, 70000}) {
        // Small values in the first 48 rows, which fill the first two chunks.
        std::vector<int> power(120, large);
        for (int i = 0; i < 48; ++i)
            power[static_cast<std::size_t>(i)] = i;
        for (const int n : {2, 5, 8, 33}) {
            SCOPED_TRACE(testing::Message() << "large " << large << ", n = " << n);
            EXPECT_EQ(smoothed(power, n, false), window_model(power, n));
        }
    }
}

TEST(smoothing_test, huge_window_on_a_short_recording_finishes_at_once)
{
    for (const int n : {2000000000, INT_MAX}) {
        SCOPED_TRACE(n);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(smoothed({10, 20, 30, 40}, n), (std::vector<int>{25, 30, 35, 40}));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

} // namespace
