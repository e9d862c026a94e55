// The input of the fuzz targets that join recordings: the first line holds
// the smoothing window; the recordings follow, each after a line "---", so
// that the targets share their corpora.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "console.h"
#include "hrm_reader.h"
#include "int_text.h"
#include "join_order.h"
#include "recording.h"

namespace fuzz {

// More parts take the fuzzer's time and show nothing that four do not.
constexpr std::size_t most_parts = 4;

// Reads the parts of input into recordings, the i-th named by the prefix,
// i and ".hrm", and keeps in join order those that hold a recording; window
// gets the smoothing window.
inline recording_list read_parts(const std::string& input, const std::string& prefix, int& window, console& said)
{
    const char part_mark[] = "\n---\n";
    const std::size_t first_line_end = std::min(input.find('\n'), input.size());
    window = read_int(input.substr(0, first_line_end).c_str());
    recording_list parts;
    std::size_t mark = input.find(part_mark, first_line_end);
    while (mark != std::string::npos && parts.size() < most_parts) {
        const std::size_t start = mark + sizeof part_mark - 1;
        const std::size_t next = input.find(part_mark, start);
        auto part = std::make_unique<recording>();
        part->path = prefix + std::to_string(parts.size() + 1) + ".hrm";
        read_hrm_text(
            input.substr(start, next == std::string::npos ? std::string::npos : next - start + 1), *part, said);
        parts.push_back(std::move(part));
        mark = next;
    }
    parts.erase(std::remove_if(parts.begin(), parts.end(), [](const auto& part) { return !holds_recording(*part); }),
        parts.end());
    return in_join_order(std::move(parts));
}

} // namespace fuzz
