#include "output_buffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "int_text.h"

// A buffer always has room for one row.
constexpr std::size_t longest_row = longest_row_text(most_row_values);

output_buffer::output_buffer(output_sink& target, std::size_t buffer_capacity)
    : sink(target)
    , capacity(std::max(buffer_capacity, longest_row))
    , owned_storage(new char[capacity])
    , buffer(owned_storage.get())
{
}

output_buffer::output_buffer(output_sink& target, char* storage, std::size_t storage_capacity)
    : sink(target), capacity(storage_capacity), buffer(storage)
{
    assert(capacity >= longest_row);
}

// A large piece, a block of rows formatted on another thread say, goes to
// the sink as it is, after what is buffered: copying it through the buffer
// would add a copy of every byte on the thread that writes the file.
void output_buffer::write(const char* data, std::size_t size)
{
    if (size >= capacity / 4 && size > 0) {
        if (flush())
            failed = !sink.take(data, size);
        return;
    }
    while (size > 0) {
        if (used == capacity)
            flush();
        const std::size_t part = std::min(size, capacity - used);
        std::memcpy(buffer + used, data, part);
        used += part;
        data += part;
        size -= part;
    }
}

void output_buffer::write_text(const char* text)
{
    write(text, std::strlen(text));
}

void output_buffer::write_int(int value)
{
    if (capacity - used < longest_int)
        flush();
    char* const start = buffer + used;
    used += static_cast<std::size_t>(format_int(start, value) - start);
}

// Rows are the bulk of a recording: one check for room per row, not per value.
void output_buffer::write_row(const int* values, int count)
{
    if (capacity - used < longest_row_text(count))
        flush();
    char* const start = buffer + used;
    used += static_cast<std::size_t>(format_row(start, values, count) - start);
}

bool output_buffer::flush()
{
    if (!failed && used > 0)
        failed = !sink.take(buffer, used);
    used = 0;
    return !failed;
}
