// The samples of one recording, held in chunks of rows.
#pragma once

#include <cstddef>
#include <cstdint>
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
//
// Nearly every value a monitor records lies between 0 and 65535, so a chunk
// holds its rows in 16 bits a value, half the memory of a row of ints, until
// a value outside that range comes; then the chunk changes to 32 bits a
// value, for all its rows.
class sample_list {
    using narrow_value = std::uint16_t;
    static constexpr unsigned narrow_limit = 0xFFFF;

    struct chunk {
        std::unique_ptr<narrow_value[]> narrow; // null once the chunk is wide
        std::unique_ptr<int[]> wide;            // null while the chunk is narrow
        std::size_t used = 0;
        std::size_t capacity = 0;

        void get(std::size_t row, int* values) const
        {
            const std::size_t first = row * sample_columns;
            for (int k = 0; k < sample_columns; ++k)
                values[k] = wide ? wide[first + k] : narrow[first + k];
        }
        void put(std::size_t row, const int* values)
        {
            if (!wide && !fit_narrow(values))
                widen();
            const std::size_t first = row * sample_columns;
            for (int k = 0; k < sample_columns; ++k) {
                if (wide)
                    wide[first + k] = values[k];
                else
                    narrow[first + k] = static_cast<narrow_value>(values[k]);
            }
        }
        void set(std::size_t row, int column, int value)
        {
            const std::size_t index = row * sample_columns + static_cast<std::size_t>(column);
            if (!wide && static_cast<unsigned>(value) <= narrow_limit) {
                narrow[index] = static_cast<narrow_value>(value);
                return;
            }
            widen();
            wide[index] = value;
        }
        void widen();

        template <typename visitor>
        void visit(std::size_t first_row, std::size_t end_row, visitor& visit_row) const
        {
            if (wide) {
                for (std::size_t row = first_row; row < end_row; ++row)
                    visit_row(wide.get() + row * sample_columns);
                return;
            }
            for (std::size_t row = first_row; row < end_row; ++row)
                visit_row(narrow.get() + row * sample_columns);
        }
    };

public:
    // Consecutive samples of one chunk, for code that walks many of them.
    class row_range {
    public:
        row_range(const chunk& source, std::size_t first_row, std::size_t row_count)
            : rows(&source), first(first_row), count(row_count)
        {
        }
        std::size_t size() const { return count; }
        // The six values of the sample at index (below size()).
        void get(std::size_t index, int* values) const { rows->get(first + index, values); }
        // Calls visit_row(values) for the samples first_index to end_index
        // (one past the last) in order, values pointing at the sample's
        // sample_columns values as the chunk holds them, 16 or 32 bits wide:
        // one loop for all, without a copy of each row or a test of its
        // width, for code that reads many rows.
        template <typename visitor>
        void visit(std::size_t first_index, std::size_t end_index, visitor&& visit_row) const
        {
            rows->visit(first + first_index, first + end_index, visit_row);
        }
        row_range part(std::size_t first_index, std::size_t part_count) const
        {
            return {*rows, first + first_index, part_count};
        }

    private:
        const chunk* rows;
        std::size_t first;
        std::size_t count;
    };

    // Walks the samples in order; reading gives a sample's values by value.
    // A chunk is never empty, so the position after the last row of a chunk
    // is the first row of the next.
    template <typename chunk_type>
    class walker {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = sample;
        using difference_type = std::ptrdiff_t;
        using pointer = const sample*;
        using reference = sample;

        walker(chunk_type* current_chunk, std::size_t row_index) : current(current_chunk), row(row_index) { }
        sample operator*() const
        {
            sample values;
            current->get(row, values.col);
            return values;
        }
        // Changes one value of the sample here; only on a list that is not
        // const.
        void set(int column, int value) const { current->set(row, column, value); }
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
    using iterator = walker<chunk>;
    using const_iterator = walker<const chunk>;

    // Appends a sample with these six values.
    void append(const int* values)
    {
        if (chunks.empty() || chunks.back().used == chunks.back().capacity)
            add_chunk();
        chunk& last = chunks.back();
        last.put(last.used, values);
        ++last.used;
    }
    // Moves every sample of other behind the samples of this list; other is
    // left empty.
    void splice(sample_list& other);

    bool empty() const { return chunks.empty(); }
    std::size_t size() const;

    iterator begin() { return {chunks.data(), 0}; }
    iterator end() { return {chunks.data() + chunks.size(), 0}; }
    const_iterator begin() const { return {chunks.data(), 0}; }
    const_iterator end() const { return {chunks.data() + chunks.size(), 0}; }

    // Calls rewrite(values) with the six values of every sample, and keeps
    // what it leaves in them.
    template <typename rewriter>
    void rewrite_rows(rewriter rewrite)
    {
        int values[sample_columns];
        for (chunk& c : chunks) {
            for (std::size_t row = 0; row < c.used; ++row) {
                c.get(row, values);
                rewrite(values);
                c.put(row, values);
            }
        }
    }

    // Calls visit(rows) for each range of consecutive samples, in order.
    template <typename visitor>
    void for_each_row_range(visitor visit) const
    {
        for (const chunk& c : chunks)
            visit(row_range(c, 0, c.used));
    }

private:
    static bool fit_narrow(const int* values)
    {
        unsigned all = 0;
        for (int k = 0; k < sample_columns; ++k)
            all |= static_cast<unsigned>(values[k]);
        return all <= narrow_limit;
    }
    void add_chunk();

    std::vector<chunk> chunks;
    std::size_t next_capacity = 0;
};
