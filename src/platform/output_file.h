// The platform's part of replacing a file: a new file beside the target that
// either takes the target's place whole or is removed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a file holds: text, whose line feeds become the platform's line end,
// or bytes written as they are.
enum class file_content { text, bytes };

class output_file {
public:
    // Creates a new, empty file beside target_path (UTF-8), whose name
    // begins with "." so that it is never taken as an input. A target that
    // is read-only for its owner (after links) or a folder is refused
    // before anything is created.
    output_file(const std::string& target_path, file_content content);
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    // Removes the new file unless it has taken the target's place.
    ~output_file();

    // Whether the new file was created.
    bool is_open() const { return handle != -1; }
    // Writes all of data, in a text file each line feed as the platform's
    // line end. Returns false when not all of it could be written.
    bool write(const char* data, std::size_t size);
    // Closes the new file and moves it over the target, which it replaces
    // with the target's permissions. Returns false, with the target as it
    // was and the new file removed, when either step fails.
    bool replace_target();
    // Why the first step that failed did (file_error.h); empty while none
    // has.
    const std::string& failure_reason() const { return failure; }

private:
    void remove();
    void fail(std::string reason);

    std::string target;
    // POSIX writes text and bytes alike.
    [[maybe_unused]] file_content content;
    std::string temporary;
    std::intptr_t handle = -1;
    std::string failure;
};
