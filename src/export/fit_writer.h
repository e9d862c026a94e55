// The joined workout as a FIT activity file, the binary format that training
// platforms and sport watches exchange: the file's identity, the timer
// started at the first sample, one record a sample with the timer stopped
// and started again around each pause, the laps, the session and the
// activity.
#pragma once

#include <cstddef>
#include <memory>

#include "workout_writer.h"

// The records of a block, encoded on one thread. A cursor starts at the first
// sample of a block at once, and a block is large enough that handing it to a
// thread costs little. Its records, some 25 bytes each with every series, are
// also a piece large enough for the output to hand to the file as it is (a
// quarter of a file's buffer or more) instead of copying it through its
// buffer on the thread that writes the file.
constexpr std::size_t fit_block_records = 4 * workout::distance_block;

// A writer of the workout, which must outlive it, that encodes its records
// on up to thread_count threads. Its write returns how many values a FIT
// field cannot hold (a heart rate above 254, a negative power, a time before
// 1998-07-03 or after 2126, a lap longer than 49 days): each is left out of
// its message. A value that the wider of two fields holds (a speed beyond
// 65.534 m/s, an altitude above 12,606.8 m) is written in that one alone, and
// not counted.
std::unique_ptr<workout_writer> make_fit_writer(const workout& source, unsigned thread_count);
