// Where a run's messages go. A console either writes through to a stream
// (the program's standard output) or keeps the text in memory: for an input
// read on another thread, whose lines are shown once it is its turn, and for
// tests and fuzz targets. What is said is each layer's own: the words live
// beside the code that says them.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class console {
public:
    // Keeps what is said in memory.
    console() = default;
    // Writes what is said to stream.
    explicit console(std::FILE* target) : stream(target) { }
    console(const console&) = delete;
    console& operator=(const console&) = delete;

    // Says a piece of a message: text as it is, a number in decimal, or a
    // text between double quotes (a path, say).
    console& say(std::string_view text);
    console& say_int(long long value);
    console& say_quoted(std::string_view text);

    // What a console in memory holds.
    const std::string& text() const { return kept; }
    // Says again what another console kept.
    void repeat(const console& other);
    // Forgets what a console in memory kept; its room stays for what comes.
    void clear();
    // Hands everything on to the stream; false when anything said could not
    // be written. A console in memory is always written.
    bool flush();

private:
    std::FILE* stream = nullptr;
    std::string kept;
};
