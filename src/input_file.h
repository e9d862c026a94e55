// Reading an input file whole, the platform's part of the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The whole file in one buffer, with a terminating zero after its last byte
// so that the last line can be ended in place.
struct file_contents {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;

    void reserve(std::size_t new_capacity);
};

// An input file open for reading, closed when the object ends.
class input_file {
public:
    input_file() = default;
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;
    ~input_file();

    // Opens the file of that name (UTF-8) when it is a regular file, without
    // ever waiting on a FIFO or device. Returns false when it is not opened.
    bool open_regular(const char* path);
    // Reads the open file from its start to its end into contents. Returns
    // false on a read error.
    bool read_whole(file_contents& contents);

private:
    std::intptr_t handle = -1;
};
