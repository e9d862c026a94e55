// An output file that is written in full or not at all.
#pragma once

#include <cstddef>
#include <string>

#include "output_buffer.h"
#include "output_file.h"

// The data goes to a new hidden file beside the target; only commit() puts it
// in the target's place, after everything was written and closed. Until then
// an existing target stays exactly as it was, and a file that is never
// committed is removed again.
class replacing_file final : public output_sink {
public:
    // Large pieces keep the number of system calls small.
    static constexpr std::size_t buffer_size = 1 << 20;

    replacing_file(const char* target_path, file_content content);
    replacing_file(const replacing_file&) = delete;
    replacing_file& operator=(const replacing_file&) = delete;

    bool take(const char* data, std::size_t size) override;

    // Closes and moves the new file over the target. Returns false when any
    // step since the construction failed.
    bool commit();
    // Why the first step that failed did.
    const std::string& failure_reason() const { return file.failure_reason(); }

private:
    output_file file;
    bool failed = false;
};
