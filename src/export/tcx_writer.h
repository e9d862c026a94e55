// The joined workout as a Training Center Database (TCX) document: one
// activity, its laps, a track for each stretch between pauses, and a
// trackpoint for each sample.
#pragma once

#include <memory>

#include "workout_writer.h"

std::unique_ptr<workout_writer> make_tcx_writer(const workout& source, unsigned thread_count);
