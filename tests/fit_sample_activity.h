// A small activity written with the encoder: the file's identity, a timer
// start, three samples, a pause of a minute between a stop and a start,
// three more samples (the first without a heart-rate reading), two laps, a
// session and the activity. The tests read it back with their own reader and
// with the independent ones.
#pragma once

#include <cstdint>
#include <string>

#include "fit_profile.h"

// Its first sample: 2024-03-12T17:05:30Z, at 18:05:30 on the local clock.
constexpr std::int64_t sample_activity_start_unix = 1710263130;
constexpr std::int64_t sample_activity_start = sample_activity_start_unix - fit_epoch_unix_seconds;
constexpr std::int64_t sample_activity_utc_offset = 3600;

// The bytes of the whole file.
std::string sample_activity_bytes();
