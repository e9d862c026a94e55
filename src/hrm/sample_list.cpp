#include "sample_list.h"

#include <algorithm>
#include <iterator>

namespace {

// Chunks start small, since most recordings of a long season are short, and
// double up to a size where the unused rest of the last chunk stays a small
// share of the samples.
constexpr std::size_t first_chunk_rows = 16;
constexpr std::size_t largest_chunk_rows = 65536;

} // namespace

void sample_list::chunk::widen()
{
    if (wide)
        return;
    wide.reset(new int[capacity * sample_columns]);
    std::copy(narrow.get(), narrow.get() + used * sample_columns, wide.get());
    narrow.reset();
}

void sample_list::add_chunk()
{
    next_capacity = next_capacity == 0 ? first_chunk_rows : std::min(2 * next_capacity, largest_chunk_rows);
    chunk added;
    added.narrow.reset(new narrow_value[next_capacity * sample_columns]);
    added.capacity = next_capacity;
    chunks.push_back(std::move(added));
}

void sample_list::splice(sample_list& other)
{
    chunks.insert(
        chunks.end(), std::make_move_iterator(other.chunks.begin()), std::make_move_iterator(other.chunks.end()));
    next_capacity = std::max(next_capacity, other.next_capacity);
    other.chunks.clear();
}

std::size_t sample_list::size() const
{
    std::size_t count = 0;
    for (const chunk& c : chunks)
        count += c.used;
    return count;
}
