#include "svg_time_axis.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "civil_time.h"
#include "svg_text.h"

namespace {

// Ticks closer than this would run their labels ("10:30", or a date below)
// into each other.
constexpr double least_tick_distance = 72;

constexpr long long minute = 60;
constexpr long long hour = 60 * minute;
constexpr long long day = 24 * hour;
constexpr long long clock_steps[] = {minute, 2 * minute, 5 * minute, 10 * minute, 15 * minute, 30 * minute, hour,
    2 * hour, 3 * hour, 6 * hour, 12 * hour, day, 2 * day, 7 * day};

long long first_multiple_from(long long time, long long step)
{
    return -floor_divide(-time, step) * step;
}

} // namespace

time_axis::time_axis(const workout& source, double x_left, double x_right)
    : timed(source.has_times()), interval(source.interval())
{
    cut_into_pieces(source);
    squeeze_long_pauses(x_right - x_left);
    place_pieces(x_left, x_right);
    const long long start = stretches.front().from;
    const long long last = stretches.back().to - 1;
    spans_days = timed && floor_divide(start, day) != floor_divide(last, day);
}

void time_axis::cut_into_pieces(const workout& source)
{
    long long from = source.time_of(0);
    for (const workout_pause& pause : source.pauses()) {
        stretches.push_back({from, pause.stopped, 0, 0, false, false});
        stretches.push_back({pause.stopped, pause.resumed, 0, 0, true, false});
        from = pause.resumed;
    }
    stretches.push_back({from, source.time_of(source.sample_count() - 1) + interval, 0, 0, false, false});
}

// Every pause starts squeezed, at the largest scale the parts can have; a
// pause that takes no more than a tenth of the width at that scale is drawn
// at it. That lowers the scale, which can bring another pause down to a
// tenth in turn; the pauses drawn at scale only grow, so this ends, with
// every pause at scale within a tenth of the width and every squeezed one
// beyond it. Days between parts then never crowd the parts into a few
// pixels, however many there are.
void time_axis::squeeze_long_pauses(double width)
{
    for (axis_piece& piece : stretches)
        piece.squeezed = piece.pause;
    for (bool unsqueezed_more = true; unsqueezed_more;) {
        long long kept_time = 0;
        std::size_t squeezed_count = 0;
        for (const axis_piece& piece : stretches) {
            kept_time += piece.squeezed ? 0 : piece.to - piece.from;
            squeezed_count += piece.squeezed ? 1 : 0;
        }
        squeezed_width =
            std::min(squeezed_pause_width, width / 2 / static_cast<double>(std::max<std::size_t>(squeezed_count, 1)));
        scale = (width - squeezed_width * static_cast<double>(squeezed_count)) / static_cast<double>(kept_time);
        unsqueezed_more = false;
        for (axis_piece& piece : stretches) {
            if (piece.squeezed && static_cast<double>(piece.to - piece.from) * scale <= width / 10) {
                piece.squeezed = false;
                unsqueezed_more = true;
            }
        }
    }
}

void time_axis::place_pieces(double x_left, double x_right)
{
    double x = x_left;
    for (axis_piece& piece : stretches) {
        piece.x_from = x;
        x += piece.squeezed ? squeezed_width : static_cast<double>(piece.to - piece.from) * scale;
        piece.x_to = std::min(x, x_right);
    }
    stretches.back().x_to = x_right;
}

double time_axis::x_of(long long time) const
{
    std::size_t piece = 0;
    return x_of(time, piece);
}

double time_axis::x_of(long long time, std::size_t& piece) const
{
    time = std::clamp(time, stretches.front().from, stretches.back().to);
    if (time < stretches[piece].from)
        piece = 0;
    while (piece + 1 < stretches.size() && time > stretches[piece].to)
        ++piece;
    const axis_piece& here = stretches[piece];
    if (here.to == here.from)
        return here.x_from;
    return here.x_from
        + static_cast<double>(time - here.from) / static_cast<double>(here.to - here.from) * (here.x_to - here.x_from);
}

std::vector<axis_tick> time_axis::ticks() const
{
    const long long step = timed ? clock_step() : sample_step();
    std::vector<axis_tick> ticks;
    for (const axis_piece& piece : stretches) {
        if (!piece.squeezed)
            add_ticks_of(piece, step, ticks);
    }
    // The date stands at the first tick of each day only.
    for (std::size_t i = ticks.size(); i-- > 1;) {
        if (ticks[i].date == ticks[i - 1].date)
            ticks[i].date.clear();
    }
    return ticks;
}

long long time_axis::clock_step() const
{
    for (const long long step : clock_steps) {
        if (static_cast<double>(step) * scale >= least_tick_distance)
            return step;
    }
    const long long week = std::end(clock_steps)[-1];
    return week * static_cast<long long>(std::ceil(least_tick_distance / (static_cast<double>(week) * scale)));
}

// Samples stand one interval apart on a workout without times; its ticks
// fall on round numbers of samples: 1, 2 or 5 times a power of ten.
long long time_axis::sample_step() const
{
    for (long long power = 1;; power *= 10) {
        for (const long long mantissa : {1, 2, 5}) {
            if (static_cast<double>(mantissa * power * interval) * scale >= least_tick_distance)
                return mantissa * power * interval;
        }
    }
}

void time_axis::add_ticks_of(const axis_piece& piece, long long step, std::vector<axis_tick>& ticks) const
{
    for (long long time = first_multiple_from(piece.from, step); time <= piece.to; time += step) {
        const double x = x_of(time);
        if (ticks.empty() || x - ticks.back().x >= least_tick_distance)
            ticks.push_back({x, label_of(time), spans_days ? date_text(time) : ""});
    }
}

std::string time_axis::label_of(long long time) const
{
    if (!timed)
        return std::to_string(time / interval);
    return clock_text(time).substr(0, 5);
}
