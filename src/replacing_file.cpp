/*
 * Gathers output in one heap buffer of buffer_size bytes and passes it to output_file a buffer at
 * a time. A failed write only sets failed: later writes still fill the buffer and are dropped, and
 * commit reports the failure. Integers are formatted straight into the buffer, after a check that
 * the longest possible one fits.
 */
#include "replacing_file.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t longest_int = 11; // "-2147483648"

// The two digits of every number from 0 to 99.
struct digit_pairs {
    char text[200];
    // The empty initializer zero-fills text so the constructor can run at compile time. Number i
    // goes at offsets 2*i and 2*i+1, so 42 becomes "42" at 84 and 85.
    constexpr digit_pairs() : text {}
    {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr digit_pairs pairs;

char* write_pair(char* out, unsigned value)
{
    std::memcpy(out, pairs.text + 2 * value, 2);
    return out + 2;
}

// Sample values are small non-negative numbers nearly always; they are
// written straight from the pair table, anything else by std::to_chars.
char* format_int(char* out, int value)
{
    // Cast to unsigned, a negative value becomes 2^31 or more and misses every short branch below.
    // It reaches std::to_chars, which writes the minus sign.
    const auto small = static_cast<unsigned>(value);
    if (small < 10) {
        *out = static_cast<char>('0' + small);
        return out + 1;
    }
    if (small < 100)
        return write_pair(out, small);
    if (small < 1000) {
        *out = static_cast<char>('0' + small / 100);
        return write_pair(out + 1, small % 100);
    }
    if (small < 10000)
        return write_pair(write_pair(out, small / 100), small % 100);
    return std::to_chars(out, out + longest_int, value).ptr;
}

} // namespace

replacing_file::replacing_file(const char* target_path)
    : file(target_path), failed(!file.is_open()), buffer(new char[buffer_size])
{
}

void replacing_file::write(const char* data, std::size_t size)
{
    while (size > 0) {
        if (used == buffer_size)
            flush();
        const std::size_t part = std::min(size, buffer_size - used);
        std::memcpy(buffer.get() + used, data, part);
        used += part;
        data += part;
        size -= part;
    }
}

void replacing_file::write_text(const char* text)
{
    write(text, std::strlen(text));
}

void replacing_file::write_int(int value)
{
    // format_int does not check for room, so the buffer is flushed while fewer than 11 bytes are
    // free.
    if (buffer_size - used < longest_int)
        flush();
    char* const start = buffer.get() + used;
    used += static_cast<std::size_t>(format_int(start, value) - start);
}

// Rows are the bulk of a recording: one check for room per row, not per value.
void replacing_file::write_row(const int* values, int count)
{
    // Each value takes at most 11 characters plus a tab or newline, so 6 values need at most 72
    // bytes. Values are written unchecked after this single test.
    const std::size_t longest_row = static_cast<std::size_t>(count) * (longest_int + 1);
    if (buffer_size - used < longest_row)
        flush();
    char* position = buffer.get() + used;
    for (int i = 0; i < count; ++i) {
        position = format_int(position, values[i]);
        *position++ = i + 1 < count ? '\t' : '\n';
    }
    used = static_cast<std::size_t>(position - buffer.get());
}

void replacing_file::flush()
{
    // After a failure, each flush still empties the buffer, so writing can go on until commit
    // reports it.
    if (!failed && !file.write(buffer.get(), used))
        failed = true;
    used = 0;
}

bool replacing_file::commit()
{
    // Buffered bytes must reach the file before it replaces the target.
    flush();
    return !failed && file.replace_target();
}
