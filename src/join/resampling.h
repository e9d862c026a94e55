// Bringing a recording's samples to another sampling interval, so that a
// joined file holds one interval: each new sample takes the values of the
// last sample recorded at or before its time.
#pragma once

#include <cstddef>

#include "sample_list.h"

// The most samples a resampled recording may hold.
constexpr std::size_t max_resampled_samples = std::size_t{1} << 24;

// Whether sample_count samples at from_interval seconds can be resampled to
// to_interval seconds: both intervals from 1 to 3600 s and neither the
// interval that marks beat-to-beat rows, which are not samples in time, and
// at most max_resampled_samples samples after.
bool can_resample(std::size_t sample_count, int from_interval, int to_interval);

// Replaces the samples, taken at from_interval seconds, by
// ceil(n * from_interval / to_interval) samples at to_interval seconds,
// sample j holding the values of sample floor(j * to_interval /
// from_interval). Leaves them as they are and returns false when they
// cannot be resampled.
bool resample(sample_list& samples, int from_interval, int to_interval);
