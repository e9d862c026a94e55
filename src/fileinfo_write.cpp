// Writing a record as an HRM file, one helper per section in file order.
#include "fileinfo.h"

#include <cstdio>
#include <string>

#include "hrm_layout.h"
#include "output_buffer.h"
#include "replacing_file.h"

namespace {

void write_lines(output_buffer& out, const int* values, int count)
{
    for (int i = 0; i < count; ++i)
        out.write_row(values + i, 1);
}

void write_key(output_buffer& out, const char* key, int value)
{
    out.write_text(key);
    out.write_int(value);
    out.write_char('\n');
}

void write_key(output_buffer& out, const char* key, const char* text)
{
    out.write_text(key);
    out.write_text(text);
    out.write_char('\n');
}

// Writes the [Params] keys in a fixed order. Length goes out as time text through time_int2str
// rather than as a number, and an empty line closes the section.
void write_params(output_buffer& out, const fileinfo& record)
{
    out.write_text("[Params]\n");
    write_key(out, "Version=", record.version_no);
    write_key(out, "Monitor=", record.monitor);
    write_key(out, "SMode=", record.smode);
    write_key(out, "Date=", record.date_str);
    write_key(out, "StartTime=", record.starttime_str);
    write_key(out, "Length=", fileinfo::time_int2str(record.length));
    write_key(out, "Interval=", record.interval);
    write_key(out, "Upper1=", record.upper[0]);
    write_key(out, "Lower1=", record.lower[0]);
    write_key(out, "Upper2=", record.upper[1]);
    write_key(out, "Lower2=", record.lower[1]);
    write_key(out, "Upper3=", record.upper[2]);
    write_key(out, "Lower3=", record.lower[2]);
    write_key(out, "Timer1=", record.timer[0]);
    write_key(out, "Timer2=", record.timer[1]);
    write_key(out, "Timer3=", record.timer[2]);
    write_key(out, "ActiveLimit=", record.active_limit);
    write_key(out, "MaxHR=", record.max_hr);
    write_key(out, "RestHR=", record.rest_hr);
    write_key(out, "StartDelay=", record.start_delay);
    write_key(out, "VO2max=", record.vo2max);
    write_key(out, "Weight=", record.weight);
    out.write_char('\n');
}

// An empty note gives only the header and the empty line, which the reader takes as the end of
// [Note].
void write_note(output_buffer& out, const fileinfo& record)
{
    out.write_text("[Note]\n");
    if (record.note[0] != '\0') {
        out.write_text(record.note);
        out.write_char('\n');
    }
    out.write_char('\n');
}

// Each lap writes its time and a tab, then the five rows of inttimes_rows, so the first row shares
// a line with the time. With no laps, only the header and the empty line remain.
void write_inttimes(output_buffer& out, const fileinfo& record)
{
    out.write_text("[IntTimes]\n");
    for (int i = 0; i < record.lap_count; ++i) {
        const lap& current = record.laps[i];
        out.write_text(fileinfo::time_int2str(current.time));
        out.write_char('\t');
        for (const row_layout& row : inttimes_rows)
            out.write_row(current.values + row.first, row.count);
    }
    out.write_char('\n');
}

// The section is left out entirely when there are no laps. Laps without a note are skipped, and
// the number written is 1-based, so lap index 0 appears as 1.
void write_intnotes(output_buffer& out, const fileinfo& record)
{
    if (record.lap_count <= 0)
        return;
    out.write_text("[IntNotes]\n");
    for (int i = 0; i < record.lap_count; ++i) {
        const lap& current = record.laps[i];
        if (current.note[0] == '\0')
            continue;
        out.write_int(i + 1);
        out.write_char('\t');
        out.write_text(current.note);
        out.write_char('\n');
    }
    out.write_char('\n');
}

// Summary-123 rows are written only when has_summary123 is set. Otherwise the header is followed
// at once by an empty line, which the reader meets with no rows read and turns back into
// has_summary123 = false.
void write_summaries(output_buffer& out, const fileinfo& record)
{
    out.write_text("[ExtraData]\n\n");
    out.write_text("[Summary-123]\n");
    if (record.has_summary123) {
        for (const row_layout& row : summary123_rows)
            out.write_row(record.summary123 + row.first, row.count);
    }
    out.write_char('\n');
    out.write_text("[Summary-TH]\n");
    for (const row_layout& row : summary_th_rows)
        out.write_row(record.summary_th + row.first, row.count);
    out.write_char('\n');
}

// [Trip] takes exactly trip_count lines, one value each, because the reader counts its lines
// rather than stopping at an empty one. [SwapTimes] is always written empty.
void write_zones_and_trip(output_buffer& out, const fileinfo& record)
{
    out.write_text("[HRZones]\n");
    write_lines(out, record.hrzones, hrzone_count);
    out.write_char('\n');
    out.write_text("[SwapTimes]\n\n");
    out.write_text("[Trip]\n");
    write_lines(out, record.trip, trip_count);
    out.write_char('\n');
}

// The column count is checked once for the whole recording. When it lies outside 1 to
// sample_columns, each sample prints a message to stdout in place of its row.
void write_hrdata(output_buffer& out, const fileinfo& record)
{
    out.write_text("[HRData]\n");
    const bool valid_columns = record.hrd_cols >= 1 && record.hrd_cols <= sample_columns;
    for (const sample* node = record.hrdata_head->next; node != nullptr; node = node->next) {
        if (valid_columns)
            out.write_row(node->col, record.hrd_cols);
        else
            std::fputs("\nERROR: invalid hrd_cols value\n", stdout);
    }
    out.write_char('\n');
}

// The sections go out in the order a file holds them.
void write_record(output_buffer& out, const fileinfo& record)
{
    write_params(out, record);
    write_note(out, record);
    write_inttimes(out, record);
    write_intnotes(out, record);
    write_summaries(out, record);
    write_zones_and_trip(out, record);
    write_hrdata(out, record);
}

} // namespace

// If flush fails, commit is never tried because of the short-circuit. A failure of either prints
// the path and returns 1, while success returns 0.
int fileinfo::write_file(const char* path) const
{
    replacing_file file(path);
    output_buffer out(file, replacing_file::buffer_size);
    write_record(out, *this);
    if (!out.flush() || !file.commit()) {
        std::printf("\n! ERROR: Couldn't write file \"%s\"", path);
        return 1;
    }
    return 0;
}

void fileinfo::write_text(std::string& text) const
{
    // A text grows as it goes: small pieces are enough, and room for a
    // record without laps and samples from the start saves reallocations.
    constexpr std::size_t piece_size = 4096;
    // Only text_size plus one piece is reserved here; the buffer's pieces let the text grow by
    // itself after that.
    text.reserve(text.size() + piece_size);
    text_sink sink(text);
    output_buffer out(sink, piece_size);
    write_record(out, *this);
    // The result of flush is ignored, so no failure is reported for text output.
    out.flush();
}
