// Reading HRM files: the reader walks the text line by line, with one
// helper per section, and keeps where in the file it is.
#include "hrm_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "hrm_layout.h"
#include "hrm_messages.h"
#include "input_file.h"
#include "int_text.h"
#include "params_keys.h"
#include "time_text.h"

namespace {

// Where in a file the reader is: among the [Params] keys (in [Params], and
// also before the first section and after a section ends, where a key line
// still counts) or in a section whose rows it reads.
enum section {
    in_params,
    in_summary123,
    in_summary_th,
    in_hrzones,
    in_trip,
    in_hrdata,
    in_note,
    in_inttimes,
    in_intnotes,
    in_swaptimes,
};

// Every section but [Params] and [Trip] ends at an empty line; an empty line
// of [Trip] is one of its eight values.
bool ends_at_empty_line(section current)
{
    return current != in_params && current != in_trip;
}

constexpr int inttimes_row_count = static_cast<int>(std::size(inttimes_rows));
constexpr int trip_last_row = trip_count - 1;
constexpr int hrzones_last_row = hrzone_count - 1;

// The start of the value after the next tab, or the end of the line when
// there is no further tab, where every value reads 0.
const char* next_field(const char* position)
{
    const char* tab = std::strchr(position, '\t');
    return tab != nullptr ? tab + 1 : position + std::strlen(position);
}

// Reads count tab-separated values from the start of a row. A row with too
// few tabs reads 0 for every value after its last tab.
void read_values(const char* field, int* values, int count)
{
    for (int i = 0; i < count; ++i) {
        const char* stop = read_int_field(field, values[i]);
        field = *stop == '\t' ? stop + 1 : stop;
    }
}

// Copies as much of text as fits into a field of width characters.
void copy_text(char* field, std::size_t width, const char* text)
{
    const std::size_t length = strnlen(text, width - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

void append_text(char* field, std::size_t width, const char* text)
{
    const std::size_t used = std::strlen(field);
    copy_text(field + used, width - used, text);
}

// Removes the line end from a line of length characters: a line feed, and
// then a carriage return before it, so that files written with CR LF read
// like those with LF.
void strip_line_end(char* line, std::size_t length)
{
    if (length > 0 && line[length - 1] == '\n')
        line[--length] = '\0';
    if (length > 0 && line[length - 1] == '\r')
        line[--length] = '\0';
}

struct section_header {
    std::string_view key;
    section state;
};

// When a line holds several headers, the first of this order wins.
constexpr section_header section_headers[] = {
    {"[SwapTimes]", in_swaptimes},
    {"[IntNotes]", in_intnotes},
    {"[IntTimes]", in_inttimes},
    {"[Note]", in_note},
    {"[HRData]", in_hrdata},
    {"[Trip]", in_trip},
    {"[HRZones]", in_hrzones},
    {"[Summary-TH]", in_summary_th},
    {"[Summary-123]", in_summary123},
};

// The entries of a table of keys grouped by the last but one character of
// their key, each group in table order. Every key of a table ends in the same
// mark, so at a mark in a line only the group of the character before it can
// match: a handful of keys, not the whole table.
template <std::size_t count>
class key_groups {
public:
    template <typename entry>
    constexpr explicit key_groups(const entry (&table)[count])
    {
        std::size_t placed = 0;
        for (std::size_t c = 0; c < character_count; ++c) {
            group_start[c] = placed;
            for (std::size_t i = 0; i < count; ++i) {
                if (last_but_one(table[i].key) == c)
                    entries[placed++] = i;
            }
        }
        group_start[character_count] = placed;
    }

    // The indices into the table of the keys whose last but one character is c.
    constexpr const std::size_t* begin(unsigned char c) const { return entries + group_start[c]; }
    constexpr const std::size_t* end(unsigned char c) const { return entries + group_start[c + 1]; }

private:
    static constexpr std::size_t character_count = 256;
    static constexpr std::size_t last_but_one(std::string_view key)
    {
        return static_cast<unsigned char>(key[key.size() - 2]);
    }

    std::size_t entries[count] = {};
    std::size_t group_start[character_count + 1] = {};
};

constexpr key_groups param_key_groups(param_keys);
constexpr key_groups section_header_groups(section_headers);

// The first entry of table whose key occurs in line; nullptr when none does.
// Every key ends in the same character, mark, so only the places of mark in
// the line need a look: most lines hold one or none.
template <typename entry, std::size_t count>
const entry* first_key_in(const char* line, const entry (&table)[count], const key_groups<count>& groups, char mark)
{
    std::size_t first = count;
    for (const char* end = std::strchr(line, mark); end != nullptr; end = std::strchr(end + 1, mark)) {
        if (end == line)
            continue;
        const std::string_view up_to_mark(line, static_cast<std::size_t>(end - line) + 1);
        const auto before_mark = static_cast<unsigned char>(end[-1]);
        for (const std::size_t* i = groups.begin(before_mark); i != groups.end(before_mark) && *i < first; ++i) {
            const std::string_view key = table[*i].key;
            if (up_to_mark.size() >= key.size() && up_to_mark.substr(up_to_mark.size() - key.size()) == key) {
                first = *i;
                break;
            }
        }
    }
    return first < count ? &table[first] : nullptr;
}

// A block of a file being read: the lines that the last read completed, and
// the start of a line that it did not, which the next read continues. It
// grows only for a line longer than itself, so that reading a file of any
// size needs little memory.
class line_buffer {
public:
    // Reads the next bytes behind the unfinished line; returns how many, 0 at
    // the end of the file, or -1 when reading failed.
    long read_more(input_file& file)
    {
        if (capacity - kept <= 1)
            grow();
        const long got = file.read_some(bytes.get() + kept, capacity - kept - 1);
        if (got >= 0)
            filled = kept + static_cast<std::size_t>(got);
        return got;
    }
    // The complete lines of the block, line feeds included: size set to
    // their length.
    char* complete_lines(std::size_t& size)
    {
        size = filled;
        while (size > 0 && bytes[size - 1] != '\n')
            --size;
        return bytes.get();
    }
    // Keeps the unfinished line once the complete ones before it are used.
    void keep_unfinished(std::size_t complete_size)
    {
        kept = filled - complete_size;
        std::memmove(bytes.get(), bytes.get() + complete_size, kept);
    }
    // The last line of the file, which has no line feed, ended by a zero.
    char* last_line(std::size_t& size)
    {
        size = kept;
        bytes[kept] = '\0';
        kept = 0;
        filled = 0;
        return bytes.get();
    }
    void clear() { kept = filled = 0; }

private:
    void grow()
    {
        const std::size_t larger_capacity = capacity == 0 ? first_capacity : 2 * capacity;
        std::unique_ptr<char[]> larger(new char[larger_capacity]);
        if (kept > 0)
            std::memcpy(larger.get(), bytes.get(), kept);
        bytes = std::move(larger);
        capacity = larger_capacity;
    }

    static constexpr std::size_t first_capacity = std::size_t{1} << 17;
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    std::size_t kept = 0;
    std::size_t filled = 0;
};

// Reads one recording: the section and row the text has reached, and what
// the reading says.
class hrm_reader {
public:
    hrm_reader(recording& read_into, console& values) : target(read_into), said(values) { }

    // Reads and parses the open file; false when reading failed. Without
    // all_samples, only the first sample is kept.
    bool read_file(input_file& file, bool all_samples = true);
    // text holds size bytes: lines that each end with a line feed, or one
    // line followed by a terminating zero. Each line is ended in place.
    void read_text(char* text, std::size_t size);
    // The text after "Length=" as the file gives it, line end removed.
    const std::string& length_as_read() const { return length_text; }

private:
    void interpret_line(const char* line);

    // One helper per section.
    void parse_params_line(const char* line);
    void parse_summary123_line(const char* line);
    void parse_summary_th_line(const char* line);
    void parse_hrzones_line(const char* line);
    void parse_trip_line(const char* line);
    void parse_hrdata_line(const char* line);
    char* parse_plain_hrdata_rows(char* text, const char* end);
    void parse_note_line(const char* line);
    void parse_inttimes_line(const char* line);
    void parse_intnotes_line(const char* line);
    void close_section();
    void close_section_at_empty_line();
    // Reads the row of a summary section that the reader has reached into
    // values, by the section's layout; the section ends after its last row.
    template <std::size_t row_count>
    void read_summary_row(const char* line, int* values, const row_layout (&rows)[row_count])
    {
        const row_layout& row = rows[parse_row];
        read_values(line, values + row.first, row.count);
        if (++parse_row == static_cast<int>(row_count))
            close_section();
    }

    recording& target;
    console& said;
    section parse_section = in_params;
    int parse_row = 0;
    std::string length_text;
};

// Keeps the first of the samples and lets the others go.
void keep_first_sample(sample_list& samples)
{
    if (samples.size() <= 1)
        return;
    const sample first = *samples.begin();
    sample_list kept;
    kept.append(first.col);
    samples = std::move(kept);
}

// A recording cut short after its [Params] still has the Length of the
// whole; joined, it would stretch the time line by a length without samples.
void warn_if_samples_are_missing(const recording& read, const std::string& length_text, console& said)
{
    if (holds_recording(read) && !read.has_samples() && read.params.length > 0)
        say_length_without_samples(said, read.path, length_text);
}

} // namespace

bool read_hrm_file(const char* path, recording& target, console& said)
{
    target.path = path;
    input_file file;
    std::string why_not;
    if (!file.open_regular(path, why_not)) {
        say_couldnt_open_file(said, target.path, why_not);
        return false;
    }
    say_reading_file(said, target.path);
    // An input that cannot be read is left out whole, so nothing it gave is
    // shown either.
    console values;
    hrm_reader reader(target, values);
    if (!reader.read_file(file)) {
        say_couldnt_read_file(said, target.path);
        return false;
    }
    said.repeat(values);
    warn_if_samples_are_missing(target, reader.length_as_read(), said);
    return true;
}

bool identify_hrm_file(const char* path, recording& target)
{
    target.path = path;
    input_file file;
    std::string why_not;
    console unsaid;
    return file.open_regular(path, why_not) && hrm_reader(target, unsaid).read_file(file, false);
}

void read_hrm_text(std::string text, recording& target, console& said)
{
    hrm_reader(target, said).read_text(text.data(), text.size());
}

bool hrm_reader::read_file(input_file& file, bool all_samples)
{
    // One buffer serves every file that a thread reads, so that a season of
    // small recordings does not allocate and fault in a buffer per file.
    thread_local line_buffer buffer;
    buffer.clear();
    for (;;) {
        const long got = buffer.read_more(file);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        std::size_t size = 0;
        char* lines = buffer.complete_lines(size);
        read_text(lines, size);
        buffer.keep_unfinished(size);
        if (!all_samples)
            keep_first_sample(target.hrdata);
    }
    std::size_t size = 0;
    char* last = buffer.last_line(size);
    read_text(last, size);
    return true;
}

void hrm_reader::read_text(char* text, std::size_t size)
{
    char* const end = text + size;
    while (text < end) {
        if (parse_section == in_hrdata) {
            text = parse_plain_hrdata_rows(text, end);
            if (text == end)
                break;
        }
        // Lines outside [HRData] are short and few: a plain search suits them.
        const char* const line_feed = std::find(text, end, '\n');
        const std::size_t line_length =
            line_feed != end ? static_cast<std::size_t>(line_feed - text) + 1 : static_cast<std::size_t>(end - text);
        strip_line_end(text, line_length);
        interpret_line(text);
        text += line_length;
    }
}

void hrm_reader::interpret_line(const char* line)
{
    if (*line == '\0' && ends_at_empty_line(parse_section)) {
        close_section_at_empty_line();
        return;
    }
    switch (parse_section) {
    case in_summary123:
        parse_summary123_line(line);
        break;
    case in_summary_th:
        parse_summary_th_line(line);
        break;
    case in_hrzones:
        parse_hrzones_line(line);
        break;
    case in_trip:
        parse_trip_line(line);
        break;
    case in_hrdata:
        parse_hrdata_line(line);
        break;
    case in_note:
        parse_note_line(line);
        break;
    case in_inttimes:
        parse_inttimes_line(line);
        break;
    case in_intnotes:
        parse_intnotes_line(line);
        break;
    case in_swaptimes:
        break;
    default:
        parse_params_line(line);
        break;
    }
}

void hrm_reader::close_section()
{
    parse_section = in_params;
}

void hrm_reader::close_section_at_empty_line()
{
    // [Summary-123] written without rows says the recording has none.
    if (parse_section == in_summary123 && parse_row == 0)
        target.has_summary123 = false;
    close_section();
}

void hrm_reader::parse_params_line(const char* line)
{
    if (const param_key* key = first_key_in(line, param_keys, param_key_groups, '=')) {
        // The key is taken to stand at the start of its line, wherever it
        // was found.
        const char* value = line + key->key.size();
        if (key->key == "Length=")
            length_text = value;
        if (key->kind == param_value::integer)
            *key->number(target.params) = read_int(value);
        else if (key->kind == param_value::time)
            *key->number(target.params) = time_str2int(value);
        else
            copy_text(key->text(target.params), short_text_width, value);
        if (key->echo == param_echo::kept_text)
            say_date_read(said, key->text(target.params));
        else if (key->echo == param_echo::line_text)
            say_start_time_read(said, value);
        return;
    }
    if (const section_header* header = first_key_in(line, section_headers, section_header_groups, ']')) {
        parse_section = header->state;
        parse_row = 0;
    }
}

void hrm_reader::parse_summary123_line(const char* line)
{
    read_summary_row(line, target.summary123, summary123_rows);
}

void hrm_reader::parse_summary_th_line(const char* line)
{
    read_summary_row(line, target.summary_th, summary_th_rows);
}

void hrm_reader::parse_hrzones_line(const char* line)
{
    target.hrzones[parse_row] = read_int(line);
    if (parse_row == hrzones_last_row)
        close_section();
    else
        ++parse_row;
}

// [Trip] always takes eight lines: an empty one is the value 0, not the end.
void hrm_reader::parse_trip_line(const char* line)
{
    target.trip[parse_row] = read_int(line);
    if (parse_row == trip_last_row)
        close_section();
    else
        ++parse_row;
}

// The rows of a recording nearly always hold only short unsigned numbers
// separated by tabs. Such rows are read here straight from the text, without
// first finding and cutting off their line ends; the first row that is not
// like that (or the end of the section, or a last line without a line feed)
// is left to interpret_line. The lines up to end each end with a line feed, but
// for a last line that ends with the terminating zero.
char* hrm_reader::parse_plain_hrdata_rows(char* text, const char* end)
{
    int columns[sample_columns];
    while (text < end) {
        const char* position = text;
        int count = 0;
        for (;;) {
            unsigned value = 0;
            position = read_short_digit_run(position, value);
            if (position == nullptr)
                return text;
            columns[count++] = static_cast<int>(value);
            if (*position != '\t')
                break;
            if (count == sample_columns)
                return text;
            ++position;
        }
        if (*position == '\r')
            ++position;
        if (*position != '\n')
            return text;
        std::fill(columns + count, columns + sample_columns, 0);
        target.hrdata.append(columns);
        target.hrd_cols = count;
        text += position + 1 - text;
    }
    return text;
}

void hrm_reader::parse_hrdata_line(const char* line)
{
    // The rows that parse_plain_hrdata_rows leaves come here: signs, white
    // space, long numbers, rows of more values than a sample holds, and a
    // last line without a line feed. Each value is read by the full rules
    // of an integer field.
    int columns[sample_columns];
    int count = 0;
    const char* field = line;
    for (;;) {
        const char* stop = read_int_field(field, columns[count++]);
        if (count == sample_columns || *stop != '\t')
            break;
        field = stop + 1;
    }
    std::fill(columns + count, columns + sample_columns, 0);
    target.hrdata.append(columns);
    target.hrd_cols = count;
}

void hrm_reader::parse_note_line(const char* line)
{
    append_text(target.note, sizeof target.note, line);
}

void hrm_reader::parse_inttimes_line(const char* line)
{
    if (target.lap_count == max_laps)
        return;
    lap& current = target.laps[target.lap_count];
    const row_layout& row = inttimes_rows[parse_row];
    if (parse_row == 0) {
        current.time = time_str2int(line);
        read_values(next_field(line), current.values + row.first, row.count);
    } else {
        read_values(line, current.values + row.first, row.count);
    }
    if (++parse_row == inttimes_row_count) {
        ++target.lap_count;
        parse_row = 0;
    }
}

void hrm_reader::parse_intnotes_line(const char* line)
{
    const int number = read_int(line);
    if (number < 1 || number > max_laps)
        return;
    const char* tab = std::strchr(line, '\t');
    copy_text(target.laps[number - 1].note, lap_note_width, tab != nullptr ? tab + 1 : "");
}
