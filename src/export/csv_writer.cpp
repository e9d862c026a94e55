#include "csv_writer.h"

#include <algorithm>
#include <cstring>

#include "date_time_text.h"
#include "decimal_text.h"
#include "int_text.h"
#include "ordered_text.h"
#include "workout_cursor.h"

namespace {

// Samples in a block: enough to make handing a block to a thread cheap, few
// enough that the blocks in flight stay small beside the samples; a cursor
// starts at the first sample of such a block at once.
constexpr std::size_t block_samples = workout::distance_block;
// Room for the longest row: a time with its offset, two counts and seven
// numbers of at most longest_decimal characters.
constexpr std::size_t longest_row = zoned_date_time_text::longest + 2 * longest_unsigned + 7 * longest_decimal + 16;
// The file is written by one thread; more than a few formatting threads
// could not keep ahead of it.
constexpr unsigned most_formatting_threads = 4;

template <std::size_t size>
char* put(char* out, const char (&text)[size])
{
    std::memcpy(out, text, size - 1);
    return out + size - 1;
}

class csv_writer final : public workout_writer {
public:
    csv_writer(const workout& workout_source, unsigned thread_count)
        : source(workout_source)
        , series(workout_source.series())
        , text(std::min(thread_count, most_formatting_threads), block_samples * longest_row)
    {
    }

    long long write(output_buffer& out) override
    {
        write_header(out);
        auto format = [this](std::size_t block, char* bytes) { return format_block(block, bytes); };
        text.write((source.sample_count() + block_samples - 1) / block_samples, format, out);
        return 0;
    }

private:
    void write_header(output_buffer& out) const
    {
        out.write_text("time,elapsed_s,lap,heart_rate_bpm");
        if (series.speed)
            out.write_text(",speed_kmh");
        if (series.cadence)
            out.write_text(",cadence_rpm");
        if (series.altitude)
            out.write_text(",altitude_m");
        if (series.power)
            out.write_text(",power_w");
        if (series.speed)
            out.write_text(",distance_km");
        out.write_text("\r\n");
    }

    std::size_t format_block(std::size_t block, char* bytes) const
    {
        const std::size_t first = block * block_samples;
        const std::size_t end = std::min(first + block_samples, source.sample_count());
        char* out = bytes;
        zoned_date_time_text clock;
        for (workout_cursor cursor(source, first); cursor.sample().index < end && !cursor.at_end(); cursor.next())
            out = format_row(out, cursor.sample(), clock);
        return static_cast<std::size_t>(out - bytes);
    }

    // A heart rate of 0 is no reading: its field stays empty. Speeds and
    // distances are metric whatever the recording's units.
    char* format_row(char* out, const workout_sample& sample, zoned_date_time_text& clock) const
    {
        out = clock.put(out, sample.time, sample.local_offset);
        *out++ = ',';
        // Time never runs backward in a workout, so the seconds since its
        // first sample are never below 0.
        out = format_unsigned(out, static_cast<unsigned long long>(sample.elapsed));
        *out++ = ',';
        out = format_unsigned(out, sample.lap + 1);
        *out++ = ',';
        if (sample.heart_rate != 0)
            out = format_int(out, sample.heart_rate);
        if (series.speed) {
            *out++ = ',';
            out = format_decimal(out, sample.speed * 3.6, 2);
        }
        if (series.cadence) {
            *out++ = ',';
            out = format_int(out, sample.cadence);
        }
        if (series.altitude) {
            *out++ = ',';
            out = format_decimal(out, sample.altitude, 1);
        }
        if (series.power) {
            *out++ = ',';
            out = format_int(out, sample.power);
        }
        if (series.speed) {
            *out++ = ',';
            out = format_decimal(out, sample.distance / 1000, 3);
        }
        return put(out, "\r\n");
    }

    const workout& source;
    const workout_series& series;
    ordered_text text;
};

} // namespace

std::unique_ptr<workout_writer> make_csv_writer(const workout& source, unsigned thread_count)
{
    return std::make_unique<csv_writer>(source, thread_count);
}
