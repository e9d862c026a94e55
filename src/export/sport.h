// The sport a workout is written as.
#pragma once

#include <optional>

#include "recording.h"

enum class sport { cycling, running, other };

// The sport chosen, or without a choice the one the joined recording's SMode
// says: cycling when the SMode is known and marks cycling data, otherwise
// other.
sport sport_of(const recording& joined, std::optional<sport> chosen);
