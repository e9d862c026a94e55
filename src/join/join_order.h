// The order in which recordings are joined: by date and start time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recording.h"

// The text by which recordings are ordered: the date, then the start time,
// with a one-digit hour padded by "0".
std::string sort_key(const recording& ordered_one);

// The recordings in join order. Recordings with equal keys keep the order in
// which they come.
recording_list in_join_order(recording_list recordings);
