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

void sample_list::add_chunk()
{
    next_capacity = next_capacity == 0 ? first_chunk_rows : std::min(2 * next_capacity, largest_chunk_rows);
    chunks.push_back(chunk{std::unique_ptr<sample[]>(new sample[next_capacity]), 0, next_capacity});
}

void sample_list::splice(sample_list& other)
{
    chunks.insert(chunks.end(), std::make_move_iterator(other.chunks.begin()),
                  std::make_move_iterator(other.chunks.end()));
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
