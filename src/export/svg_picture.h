// The picture of a joined workout, so that a join can be checked by eye:
// one self-contained SVG document, 1200 px wide, with a panel for each
// series, its pauses, joins and lap ends on one time axis, and a line on
// what the join did with each part.
#pragma once

#include <string>

#include "workout.h"

// The SVG document of a workout with samples, its samples traced on up to
// thread_count threads. A workout without times is drawn on the sample
// index.
std::string draw_workout(const workout& source, unsigned thread_count);
