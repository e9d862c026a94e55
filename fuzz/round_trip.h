// Shared by the fuzz targets: a scratch directory, whole-file I/O, and the
// check that what the writer made reads back into a record that is written
// to the very same bytes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>

#include "console.h"
#include "hrm_reader.h"
#include "hrm_writer.h"
#include "recording.h"

namespace fuzz {

// The program run by the end-to-end target prints progress lines to the
// standard output it inherits; at fuzzing speed they would only slow the run
// down.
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

// Whether a text the writer made holds a text that ends in a carriage return
// (from a line that ended in two of them). The reader takes a carriage return
// before the line feed as part of the line end, so such a text comes back
// without it and a second write may rightly differ.
inline bool holds_text_ending_in_carriage_return(const std::string& written)
{
    return written.find("\r\n") != std::string::npos;
}

// Writes into written the text that a fresh record, read from text, is
// written as. written keeps its storage from call to call, so that a target
// that reuses it allocates nothing for it once it has grown.
inline void rewrite(std::string text, std::string& written)
{
    // One console serves every input, so that its text allocates nothing
    // once it has grown.
    static console said;
    said.clear();
    recording record;
    read_hrm_text(std::move(text), record, said);
    written.clear();
    write_hrm_text(record, written, said);
}

inline std::string rewritten(std::string text)
{
    std::string written;
    rewrite(std::move(text), written);
    return written;
}

// The text with every carriage return that stands right before a line feed
// left out, as if rounds of reading and writing had taken them all.
inline std::string without_carriage_returns_before_line_feeds(const std::string& text)
{
    std::string kept;
    kept.reserve(text.size());
    std::size_t line_start = 0;
    for (std::size_t line_feed = text.find('\n'); line_feed != std::string::npos;
         line_feed = text.find('\n', line_start)) {
        std::size_t line_end = line_feed;
        while (line_end > line_start && text[line_end - 1] == '\r')
            --line_end;
        kept.append(text, line_start, line_end - line_start).push_back('\n');
        line_start = line_feed + 1;
    }
    return kept.append(text, line_start, std::string::npos);
}

// The writer's output is a fixed point of reading and writing: the text
// written, read back and written again, gives the same bytes. Only a text
// that ends in a carriage return may lose it, one a round, until none is
// left; the check goes straight there, so that a long run of them costs a
// round, not one a carriage return.
inline void check_fixed_point(const std::string& written)
{
    static std::string again; // keeps its storage from input to input
    rewrite(written, again);
    if (again == written)
        return;
    if (!holds_text_ending_in_carriage_return(written))
        fail("a written record, read back and written again, gives other bytes");
    check_fixed_point(rewritten(without_carriage_returns_before_line_feeds(written)));
}

} // namespace fuzz
