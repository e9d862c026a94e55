// The joined workout on a real time line, as every writer of another format
// takes it: each sample at its time in UTC with its values in SI units, the
// laps and the session with their figures, and the pauses between parts.
//
// It keeps no value per sample, so that it costs little memory beside the
// joined recording whatever its length: building it reads the samples once
// for the figures, and a workout_cursor then reads them in order from any
// sample on.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "joined_part.h"
#include "lap_spans.h"
#include "recording.h"
#include "sample_list.h"
#include "sport.h"
#include "time_zone.h"
#include "timeline.h"
#include "workout_figures.h"
#include "workout_series.h"

struct workout_options {
    // The zone the monitor's clock was set to; a fixed offset of 0 keeps
    // the clock as read.
    time_zone zone = time_zone::machine_local();
    // None: by the joined SMode.
    std::optional<::sport> chosen_sport;
    // The threads that the pass over the samples may share.
    unsigned threads = 1;
    // False for a writer that writes no figures of laps or of the session
    // but their times and distances: the pass over the samples then sums
    // only the speeds, and their other figures stay at 0.
    bool value_figures = true;
};

struct workout_lap {
    // Its index in the joined lap table; -1 for the lap that the samples
    // after the last lap's end form.
    int table_lap = -1;
    // The UTC time its lap time, or its join, puts its end at (after the
    // ends were made to follow each other).
    long long ends_at = 0;
    workout_figures figures;
};

class workout {
public:
    // The joined recording and its parts, in join order, must outlive the
    // workout unchanged; the parts' samples follow each other from index 0.
    // Reads the samples once.
    workout(const recording& joined, const std::vector<joined_part>& parts, const workout_options& options);
    workout(const workout&) = delete;
    workout& operator=(const workout&) = delete;

    const std::vector<joined_part>& parts() const { return joined_parts; }
    std::size_t sample_count() const { return line.sample_count(); }
    // The seconds between two samples of a part.
    int interval() const { return line.interval(); }
    // False when some samples have no time: every time is then counted
    // from 0, one interval a sample, with no pause and offset 0.
    bool has_times() const { return line.has_times(); }
    // The first part whose samples have no time, when some have none.
    std::optional<std::size_t> untimed_part() const { return line.untimed_part(); }
    const workout_series& series() const { return reader.series(); }
    ::sport sport() const { return kind; }

    // The parts with samples, where they stand.
    const std::vector<placed_part>& placed_parts() const { return line.placed(); }
    const std::vector<workout_pause>& pauses() const { return line.pauses(); }
    // The laps in order; together they hold every sample once.
    const std::vector<workout_lap>& laps() const { return workout_laps; }
    const workout_figures& session() const { return session_figures; }

    // The UTC time of a sample (below sample_count()).
    long long time_of(std::size_t sample) const { return line.time_of(sample); }
    // The offset from UTC, in seconds east, of the workout's zone at a time.
    int local_offset_at(long long utc_seconds) const;

    // A cursor starts at a sample by the distance kept at the start of its
    // block of this many samples, so that it never sums more than one block
    // of speeds, and none at the start of a block: writers that format
    // blocks on several threads start them there.
    static constexpr std::size_t distance_block = 8192;

private:
    friend class workout_cursor;

    // What the samples of a stretch of whole blocks add up to: the sums of
    // the laps it meets, from first_lap on, and the speed sum within each of
    // its blocks.
    struct stretch_sums {
        std::size_t first_lap = 0;
        std::vector<figure_sums> laps;
        std::vector<long long> block_speeds;
    };

    void collect_row_ranges();
    // The one pass over the samples: the sums of each lap's values, and the
    // speed sum at the start of each block.
    std::vector<figure_sums> sum_laps(const std::vector<lap_span>& spans, unsigned thread_count);
    void sum_stretch(const std::vector<lap_span>& spans, std::size_t stretch, stretch_sums& sums) const;
    void add_stretch(const stretch_sums& stretch, std::vector<figure_sums>& sums, long long& speed_sum);
    // Adds the samples first to end (one past the last) to sums.
    void add_samples(std::size_t first, std::size_t end, figure_sums& sums) const;
    void set_laps(const std::vector<lap_span>& spans, const std::vector<figure_sums>& sums);
    workout_figures figures_of(const figure_sums& sums) const;
    void place_figures(workout_figures& figures) const;
    // The sum of the speeds (in the joined units, those below 0 as 0) of the
    // samples before index.
    long long speed_sum_before(std::size_t index) const;
    std::size_t range_holding(std::size_t sample) const;

    const recording& joined;
    const std::vector<joined_part>& joined_parts;
    time_zone zone;
    ::sport kind;
    bool value_figures;
    series_reader reader;
    timeline line;
    std::vector<workout_lap> workout_laps;
    workout_figures session_figures;
    // The joined samples as ranges of consecutive rows, and the index of the
    // first sample of each.
    std::vector<sample_list::row_range> row_ranges;
    std::vector<std::size_t> range_starts;
    // The speed sum before the first sample of each block.
    std::vector<long long> block_speed_sums;
};
