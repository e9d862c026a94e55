// Writing a recording as an HRM file, one helper per section in file order.
#include "hrm_writer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hrm_layout.h"
#include "hrm_messages.h"
#include "int_text.h"
#include "ordered_text.h"
#include "params_keys.h"
#include "time_text.h"

static_assert(sample_columns <= most_row_values, "a sample is written as one row");

namespace {

void write_lines(output_buffer& out, const int* values, int count)
{
    for (int i = 0; i < count; ++i)
        out.write_row(values + i, 1);
}

void write_key(output_buffer& out, std::string_view key, int value)
{
    out.write(key.data(), key.size());
    out.write_int(value);
    out.write_char('\n');
}

void write_key(output_buffer& out, std::string_view key, const char* text)
{
    out.write(key.data(), key.size());
    out.write_text(text);
    out.write_char('\n');
}

void write_params(output_buffer& out, const recording& source)
{
    // The table gives each key's field to be filled, as the reader needs
    // it; the writer only reads it, from a copy.
    params head = source.params;
    out.write_text("[Params]\n");
    for (const int index : param_file_order) {
        const param_key& key = param_keys[index];
        if (key.kind == param_value::integer)
            write_key(out, key.key, *key.number(head));
        else if (key.kind == param_value::time)
            write_key(out, key.key, time_int2str(*key.number(head)));
        else
            write_key(out, key.key, key.text(head));
    }
    out.write_char('\n');
}

void write_note(output_buffer& out, const recording& source)
{
    out.write_text("[Note]\n");
    if (source.note[0] != '\0') {
        out.write_text(source.note);
        out.write_char('\n');
    }
    out.write_char('\n');
}

void write_inttimes(output_buffer& out, const recording& source)
{
    out.write_text("[IntTimes]\n");
    for (int i = 0; i < source.lap_count; ++i) {
        const lap& current = source.laps[i];
        out.write_text(time_int2str(current.time));
        out.write_char('\t');
        for (const row_layout& row : inttimes_rows)
            out.write_row(current.values + row.first, row.count);
    }
    out.write_char('\n');
}

void write_intnotes(output_buffer& out, const recording& source)
{
    if (source.lap_count <= 0)
        return;
    out.write_text("[IntNotes]\n");
    for (int i = 0; i < source.lap_count; ++i) {
        const lap& current = source.laps[i];
        if (current.note[0] == '\0')
            continue;
        out.write_int(i + 1);
        out.write_char('\t');
        out.write_text(current.note);
        out.write_char('\n');
    }
    out.write_char('\n');
}

void write_summaries(output_buffer& out, const recording& source)
{
    out.write_text("[ExtraData]\n\n");
    out.write_text("[Summary-123]\n");
    if (source.has_summary123) {
        for (const row_layout& row : summary123_rows)
            out.write_row(source.summary123 + row.first, row.count);
    }
    out.write_char('\n');
    out.write_text("[Summary-TH]\n");
    for (const row_layout& row : summary_th_rows)
        out.write_row(source.summary_th + row.first, row.count);
    out.write_char('\n');
}

void write_zones_and_trip(output_buffer& out, const recording& source)
{
    out.write_text("[HRZones]\n");
    write_lines(out, source.hrzones, hrzone_count);
    out.write_char('\n');
    out.write_text("[SwapTimes]\n\n");
    out.write_text("[Trip]\n");
    write_lines(out, source.trip, trip_count);
    out.write_char('\n');
}

} // namespace

// The [HRData] rows as text: formatted in blocks on several threads and
// written in their order, or on one thread straight into the output. All it
// needs, threads and buffers, is set up when it is constructed, before the
// output file is created, so that running out of memory never leaves a
// temporary file behind.
class hrdata_text {
public:
    hrdata_text(const recording& source, unsigned thread_count) : samples(source.hrdata), columns(source.hrd_cols)
    {
        if (columns < 1 || columns > sample_columns || thread_count < 2)
            return;
        samples.for_each_row_range([this](const sample_list::row_range& rows) { add_row_range(rows); });
        block_starts.push_back(pieces.size());
        const std::size_t slot_rows = std::min(block_rows, samples.size());
        blocks.emplace(thread_count, slot_rows * longest_row_text(columns));
    }

    void write_to(output_buffer& out)
    {
        if (!blocks) { // one thread, or no rows
            write_in_turn(out);
            return;
        }
        auto format_block = [this](std::size_t block, char* text) { return format(block, text); };
        blocks->write(block_starts.empty() ? 0 : block_starts.size() - 1, format_block, out);
    }

private:
    // Rows in a block: enough to make handing a block to a thread cheap, few
    // enough that the blocks in flight stay small beside the samples.
    static constexpr std::size_t block_rows = 32768;

    // Cuts the range into pieces that fit a block, and starts a new block
    // where the next piece would not fit the current one.
    void add_row_range(const sample_list::row_range& rows)
    {
        for (std::size_t first = 0; first < rows.size(); first += block_rows) {
            const std::size_t piece_rows = std::min(block_rows, rows.size() - first);
            if (block_starts.empty() || rows_in_last_block + piece_rows > block_rows) {
                block_starts.push_back(pieces.size());
                rows_in_last_block = 0;
            }
            pieces.push_back(rows.part(first, piece_rows));
            rows_in_last_block += piece_rows;
        }
    }

    std::size_t format(std::size_t block, char* text) const
    {
        char* position = text;
        int values[sample_columns];
        for (std::size_t p = block_starts[block]; p < block_starts[block + 1]; ++p) {
            for (std::size_t i = 0; i < pieces[p].size(); ++i) {
                pieces[p].get(i, values);
                position = format_row(position, values, columns);
            }
        }
        return static_cast<std::size_t>(position - text);
    }

    // One thread has no block to hand over: each row goes straight into the
    // output's buffer.
    void write_in_turn(output_buffer& out) const
    {
        int values[sample_columns];
        samples.for_each_row_range([this, &out, &values](const sample_list::row_range& rows) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                rows.get(i, values);
                out.write_row(values, columns);
            }
        });
    }

    const sample_list& samples;
    int columns;
    std::optional<ordered_text> blocks;
    std::vector<sample_list::row_range> pieces;
    std::vector<std::size_t> block_starts; // into pieces, and one past the last block
    std::size_t rows_in_last_block = 0;
};

namespace {

// The file is written by one thread; more than a few formatting threads
// could not keep ahead of it and would only hold more blocks in memory.
constexpr unsigned most_formatting_threads = 4;

void write_hrdata(output_buffer& out, const recording& source, hrdata_text& rows, console& said)
{
    out.write_text("[HRData]\n");
    if (source.hrd_cols >= 1 && source.hrd_cols <= sample_columns) {
        rows.write_to(out);
    } else {
        for (std::size_t i = source.hrdata.size(); i > 0; --i)
            say_invalid_column_count(said);
    }
    out.write_char('\n');
}

void write_recording_sections(output_buffer& out, const recording& source, hrdata_text& rows, console& said)
{
    write_params(out, source);
    write_note(out, source);
    write_inttimes(out, source);
    write_intnotes(out, source);
    write_summaries(out, source);
    write_zones_and_trip(out, source);
    write_hrdata(out, source, rows, said);
}

} // namespace

hrm_writer::hrm_writer(const recording& written, unsigned thread_count)
    : source(written), rows(std::make_unique<hrdata_text>(written, std::min(thread_count, most_formatting_threads)))
{
}

hrm_writer::~hrm_writer() = default;

void hrm_writer::write(output_buffer& out, console& said)
{
    write_recording_sections(out, source, *rows, said);
}

void write_hrm_text(const recording& source, std::string& text, console& said)
{
    // A text grows as it goes: small pieces are enough, and room for a
    // recording without laps and samples from the start saves
    // reallocations.
    constexpr std::size_t piece_size = 4096;
    text.reserve(text.size() + piece_size);
    hrdata_text rows(source, 1);
    text_sink sink(text);
    char piece[piece_size];
    output_buffer out(sink, piece, sizeof piece);
    write_recording_sections(out, source, rows, said);
    out.flush();
}
