// Shared by the fuzz targets: a scratch directory, whole-file I/O, and the
// check that a file the writer made reads back into a record that is written
// to the very same bytes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <unistd.h>

#include "fileinfo.h"

namespace fuzz {

// The reader and the writer print progress lines; at fuzzing speed they would
// only slow the run down.
inline void silence_console()
{
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::abort();
}

// A directory of this process's own below the system's temporary directory,
// removed again when the fuzzer ends normally.
class scratch_directory {
public:
    scratch_directory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pulsemeld-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;
    ~scratch_directory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The fuzzer process's own scratch directory, made on first use.
inline const scratch_directory& scratch()
{
    static const scratch_directory directory;
    return directory;
}

// What a target that works on files does once, before the first input:
// silence the console and make its scratch directory.
inline void prepare_file_target()
{
    silence_console();
    scratch();
}

inline void write_bytes(const std::filesystem::path& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out)
        std::abort();
}

inline std::string read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "\nfuzz check failed: %s\n", what);
    std::abort();
}

// Whether a file the writer made holds a text that ends in a carriage return
// (from a line that ended in two of them). The reader takes a carriage return
// before the line feed as part of the line end, so such a text comes back
// without it and a second write may rightly differ.
inline bool holds_text_ending_in_carriage_return(const std::string& written)
{
    return written.find("\r\n") != std::string::npos;
}

// Reads the file at path into a fresh record and writes that to again_path.
// Returns false when the file could not be read or written.
inline bool read_and_write_again(const std::filesystem::path& path, const std::filesystem::path& again_path)
{
    fileinfo record;
    if (record.read_file(path.c_str()) != 0)
        return false;
    return record.write_file(again_path.c_str()) == 0;
}

// The writer's output is a fixed point of reading and writing: the file at
// written_path, read back and written again, gives the same bytes. Only a
// text that ends in a carriage return may lose it, one per round, until none
// is left; written_path is overwritten then.
inline void check_fixed_point(const std::filesystem::path& written_path, const std::filesystem::path& again_path)
{
    std::string written = read_bytes(written_path);
    for (;;) {
        if (!read_and_write_again(written_path, again_path))
            fail("a written file could not be read back and written again");
        std::string again = read_bytes(again_path);
        if (again == written)
            return;
        if (!holds_text_ending_in_carriage_return(written))
            fail("a written file, read back and written again, gives other bytes");
        std::filesystem::rename(again_path, written_path);
        written = std::move(again);
    }
}

} // namespace fuzz
