// An output file that is written in full or not at all.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "output_file.h"

// The data goes, through one large buffer, to a new hidden file beside the
// target; only commit() puts it in the target's place, after everything was
// written and closed. Until then an existing target stays exactly as it was,
// and a file that is never committed is removed again.
class replacing_file {
public:
    explicit replacing_file(const char* target_path);
    replacing_file(const replacing_file&) = delete;
    replacing_file& operator=(const replacing_file&) = delete;

    void write(const char* data, std::size_t size);
    void write_text(const char* text);
    void write_int(int value);
    // Writes the values (a handful) on one line, separated by tabs.
    void write_row(const int* values, int count);
    void write_char(char c)
    {
        if (used == buffer_size)
            flush();
        buffer[used++] = c;
    }

    // Writes what is buffered, closes and renames over the target. Returns
    // false when any step since the construction failed.
    bool commit();

private:
    void flush();

    output_file file;
    bool failed = false;
    static constexpr std::size_t buffer_size = 1 << 20;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
};
