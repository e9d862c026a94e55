// The power smoothing on arbitrary values, counts and window sizes, checked
// against two plain models of the moving average: the streaming pass done
// literally, with the window's two arrays shifted slot by slot (on sizes where
// that is fast), and the closed form of its result (always).
//
// Input: one byte w; the window is w when w < 0xE0, otherwise the 32-bit
// little-endian integer in the next four bytes (huge and negative windows).
// Every further four bytes are one power value, little-endian.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "recording.h"
#include "round_trip.h"
#include "smoothing.h"

namespace {

using wide_int = long long;

constexpr std::uint8_t wide_window_tag = 0xE0;
// The streaming model costs the window size per sample.
constexpr wide_int streaming_model_budget = 1 << 20;

int little_endian_int(const std::uint8_t* bytes)
{
    const std::uint32_t value = bytes[0] | bytes[1] << 8 | static_cast<std::uint32_t>(bytes[2]) << 16
        | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<int>(value);
}

int mean(long long sum, wide_int count)
{
    return static_cast<int>(sum / count);
}

// The streaming pass, step by step, with slots that may hold no sample.
std::vector<int> streaming_model(const std::vector<int>& v, int window)
{
    const wide_int n = window;
    const wide_int m = n / 2;
    const wide_int count = static_cast<wide_int>(v.size());
    std::vector<int> out = v;
    std::vector<wide_int> slot_sample(static_cast<std::size_t>(n), -1);
    std::vector<int> slot_value(static_cast<std::size_t>(n), 0);
    long long sum = 0;
    for (wide_int t = 0; t < count; ++t) {
        if (t >= n)
            sum -= slot_value[0];
        sum += v[t];
        for (wide_int k = 0; k + 1 < n; ++k) {
            slot_sample[k] = slot_sample[k + 1];
            slot_value[k] = slot_value[k + 1];
        }
        slot_sample[n - 1] = t;
        slot_value[n - 1] = v[t];
        if (t > n) {
            out[slot_sample[m]] = mean(sum, n);
        } else if (t == n) {
            for (wide_int k = 0; k < m; ++k) {
                long long part = 0;
                for (wide_int slot = n - 1 - k; slot >= n - k - m; --slot)
                    part += slot_value[slot];
                out[slot_sample[k]] = mean(part, m);
            }
        }
    }
    for (wide_int l = m + 1; l <= n - 2; ++l) {
        if (slot_sample[l] < 0)
            continue;
        long long part = 0;
        for (wide_int slot = l; slot < n; ++slot)
            part += slot_value[slot];
        out[slot_sample[l]] = mean(part, n - l);
    }
    return out;
}

long long sum_of(const std::vector<int>& v, wide_int from, wide_int to)
{
    long long sum = 0;
    for (wide_int i = from; i <= to; ++i)
        sum += v[i];
    return sum;
}

// The result in closed form: the start of the recording, the centred means
// and the end of the recording; every other sample keeps its value.
std::vector<int> closed_form_model(const std::vector<int>& v, int window)
{
    const wide_int n = window;
    const wide_int m = n / 2;
    const wide_int count = static_cast<wide_int>(v.size());
    std::vector<int> out = v;
    if (count >= n + 1) {
        for (wide_int i = 1; i <= m; ++i)
            out[i] = mean(sum_of(v, n - m - i + 2, n - i + 1), m);
    }
    for (wide_int i = m + 2; i <= count - n + m; ++i)
        out[i] = mean(sum_of(v, i - m, i - m + n - 1), n);
    for (wide_int i = std::max<wide_int>(0, count - n + m + 1); i <= count - 2; ++i)
        out[i] = mean(sum_of(v, i, count - 1), count - i);
    return out;
}

// Each sample carries its position in the other columns, so that a moved or
// lost sample and any change outside the power column show.
void fill(recording& record, const std::vector<int>& power)
{
    for (std::size_t i = 0; i < power.size(); ++i) {
        const int position = static_cast<int>(i);
        const int values[sample_columns] = {position, -position, position + 1, position + 2, power[i], position + 3};
        record.hrdata.append(values);
    }
}

std::vector<int> smoothed_power(const recording& record, std::size_t count)
{
    std::vector<int> power;
    int position = 0;
    for (const sample& row : record.hrdata) {
        const int* c = row.col;
        if (c[0] != position || c[1] != -position || c[2] != position + 1 || c[3] != position + 2
            || c[5] != position + 3)
            fuzz::fail("the smoothing changed a column other than power, or moved a sample");
        power.push_back(c[power_column]);
        ++position;
    }
    if (power.size() != count)
        fuzz::fail("the smoothing changed the number of samples");
    return power;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    int window = data[0];
    std::size_t position = 1;
    if (data[0] >= wide_window_tag) {
        if (size < 5)
            return 0;
        window = little_endian_int(data + 1);
        position = 5;
    }
    std::vector<int> power;
    for (; position + 4 <= size; position += 4)
        power.push_back(little_endian_int(data + position));

    recording record;
    fill(record, power);
    smooth_column(record.hrdata, window, power_column);
    const std::vector<int> result = smoothed_power(record, power.size());

    if (window < 1) {
        if (result != power)
            fuzz::fail("a window below 1 changed the power values");
        return 0;
    }
    if (result != closed_form_model(power, window))
        fuzz::fail("the smoothing differs from the closed form");
    if (static_cast<wide_int>(window) * static_cast<wide_int>(power.size() + 1) <= streaming_model_budget
        && result != streaming_model(power, window))
        fuzz::fail("the smoothing differs from the streaming pass");
    return 0;
}
