// The joined workout as a picture (SVG), so that a join can be checked by
// eye: its series, pauses, joins, lap ends and parts.
#pragma once

#include <memory>

#include "workout_writer.h"

std::unique_ptr<workout_writer> make_svg_writer(const workout& source, unsigned thread_count);
