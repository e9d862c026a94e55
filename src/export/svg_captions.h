// The words of the picture of a workout: its title, the label of each join
// and the line that tells what the join did with each part.
#pragma once

#include <cstddef>
#include <string>

#include "workout.h"

// The first part's date, the clock times of the first and the last sample,
// the elapsed time, the number of parts and the distance where there is
// speed: "2002-11-20, 13:10:42 to 15:21:57, 2:11:15 elapsed, 2 parts,
// 45.3 km". A workout without times says that it is drawn on the sample
// index instead.
std::string title_of(const workout& source);

// The label of the join before a part: its file name (without its folders)
// and start time (with
// its date where that is not the first part's), and "overlap" where it
// starts before the part before it ends.
std::string join_label_of(const workout& source, std::size_t part);

// What the join did with a part: its file name, start, length as samples ×
// interval, and whether its units were converted, it was resampled, some of
// its series read 0 and it overlaps the part before.
std::string part_line_of(const workout& source, std::size_t part);
