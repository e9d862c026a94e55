// Smoothing a column of samples with a moving average.
#pragma once

#include "sample_list.h"

// Smooths the column (0 to sample_columns - 1) of the samples with a moving
// average over window samples; a window below 1 leaves them as they are.
void smooth_column(sample_list& samples, int window, int column);
