#include "tcx_writer.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "date_time_text.h"
#include "decimal_text.h"
#include "int_text.h"
#include "ordered_text.h"
#include "workout_cursor.h"

namespace {

// Samples in a block: a cursor starts at the first sample of such a block
// at once, and a block stays small beside the samples.
constexpr std::size_t block_samples = workout::distance_block;
// The file is written by one thread; more than a few formatting threads
// could not keep ahead of it.
constexpr unsigned most_formatting_threads = 4;

// The trackpoint extension's elements carry a prefix declared once on the
// root, so that each trackpoint spends a byte on it rather than a
// namespace declaration.
constexpr char document_start[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\""
    " xmlns:x=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">\n"
    "<Activities><Activity Sport=\"";
constexpr char document_end[] = "</Activity></Activities></TrainingCenterDatabase>\n";
constexpr char track_end[] = "</Track>";
constexpr char lap_end[] = "</Lap>\n";
constexpr char track_start[] = "<Track>\n";

// The bounds of what the schema's types hold: a heart rate is a byte above
// 0, a cadence a byte below 255, a power an unsigned 16-bit value.
constexpr int highest_heart_rate = 255;
constexpr int highest_cadence = 254;
constexpr int highest_power = 65535;

// The longest trackpoint: its tags (under 250 bytes with every series), a
// time, three decimals and three integers, each at its longest.
constexpr std::size_t longest_trackpoint = 320 + longest_date_time + 3 * longest_decimal + 3 * longest_int;
// The longest start of a lap: its tags (under 350 bytes), a time, two
// decimals, two heart rates and a count of seconds.
constexpr std::size_t longest_lap_start = 480 + longest_date_time + 2 * longest_decimal + 2 * longest_int + 20;

template <std::size_t size>
char* put(char* out, const char (&text)[size])
{
    std::memcpy(out, text, size - 1);
    return out + size - 1;
}

char* put(char* out, const std::string& text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

const char* sport_name(sport kind)
{
    switch (kind) {
    case sport::cycling:
        return "Biking";
    case sport::running:
        return "Running";
    case sport::other:
        break;
    }
    return "Other";
}

bool holds(int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

char* put_utc_time(char* out, date_time_text& clock, long long seconds)
{
    out = clock.put(out, seconds);
    *out++ = 'Z';
    return out;
}

class tcx_writer final : public workout_writer {
public:
    tcx_writer(const workout& workout_source, unsigned thread_count)
        : source(workout_source)
        , series(workout_source.series())
        , lap_texts(lap_starts_of(workout_source, lap_values_left_out))
        , text(std::min(thread_count, most_formatting_threads), block_bytes(lap_texts))
    {
    }

    long long write(output_buffer& out) override
    {
        write_document_start(out);
        auto format = [this](std::size_t block, char* bytes) { return format_block(block, bytes); };
        text.write((source.sample_count() + block_samples - 1) / block_samples, format, out);
        write_document_end(out);
        return lap_values_left_out + sample_values_left_out.load();
    }

private:
    // Each lap's element up to its tracks, with its figures. Heart rates the
    // schema cannot hold are left out and counted in left_out.
    static std::vector<std::string> lap_starts_of(const workout& source, long long& left_out)
    {
        std::vector<std::string> texts;
        for (const workout_lap& lap : source.laps())
            texts.push_back(lap_start_of(lap.figures, source.series(), left_out));
        return texts;
    }

    static std::string lap_start_of(const workout_figures& figures, const workout_series& series, long long& left_out)
    {
        char bytes[longest_lap_start];
        date_time_text clock;
        char* out = put(bytes, "<Lap StartTime=\"");
        out = put_utc_time(out, clock, figures.start_time);
        out = put(out, "\"><TotalTimeSeconds>");
        out = std::to_chars(out, out + 20, figures.timer).ptr;
        out = put(out, "</TotalTimeSeconds><DistanceMeters>");
        out = format_decimal(out, figures.distance, 1);
        out = put(out, "</DistanceMeters>");
        if (series.speed) {
            out = put(out, "<MaximumSpeed>");
            out = format_decimal(out, figures.speed_max, 3);
            out = put(out, "</MaximumSpeed>");
        }
        out = put(out, "<Calories>0</Calories>");
        if (figures.has_heart_rate) {
            out = put_heart_rate(out, "AverageHeartRateBpm", figures.heart_rate_average, left_out);
            out = put_heart_rate(out, "MaximumHeartRateBpm", figures.heart_rate_max, left_out);
        }
        out = put(out, "<Intensity>Active</Intensity><TriggerMethod>Manual</TriggerMethod>");
        return std::string(bytes, out);
    }

    static char* put_heart_rate(char* out, const char* element, int heart_rate, long long& left_out)
    {
        if (!holds(heart_rate, 1, highest_heart_rate)) {
            ++left_out;
            return out;
        }
        const std::size_t name_size = std::strlen(element);
        *out++ = '<';
        out = static_cast<char*>(std::memcpy(out, element, name_size)) + name_size;
        out = format_int(put(out, "><Value>"), heart_rate);
        out = put(out, "</Value></");
        out = static_cast<char*>(std::memcpy(out, element, name_size)) + name_size;
        *out++ = '>';
        return out;
    }

    // A block holds its trackpoints, and at most every lap's start and end
    // and a track's end and start before each trackpoint.
    static std::size_t block_bytes(const std::vector<std::string>& lap_texts)
    {
        std::size_t laps = 0;
        for (const std::string& lap : lap_texts)
            laps += lap.size() + sizeof track_end + sizeof lap_end + sizeof track_start;
        return laps + block_samples * (longest_trackpoint + sizeof track_end + sizeof track_start);
    }

    void write_document_start(output_buffer& out) const
    {
        char bytes[sizeof document_start + 64 + longest_date_time];
        date_time_text clock;
        char* end = put(bytes, document_start);
        const char* const sport = sport_name(source.sport());
        end = static_cast<char*>(std::memcpy(end, sport, std::strlen(sport))) + std::strlen(sport);
        end = put(end, "\"><Id>");
        end = put_utc_time(end, clock, source.sample_count() == 0 ? 0 : source.time_of(0));
        end = put(end, "</Id>\n");
        out.write(bytes, static_cast<std::size_t>(end - bytes));
    }

    // The lap of the last sample is still open, and the laps after it have
    // no samples.
    void write_document_end(output_buffer& out) const
    {
        std::size_t next_lap = 0;
        if (source.sample_count() > 0) {
            out.write(track_end, sizeof track_end - 1);
            out.write(lap_end, sizeof lap_end - 1);
            next_lap = lap_holding(source.sample_count() - 1) + 1;
        }
        for (; next_lap < lap_texts.size(); ++next_lap) {
            out.write(lap_texts[next_lap].data(), lap_texts[next_lap].size());
            out.write(lap_end, sizeof lap_end - 1);
        }
        out.write(document_end, sizeof document_end - 1);
    }

    // The laps without samples end where the lap before them ends, so the
    // first lap that ends after the sample holds it.
    std::size_t lap_holding(std::size_t sample) const
    {
        const std::vector<workout_lap>& laps = source.laps();
        const auto holding = std::upper_bound(laps.begin(), laps.end(), sample,
            [](std::size_t index, const workout_lap& lap) { return index < lap.figures.end_sample; });
        return static_cast<std::size_t>(holding - laps.begin());
    }

    // Each trackpoint brings the markup that comes before it: the end of the
    // lap before and the laps without samples after that, or the end of a
    // track at a pause. The block before left its last lap and track open.
    std::size_t format_block(std::size_t block, char* bytes)
    {
        const std::size_t first = block * block_samples;
        const std::size_t end = std::min(first + block_samples, source.sample_count());
        std::size_t open_lap = first == 0 ? 0 : lap_holding(first - 1);
        bool lap_is_open = first != 0;
        long long left_out = 0;
        date_time_text clock;
        char* out = bytes;
        for (workout_cursor cursor(source, first); !cursor.at_end() && cursor.sample().index < end; cursor.next()) {
            const workout_sample& sample = cursor.sample();
            if (!lap_is_open || sample.lap != open_lap) {
                out = enter_lap(out, lap_is_open ? open_lap : lap_texts.size(), sample.lap);
                open_lap = sample.lap;
                lap_is_open = true;
            } else if (sample.after_pause) {
                out = put(put(out, track_end), track_start);
            }
            out = format_trackpoint(out, sample, clock, left_out);
        }
        sample_values_left_out += left_out;
        return static_cast<std::size_t>(out - bytes);
    }

    // Ends the lap that is open (none when it is lap_texts.size()), writes
    // the laps without samples between, and opens the lap and its track.
    char* enter_lap(char* out, std::size_t open_lap, std::size_t lap) const
    {
        std::size_t next = 0;
        if (open_lap < lap_texts.size()) {
            out = put(put(out, track_end), lap_end);
            next = open_lap + 1;
        }
        for (; next < lap; ++next)
            out = put(put(out, lap_texts[next]), lap_end);
        return put(put(out, lap_texts[lap]), track_start);
    }

    // A series the workout lacks is left out, and so is a heart rate of 0,
    // which is no reading; a value beyond its type is left out and counted.
    char* format_trackpoint(char* out, const workout_sample& sample, date_time_text& clock, long long& left_out) const
    {
        out = put_utc_time(put(out, "<Trackpoint><Time>"), clock, sample.time);
        out = put(out, "</Time>");
        if (series.altitude)
            out = put(format_decimal(put(out, "<AltitudeMeters>"), sample.altitude, 1), "</AltitudeMeters>");
        if (series.speed)
            out = put(format_decimal(put(out, "<DistanceMeters>"), sample.distance, 1), "</DistanceMeters>");
        if (holds(sample.heart_rate, 1, highest_heart_rate))
            out = put(format_int(put(out, "<HeartRateBpm><Value>"), sample.heart_rate), "</Value></HeartRateBpm>");
        else if (sample.heart_rate != 0)
            ++left_out;
        if (series.cadence) {
            if (holds(sample.cadence, 0, highest_cadence))
                out = put(format_int(put(out, "<Cadence>"), sample.cadence), "</Cadence>");
            else
                ++left_out;
        }
        return put(format_extension(out, sample, left_out), "</Trackpoint>\n");
    }

    char* format_extension(char* out, const workout_sample& sample, long long& left_out) const
    {
        const bool has_power = series.power && holds(sample.power, 0, highest_power);
        if (series.power && !has_power)
            ++left_out;
        if (!series.speed && !has_power)
            return out;
        out = put(out, "<Extensions><x:TPX>");
        if (series.speed)
            out = put(format_decimal(put(out, "<x:Speed>"), sample.speed, 3), "</x:Speed>");
        if (has_power)
            out = put(format_int(put(out, "<x:Watts>"), sample.power), "</x:Watts>");
        return put(out, "</x:TPX></Extensions>");
    }

    const workout& source;
    const workout_series& series;
    long long lap_values_left_out = 0;
    std::vector<std::string> lap_texts;
    std::atomic<long long> sample_values_left_out{0};
    ordered_text text;
};

} // namespace

std::unique_ptr<workout_writer> make_tcx_writer(const workout& source, unsigned thread_count)
{
    return std::make_unique<tcx_writer>(source, thread_count);
}
