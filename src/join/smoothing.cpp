// Power smoothing: a moving average over a window of n samples, computed
// from the values before smoothing with running sums, so that its cost does
// not depend on n.
#include "smoothing.h"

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

long long sum_of(const std::vector<int>& v, index first, index last)
{
    long long sum = 0;
    for (index k = first; k <= last; ++k)
        sum += v[k];
    return sum;
}

// Walks the samples forward to the sample at a given position. The smoothed
// ranges come in ascending order, so one walk serves them all.
class sample_walker {
public:
    sample_walker(sample_list::iterator first, int smoothed_column) : current(first), column(smoothed_column) { }

    void set_value(index target, int value)
    {
        for (; position < target; ++position)
            ++current;
        current.set(column, value);
    }

private:
    sample_list::iterator current;
    int column;
    index position = 0;
};

// Before the window first slides, samples 1 to m take the means of m values
// counted down from the newest end of the first full window.
void smooth_start(const std::vector<int>& v, sample_walker& samples, index n, index m)
{
    if (static_cast<index>(v.size()) < n + 1)
        return;
    long long sum = sum_of(v, n - m + 1, n);
    for (index i = 1; i <= m; ++i) {
        if (i > 1)
            sum += static_cast<long long>(v[n - m - i + 2]) - v[n - i + 2];
        samples.set_value(i, mean(sum, m));
    }
}

// Centred means: m values before the sample, the sample and n - 1 - m after.
// The first one is written only once the window has slid by two samples.
void smooth_centre(const std::vector<int>& v, sample_walker& samples, index n, index m)
{
    const index first = m + 2;
    const index last = static_cast<index>(v.size()) - n + m;
    if (first > last)
        return;
    long long sum = sum_of(v, first - m, first - m + n - 1);
    for (index i = first; i <= last; ++i) {
        if (i > first)
            sum += static_cast<long long>(v[i - m + n - 1]) - v[i - m - 1];
        samples.set_value(i, mean(sum, n));
    }
}

// Towards the end, where the window can no longer be centred, a sample takes
// the mean of itself and every sample after it. Only samples that exist are
// written, also when the recording is shorter than the window.
void smooth_end(const std::vector<int>& v, sample_walker& samples, index n, index m)
{
    const index count = static_cast<index>(v.size());
    const index first = std::max<index>(0, count - n + m + 1);
    if (first > count - 2)
        return;
    long long sum = sum_of(v, first, count - 1);
    for (index i = first; i <= count - 2; ++i) {
        if (i > first)
            sum -= v[i - 1];
        samples.set_value(i, mean(sum, count - i));
    }
}

} // namespace

void smooth_column(sample_list& samples, int window, int column)
{
    if (window < 1)
        return;
    std::vector<int> before;
    before.reserve(samples.size());
    for (const sample& row : samples)
        before.push_back(row.col[column]);
    if (before.empty())
        return;
    const index n = window;
    const index m = n / 2;
    sample_walker walker(samples.begin(), column);
    smooth_start(before, walker, n, m);
    smooth_centre(before, walker, n, m);
    smooth_end(before, walker, n, m);
}
