// Power smoothing: a moving average over a window of n samples, computed
// from the values before smoothing with running sums, so that its cost does
// not depend on n.
#include "fileinfo.h"

#include <algorithm>
#include <vector>

namespace {

using index = long long;

// Means of 32-bit values always fit 32 bits; the division truncates toward
// zero.
int mean(long long sum, index count)
{
    return static_cast<int>(sum / count);
}

// Before the window first slides, samples 1 to m take the means of m values
// counted down from the newest end of the first full window.
void smooth_start(const std::vector<int>& v, std::vector<int>& out, index n, index m)
{
    long long sum = 0;
    for (index k = n - m + 1; k <= n; ++k)
        sum += v[k];
    for (index i = 1; i <= m; ++i) {
        if (i > 1)
            sum += static_cast<long long>(v[n - m - i + 2]) - v[n - i + 2];
        out[i] = mean(sum, m);
    }
}

// Centred means: m values before the sample, the sample and n - 1 - m after.
// The first one is written only once the window has slid by two samples.
void smooth_centre(const std::vector<int>& v, std::vector<int>& out, index n, index m)
{
    const index count = static_cast<index>(v.size());
    const index first = m + 2;
    const index last = count - n + m;
    if (first > last)
        return;
    long long sum = 0;
    for (index k = first - m; k <= first - m + n - 1; ++k)
        sum += v[k];
    for (index i = first; i <= last; ++i) {
        if (i > first)
            sum += static_cast<long long>(v[i - m + n - 1]) - v[i - m - 1];
        out[i] = mean(sum, n);
    }
}

// Towards the end, where the window can no longer be centred, a sample takes
// the mean of itself and every sample after it. Only samples that exist are
// written, also when the recording is shorter than the window.
void smooth_end(const std::vector<int>& v, std::vector<int>& out, index n, index m)
{
    const index count = static_cast<index>(v.size());
    const index first = std::max<index>(0, count - n + m + 1);
    long long sum = count > 0 ? v[count - 1] : 0;
    for (index i = count - 2; i >= first; --i) {
        sum += v[i];
        out[i] = mean(sum, count - i);
    }
}

} // namespace

void fileinfo::power_interpolate(int samples)
{
    if (samples < 1)
        return;
    std::vector<int> before;
    for (const sample* node = hrdata_head->next; node != nullptr; node = node->next)
        before.push_back(node->col[power_column]);
    std::vector<int> after = before;
    const index n = samples;
    const index m = n / 2;
    if (static_cast<index>(before.size()) >= n + 1)
        smooth_start(before, after, n, m);
    smooth_centre(before, after, n, m);
    smooth_end(before, after, n, m);
    std::size_t i = 0;
    for (sample* node = hrdata_head->next; node != nullptr; node = node->next)
        node->col[power_column] = after[i++];
}
