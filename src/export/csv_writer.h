// The joined workout as CSV: one row a sample, with its local time, its lap
// and its values in metric units, for spreadsheets and scripts.
#pragma once

#include <memory>

#include "workout_writer.h"

std::unique_ptr<workout_writer> make_csv_writer(const workout& source, unsigned thread_count);
