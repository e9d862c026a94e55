/*
 * Builds the caption texts for an SVG drawing of a joined workout. title_of gives one heading: the
 * time span, or a note that the samples have no times, then the part count and, when both speed
 * and times exist, the distance. join_label_of labels a part where it joins, and part_line_of
 * gives the numbered line for each part: path, start, length and changes. Each reads the workout
 * through its accessors and shares no state.
 */
#include "svg_captions.h"

#include <string_view>

#include "civil_time.h"
#include "svg_text.h"

namespace {

// Comparing floor_divide(time, day) tells calendar days apart; times 86399 and 86400 fall on days
// 0 and 1.
constexpr long long day = 24 * 60 * 60;
constexpr double metres_a_mile = 1609.344;

// Only a count of exactly 1 takes the singular form, so 0 gives "0 samples".
std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string distance_text(const workout& source)
{
    const double metres = source.session().distance;
    // 16093.44 m divides to 10.0 before being formatted to one decimal as miles.
    if (source.series().imperial)
        return decimal_text(metres / metres_a_mile, 1) + " mi";
    return decimal_text(metres / 1000, 1) + " km";
}

std::string span_text(const workout& source)
{
    const long long first = source.time_of(0);
    const long long last = source.time_of(source.sample_count() - 1);
    // When the span crosses a day, the last time's date is repeated before its clock time.
    const bool same_day = floor_divide(first, day) == floor_divide(last, day);
    return date_text(first) + ", " + clock_text(first) + " to " + (same_day ? "" : date_text(last) + " ")
        + clock_text(last) + ", " + duration_text(source.session().elapsed) + " elapsed";
}

std::string untimed_text(const workout& source)
{
    // The date comes from the first placed part, so placed_parts must not be empty.
    const joined_part& first = source.parts()[source.placed_parts().front().part];
    return recorded_date_text(first.date) + ", drawn on the sample index: the samples have no times, "
        + counted(source.sample_count(), "sample", "samples");
}

// The name of the file without its folders, which the line of the part
// below the panels gives in full.
std::string_view file_name_of(std::string_view path)
{
    // Either separator ends a folder, and a path with neither is returned whole.
    const std::size_t folder_end = path.find_last_of("/\\");
    return folder_end == std::string_view::npos ? path : path.substr(folder_end + 1);
}

std::string start_of(const joined_part& part)
{
    return recorded_date_text(part.date) + " " + part.start_time;
}

std::string units_text(const workout& source)
{
    const workout_series& series = source.series();
    if (!series.described_by_smode)
        return "units converted";
    return series.imperial ? "converted to mph and ft" : "converted to km/h and m";
}

std::string length_text(const workout& source, const joined_part& part)
{
    if (part.sample_count == 0)
        return "no samples";
    const std::string samples = counted(part.sample_count, "sample", "samples");
    if (!source.has_times())
        return samples;
    // 360 samples at a 5 s interval give 1800 s.
    const long long seconds = static_cast<long long>(part.sample_count) * source.interval();
    return samples + " \xC3\x97 " + std::to_string(source.interval()) + " s = " + duration_text(seconds);
}

std::string changes_text(const workout& source, std::size_t index)
{
    const joined_part& part = source.parts()[index];
    std::string text;
    if (part.converted)
        text += ", " + units_text(source);
    if (part.resampled)
        text += ", resampled from Interval=" + std::to_string(part.interval);
    if (!part.zero_series.empty())
        text += ", no " + part.zero_series + " data (reads 0)";
    if (part.overlap)
        text += ", overlap";
    if (source.untimed_part() == index)
        text += ", samples without a time";
    return text;
}

} // namespace

std::string title_of(const workout& source)
{
    std::string title = source.has_times() ? span_text(source) : untimed_text(source);
    title += ", " + counted(source.parts().size(), "part", "parts");
    // Without times there is no session distance to show, so it is left out.
    if (source.series().speed && source.has_times())
        title += ", " + distance_text(source);
    return title;
}

std::string join_label_of(const workout& source, std::size_t part)
{
    const joined_part& joined = source.parts()[part];
    const joined_part& first = source.parts()[source.placed_parts().front().part];
    std::string label = std::string(file_name_of(joined.path)) + " ";
    // The date appears only when it differs from the first placed part's date.
    if (joined.date != first.date)
        label += recorded_date_text(joined.date) + " ";
    label += joined.start_time;
    if (joined.overlap)
        label += " overlap";
    return label;
}

std::string part_line_of(const workout& source, std::size_t part)
{
    const joined_part& joined = source.parts()[part];
    // Parts are numbered from 1.
    return std::to_string(part + 1) + ". " + joined.path + ": " + start_of(joined) + ", " + length_text(source, joined)
        + changes_text(source, part);
}
