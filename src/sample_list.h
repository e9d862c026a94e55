// The samples of one recording, held in chunks of rows.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

constexpr int sample_columns = 6;
constexpr int power_column = 4;

struct sample {
    int col[sample_columns]; // one [HRData] row; col[power_column] is power
};

// The samples in the order they were added, in chunks of rows that the list
// owns. Appending fills the last chunk and costs no heap allocation per
// sample; splicing moves another list's chunks behind this one's, so that
// joining recordings copies no sample.
class sample_list {
    struct chunk {
        std::unique_ptr<sample[]> rows;
        std::size_t used;
        std::size_t capacity;
    };

public:
    // Walks the samples in order. A chunk is never empty, so the position
    // after the last row of a chunk is the first row of the next.
    template <typename value_type, typename chunk_type>
    class walker {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using pointer = value_type*;
        using reference = value_type&;

        walker(chunk_type* current_chunk, std::size_t row_index) : current(current_chunk), row(row_index) { }
        reference operator*() const { return current->rows[row]; }
        pointer operator->() const { return &current->rows[row]; }
        walker& operator++()
        {
            if (++row == current->used) {
                ++current;
                row = 0;
            }
            return *this;
        }
        bool operator==(const walker& other) const { return current == other.current && row == other.row; }
        bool operator!=(const walker& other) const { return !(*this == other); }

    private:
        chunk_type* current;
        std::size_t row;
    };
    using iterator = walker<sample, chunk>;
    using const_iterator = walker<const sample, const chunk>;

    // A new sample at the end, whose values the caller sets.
    sample& append()
    {
        if (chunks.empty() || chunks.back().used == chunks.back().capacity)
            add_chunk();
        chunk& last = chunks.back();
        return last.rows[last.used++];
    }
    // Moves every sample of other behind the samples of this list; other is
    // left empty.
    void splice(sample_list& other);

    bool empty() const { return chunks.empty(); }
    std::size_t size() const;
    sample& back() { return chunks.back().rows[chunks.back().used - 1]; }

    iterator begin() { return {chunks.data(), 0}; }
    iterator end() { return {chunks.data() + chunks.size(), 0}; }
    const_iterator begin() const { return {chunks.data(), 0}; }
    const_iterator end() const { return {chunks.data() + chunks.size(), 0}; }

    // Calls visit(rows, count) for each run of consecutive samples, in order.
    template <typename visitor>
    void for_each_run(visitor visit) const
    {
        for (const chunk& c : chunks)
            visit(c.rows.get(), c.used);
    }

private:
    void add_chunk();

    std::vector<chunk> chunks;
    std::size_t next_capacity = 0;
};
