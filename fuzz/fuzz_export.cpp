// The join of one to four arbitrary recordings written in every other format,
// in memory, as a run writes them: the workout placed in a fixed zone (the
// monitor's clock as read for the picture), the refusals checked first, then
// the writer, on one thread and on several alike. The CSV must hold its
// header and one row for each sample, every line ended by CR LF; the TCX a
// trackpoint for every sample, its tracks and laps closed; the FIT file must
// read back whole with sound CRCs, with one record a sample, a timer stop and
// start at each pause, its laps, one session and one activity, and nothing
// else; the picture must be well-formed XML in valid UTF-8, hold a panel for
// each series, and stay under 500 KB.
//
// Input: as fuzz_join's, so that its corpus serves here too: the first line
// holds the smoothing window; the recordings follow, each after a line "---".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export_refusal.h"
#include "fit_profile.h"
#include "fit_reader.h"
#include "hrm_reader.h"
#include "int_text.h"
#include "join.h"
#include "join_input.h"
#include "join_order.h"
#include "output_buffer.h"
#include "round_trip.h"
#include "workout.h"
#include "workout_writer.h"

namespace {

console said;

// A few bytes of samples at an hour each, in a join at a second, become
// millions of samples: the same code as a few, only slower.
constexpr std::uint64_t most_joined_samples = std::uint64_t{1} << 20;
constexpr std::size_t largest_picture = 500 * 1000;

bool is_time_between_samples(int interval)
{
    return interval >= 1 && interval <= 3600 && interval != 238;
}

// An upper bound of the samples the join will hold, resampling counted.
std::uint64_t joined_samples_at_most(const recording_list& parts)
{
    const int first = parts.front()->params.interval;
    std::uint64_t count = 0;
    for (const auto& part : parts) {
        const std::uint64_t own = part->hrdata.size();
        const int interval = part->params.interval;
        const bool resampled = is_time_between_samples(first) && is_time_between_samples(interval);
        count += resampled ? own * static_cast<std::uint64_t>(interval) / static_cast<std::uint64_t>(first) + 1 : own;
    }
    return count;
}

// ---------------------------------------------------------------------------
// The picture's text, checked apart from the code that wrote it

// The length of the valid UTF-8 sequence at text[at], or 0.
std::size_t utf8_length(const std::string& text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned first = byte(at);
    if (first < 0x80)
        return first >= 0x20 || first == '\n' ? 1 : 0;
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
    if (length == 0 || first > 0xF4)
        return 0;
    unsigned code = first & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool allowed = code >= least[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) && code != 0xFFFE
        && code != 0xFFFF;
    return allowed ? length : 0;
}

void check_utf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8_length(text, at);
        if (length == 0)
            fuzz::fail("the picture holds a byte that is not a character XML allows in valid UTF-8");
        at += length;
    }
}

bool is_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == ':';
}

// Skips an entity at text[at] ('&'), which must be one of XML's five.
std::size_t skip_entity(const std::string& text, std::size_t at)
{
    for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        if (text.compare(at, std::char_traits<char>::length(entity), entity) == 0)
            return at + std::char_traits<char>::length(entity);
    }
    fuzz::fail("the picture holds an & that starts no entity");
}

std::size_t skip_name(const std::string& text, std::size_t at)
{
    const std::size_t start = at;
    while (at < text.size() && is_name_char(text[at]))
        ++at;
    if (at == start)
        fuzz::fail("the picture holds a tag or attribute without a name");
    return at;
}

// Reads the attributes of a start tag up to its end; returns the position
// after it, and whether the tag was empty ("/>").
std::size_t skip_attributes(const std::string& text, std::size_t at, bool& empty)
{
    for (;;) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (text.compare(at, 2, "/>") == 0) {
            empty = true;
            return at + 2;
        }
        if (at < text.size() && text[at] == '>') {
            empty = false;
            return at + 1;
        }
        at = skip_name(text, at);
        if (text.compare(at, 2, "=\"") != 0)
            fuzz::fail("the picture holds an attribute without a quoted value");
        for (at += 2; at < text.size() && text[at] != '"';) {
            if (text[at] == '<')
                fuzz::fail("the picture holds a < in an attribute value");
            at = text[at] == '&' ? skip_entity(text, at) : at + 1;
        }
        if (at == text.size())
            fuzz::fail("the picture ends within an attribute value");
        ++at;
    }
}

// Elements nested and closed in order, one root, and text with no < and
// only XML's entities.
void check_well_formed(const std::string& text)
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (text.compare(0, declaration.size(), declaration) != 0)
        fuzz::fail("the picture does not start with its XML declaration");
    std::vector<std::string> open;
    int roots = 0;
    for (std::size_t at = declaration.size(); at < text.size();) {
        if (text[at] == '&') {
            at = skip_entity(text, at);
        } else if (text.compare(at, 2, "</") == 0) {
            const std::size_t end = skip_name(text, at + 2);
            if (open.empty() || text.compare(at + 2, end - at - 2, open.back()) != 0 || text[end] != '>')
                fuzz::fail("the picture closes an element that is not the one open");
            open.pop_back();
            at = end + 1;
        } else if (text[at] == '<') {
            const std::size_t end = skip_name(text, at + 1);
            roots += open.empty() ? 1 : 0;
            bool empty = false;
            const std::string name = text.substr(at + 1, end - at - 1);
            at = skip_attributes(text, end, empty);
            if (!empty)
                open.push_back(name);
        } else if (open.empty() && text[at] != '\n') {
            fuzz::fail("the picture holds text outside its root element");
        } else {
            ++at;
        }
    }
    if (!open.empty() || roots != 1)
        fuzz::fail("the picture is not one element closed at its end");
}

void check_picture(const std::string& svg, const workout& source)
{
    if (svg.size() >= largest_picture)
        fuzz::fail("the picture of a join of at most four parts is 500 KB or more");
    check_utf8(svg);
    check_well_formed(svg);
    const workout_series& series = source.series();
    const std::size_t panels = 1 + series.speed + series.cadence + series.altitude + series.power;
    std::size_t found = 0;
    for (std::size_t at = svg.find("<g class=\"panel\""); at != std::string::npos;
         at = svg.find("<g class=\"panel\"", at + 1))
        ++found;
    if (found != panels)
        fuzz::fail("the picture has another number of panels than the workout has series");
}

std::size_t count_of(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

void check_csv(const std::string& csv, const workout& source)
{
    const std::size_t lines = source.sample_count() + 1;
    if (count_of(csv, "\r\n") != lines || count_of(csv, "\n") != lines)
        fuzz::fail("the CSV has other lines than a header and a row for every sample");
}

void check_tcx(const std::string& tcx, const workout& source)
{
    const std::size_t samples = source.sample_count();
    if (count_of(tcx, "<Trackpoint>") != samples || count_of(tcx, "</Trackpoint>") != samples)
        fuzz::fail("the TCX has other trackpoints than one for every sample");
    if (count_of(tcx, "<Track>") != count_of(tcx, "</Track>") || count_of(tcx, "<Lap ") != count_of(tcx, "</Lap>")
        || count_of(tcx, "<Lap ") != source.laps().size())
        fuzz::fail("the TCX leaves a track or lap open, or has other laps than the workout");
    const std::string end = "</Activity></Activities></TrainingCenterDatabase>\n";
    if (tcx.size() < end.size() || tcx.compare(tcx.size() - end.size(), end.size(), end) != 0)
        fuzz::fail("the TCX document is not closed");
}

// The FIT messages' kinds in file order, one letter each: i(d), e(vent),
// r(ecord), l(ap), s(ession), a(ctivity), ? for any other.
std::string kinds_of(const fit_read_file& file)
{
    std::string kinds;
    for (const fit_read_message& message : file.messages) {
        switch (message.global_message) {
        case fit_file_id::message:
            kinds += 'i';
            break;
        case fit_event::message:
            kinds += 'e';
            break;
        case fit_record::message:
            kinds += 'r';
            break;
        case fit_lap::message:
            kinds += 'l';
            break;
        case fit_session::message:
            kinds += 's';
            break;
        case fit_activity::message:
            kinds += 'a';
            break;
        default:
            kinds += '?';
        }
    }
    return kinds;
}

// The kinds a workout's FIT file must hold: its identity and the timer
// started, the records with a stop and a start before the first sample after
// each pause, the laps, the session and the activity.
std::string expected_kinds(const workout& source)
{
    std::string kinds = "ie";
    std::size_t sample = 0;
    for (const workout_pause& pause : source.pauses()) {
        kinds.append(pause.first_sample_after - sample, 'r');
        kinds += "ee";
        sample = pause.first_sample_after;
    }
    kinds.append(source.sample_count() - sample, 'r');
    kinds.append(source.laps().size(), 'l');
    return kinds + "sa";
}

void check_fit(const std::string& fit, const workout& source)
{
    fit_read_file file;
    if (!read_fit(fit, file).empty())
        fuzz::fail("the FIT file does not read back whole with sound CRCs");
    if (kinds_of(file) != expected_kinds(source))
        fuzz::fail("the FIT file does not hold its messages in order, or holds others");
}

std::string written_in(export_format format, const workout& source, unsigned threads)
{
    std::string written;
    text_sink sink(written);
    output_buffer out(sink, 1 << 16);
    const std::unique_ptr<workout_writer> writer = make_workout_writer(format, source, threads);
    if (writer->write(out) < 0)
        fuzz::fail("a writer counts fewer than no values left out");
    if (!writer->wrote_whole_workout())
        fuzz::fail("a workout of a few samples was not written whole");
    if (!out.flush())
        fuzz::fail("writing into memory failed");
    return written;
}

void write_in(export_format format, const recording& joined, const std::vector<joined_part>& parts)
{
    const bool real_times = holds_real_times(format);
    workout_options options;
    options.zone = time_zone::fixed_offset(real_times ? 60 : 0);
    const workout source(joined, parts, options);
    said.clear();
    if (real_times ? !can_write_workout(source, "out", said) : !can_draw_workout(source, "out", said))
        return;
    const std::string written = written_in(format, source, 1);
    if (source.sample_count() > workout::distance_block && written_in(format, source, 3) != written)
        fuzz::fail("several threads write other bytes than one");
    switch (format) {
    case export_format::csv:
        check_csv(written, source);
        break;
    case export_format::fit:
        check_fit(written, source);
        break;
    case export_format::tcx:
        check_tcx(written, source);
        break;
    case export_format::svg:
        check_picture(written, source);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int window = 0;
    recording_list inputs =
        fuzz::read_parts(std::string(reinterpret_cast<const char*>(data), size), "part&<>\"", window, said);
    if (inputs.empty() || joined_samples_at_most(inputs) > most_joined_samples)
        return 0;
    said.clear();
    recording joined;
    const std::vector<joined_part> parts = join_recordings(inputs, joined, said);
    smooth_joined_power(joined, window, said);
    for (const export_format format : {export_format::csv, export_format::fit, export_format::tcx, export_format::svg})
        write_in(format, joined, parts);
    return 0;
}
