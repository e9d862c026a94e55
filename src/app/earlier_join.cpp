/*
 * Decides whether the entry at the output's path may be overwritten by an HRM join. Links and
 * absent entries may be, while folders and other kinds may not. A regular file may be only if it
 * is empty or reads as a recording whose date and start time match one of the joined parts.
 */
#include "earlier_join.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "dir_search.h"
#include "hrm_reader.h"
#include "recording.h"
#include "time_text.h"

namespace {

bool is_empty_file(const std::string& path)
{
    // A size that cannot be read sets failed, so such a file is not taken as empty and falls to
    // the recording check instead.
    std::error_code failed;
    return std::filesystem::file_size(std::filesystem::u8path(path), failed) == 0 && !failed;
}

// A start time is compared as a time, so that 9:00:00.0 is 09:00:00.0.
bool starts_as_a_part(const recording& earlier, const std::vector<joined_part>& parts)
{
    // The start text is turned into tenths before comparing, so differently padded texts for one
    // time match, while the date text must match as it stands.
    const int start = time_str2int(earlier.params.starttime_str);
    for (const joined_part& part : parts) {
        if (part.date == earlier.params.date_str && part.start_tenths == start)
            return true;
    }
    return false;
}

bool holds_recording_of_a_part(const std::string& path, const std::vector<joined_part>& parts)
{
    const auto earlier = std::make_unique<recording>();
    // The file is kept if it cannot be identified, holds no recording, or starts as no part.
    return identify_hrm_file(path.c_str(), *earlier) && holds_recording(*earlier) && starts_as_a_part(*earlier, parts);
}

} // namespace

bool may_replace_output(const std::string& path, const std::vector<joined_part>& parts)
{
    switch (kind_of_entry(path)) {
    case entry_kind::link:
    case entry_kind::none:
        return true;
    case entry_kind::folder:
    case entry_kind::other:
        return false;
    case entry_kind::file:
        break;
    }
    // Only a regular file reaches this line.
    return is_empty_file(path) || holds_recording_of_a_part(path, parts);
}
