// Reading an input file, the platform's part of the reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// An input file open for reading, closed when the object ends.
class input_file {
public:
    input_file() = default;
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;
    ~input_file();

    // Opens the file of that name (UTF-8) when it is a regular file, without
    // ever waiting on a FIFO or device. Returns false when it is not opened,
    // with the reason in why_not (file_error.h).
    bool open_regular(const char* path, std::string& why_not);
    // Reads the next bytes of the open file, at most size of them, into
    // buffer. Returns how many it read, 0 at the end of the file, or -1 on a
    // read error.
    long read_some(char* buffer, std::size_t size);

private:
    std::intptr_t handle = -1;
};
