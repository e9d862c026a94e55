// Buffered writing of text and integers, handed on in large pieces to a sink:
// a file being written, or a text in memory.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

// Where the bytes of an output_buffer go.
class output_sink {
public:
    // Takes size bytes, in order after those before. Returns false when they
    // could not be written.
    virtual bool take(const char* data, std::size_t size) = 0;

protected:
    ~output_sink() = default;
};

// Appends everything to a text in memory; it never fails.
class text_sink final : public output_sink {
public:
    explicit text_sink(std::string& target_text) : target(target_text) { }
    bool take(const char* data, std::size_t size) override
    {
        target.append(data, size);
        return true;
    }

private:
    std::string& target;
};

// The most values a row written by write_row holds.
constexpr int most_row_values = 6;

class output_buffer {
public:
    // A buffer of capacity bytes (raised to the longest row if smaller) in
    // front of sink.
    output_buffer(output_sink& sink, std::size_t capacity);
    // A buffer in storage of capacity bytes, at least the longest row, that
    // the caller keeps while the buffer is in use: a small buffer on the
    // stack spares an allocation.
    output_buffer(output_sink& sink, char* storage, std::size_t capacity);
    output_buffer(const output_buffer&) = delete;
    output_buffer& operator=(const output_buffer&) = delete;

    // Pieces of a quarter of the capacity or more are handed to the sink
    // at once, after what is buffered.
    void write(const char* data, std::size_t size);
    void write_text(const char* text);
    void write_int(int value);
    // Writes the values (at most most_row_values) on one line, separated by
    // tabs.
    void write_row(const int* values, int count);
    void write_char(char c)
    {
        if (used == capacity)
            flush();
        buffer[used++] = c;
    }

    // Hands what is buffered to the sink. Returns false when this or any
    // earlier hand-off failed; after a failure nothing more is handed on.
    bool flush();

private:
    output_sink& sink;
    std::size_t capacity;
    std::unique_ptr<char[]> owned_storage; // null when the caller gave it
    char* buffer;
    std::size_t used = 0;
    bool failed = false;
};
