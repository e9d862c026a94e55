// The shared horizontal axis of the picture: where each time of a workout
// stands, and the ticks that label it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "workout.h"

// A stretch of the axis over which x grows evenly with time: the samples of
// parts that follow each other, or a pause.
struct axis_piece {
    long long from = 0;
    long long to = 0;
    double x_from = 0;
    double x_to = 0;
    bool pause = false;
    // A pause drawn narrower than its length, so that the parts stay
    // readable.
    bool squeezed = false;
};

struct axis_tick {
    double x = 0;
    std::string label;
    // The date, at the first tick and where the date changes, when the
    // picture spans more than one day; empty otherwise.
    std::string date;
};

// The axis of a workout with samples, from its first sample to one interval
// after its last, drawn from x_left to x_right.
//
// A pause whose length would take more than a tenth of the width, at the
// scale that the rest of the axis is drawn at, is drawn squeezed_pause_width
// wide instead (days between the parts of a season), so that the parts stay
// readable; where so many pauses are squeezed that they would take more
// than half the width, they share that half.
class time_axis {
public:
    time_axis(const workout& source, double x_left, double x_right);

    static constexpr double squeezed_pause_width = 40;

    const std::vector<axis_piece>& pieces() const { return stretches; }
    // The x of a time within the axis.
    double x_of(long long time) const;
    // The same for times that come in order: piece is where the search
    // starts, and is left at the piece that holds time.
    double x_of(long long time, std::size_t& piece) const;

    // Ticks at round times of the monitor's clock (whole minutes or hours)
    // far enough apart to be read; on a workout without times, at round
    // sample numbers.
    std::vector<axis_tick> ticks() const;

private:
    void cut_into_pieces(const workout& source);
    void squeeze_long_pauses(double width);
    void place_pieces(double x_left, double x_right);
    long long clock_step() const;
    long long sample_step() const;
    void add_ticks_of(const axis_piece& piece, long long step, std::vector<axis_tick>& ticks) const;
    std::string label_of(long long time) const;

    bool timed = true;
    int interval = 1;
    bool spans_days = false;
    double squeezed_width = squeezed_pause_width;
    // The x that a second of samples takes.
    double scale = 1;
    std::vector<axis_piece> stretches;
};
