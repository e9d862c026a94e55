// The writers of the other formats on arbitrary joins: whatever parts are
// joined, a workout that is not refused is written in every format without
// a crash or a sanitizer report, on one thread and on several alike, and
// what is written has the shape of its format: a CSV row for every sample
// and the header, every line ended by CR LF; a TCX document with a
// trackpoint for every sample, its tracks and laps closed.
//
// The input is read as the join target reads it: parts after lines "---".
#include <cstddef>
#include <cstdint>
#include <string>

#include "console.h"
#include "export_format.h"
#include "export_refusal.h"
#include "hrm_reader.h"
#include "join.h"
#include "join_order.h"
#include "output_buffer.h"
#include "round_trip.h"
#include "workout.h"
#include "workout_writer.h"

namespace {

constexpr std::size_t max_parts = 4;
const char part_mark[] = "\n---\n";
// Longer joins only take the fuzzer's time from other inputs.
constexpr std::size_t max_samples = 1 << 16;

console said;

recording_list read_parts(const std::string& input)
{
    recording_list records;
    std::size_t mark = input.find(part_mark);
    while (mark != std::string::npos && records.size() < max_parts) {
        const std::size_t start = mark + sizeof part_mark - 1;
        const std::size_t next = input.find(part_mark, start);
        auto record = std::make_unique<recording>();
        record->path = "part" + std::to_string(records.size() + 1) + ".hrm";
        read_hrm_text(
            input.substr(start, next == std::string::npos ? std::string::npos : next - start + 1), *record, said);
        if (holds_recording(*record))
            records.push_back(std::move(record));
        mark = next;
    }
    return in_join_order(std::move(records));
}

std::size_t count_of(const std::string& text, const std::string& piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

std::string written_in(export_format format, const workout& source, unsigned threads)
{
    std::string text;
    text_sink sink(text);
    output_buffer out(sink, 1 << 16);
    if (make_workout_writer(format, source, threads)->write(out) < 0)
        fuzz::fail("a writer counts fewer than no values left out");
    out.flush();
    return text;
}

void check_shape(export_format format, const std::string& text, const workout& source)
{
    const std::size_t samples = source.sample_count();
    if (format == export_format::csv) {
        if (count_of(text, "\r\n") != samples + 1 || count_of(text, "\n") != samples + 1)
            fuzz::fail("the CSV has other lines than a header and a row for every sample");
        return;
    }
    if (count_of(text, "<Trackpoint>") != samples || count_of(text, "</Trackpoint>") != samples)
        fuzz::fail("the TCX has other trackpoints than one for every sample");
    if (count_of(text, "<Track>") != count_of(text, "</Track>") || count_of(text, "<Lap ") != count_of(text, "</Lap>")
        || count_of(text, "<Lap ") != source.laps().size())
        fuzz::fail("the TCX leaves a track or lap open, or has other laps than the workout");
    const std::string end = "</Activity></Activities></TrainingCenterDatabase>\n";
    if (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0)
        fuzz::fail("the TCX document is not closed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    recording_list inputs = read_parts(std::string(reinterpret_cast<const char*>(data), size));
    if (inputs.empty())
        return 0;
    said.clear();
    recording joined;
    const std::vector<joined_part> parts = join_recordings(inputs, joined, said);
    if (joined.hrdata.size() > max_samples)
        return 0;
    workout_options options;
    options.zone = time_zone::fixed_offset(size % 1500 - 750);
    const workout source(joined, parts, options);
    if (!can_write_workout(source, "joined", said))
        return 0;
    for (const export_format format : {export_format::csv, export_format::tcx}) {
        const std::string one_thread = written_in(format, source, 1);
        check_shape(format, one_thread, source);
        if (source.sample_count() > workout::distance_block && written_in(format, source, 3) != one_thread)
            fuzz::fail("several threads write other bytes than one");
    }
    return 0;
}
