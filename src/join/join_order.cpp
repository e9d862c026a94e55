/*
 * Puts recordings in join order by sorting on a text key of date and start time, comparing the
 * keys as plain strings.
 */
#include "join_order.h"

#include <algorithm>
#include <utility>

std::string sort_key(const recording& ordered_one)
{
    std::string key = ordered_one.params.date_str;
    // Start times are plain text, so 9:05:12.0 would sort after 10:00:00.0
    // without the padding.
    if (ordered_one.params.starttime_str[1] == ':')
        key += '0';
    key += ordered_one.params.starttime_str;
    return key;
}

recording_list in_join_order(recording_list recordings)
{
    // Each key is built once, not at every comparison, and travels with its recording.
    std::vector<std::pair<std::string, std::unique_ptr<recording>>> keyed;
    keyed.reserve(recordings.size());
    for (auto& one : recordings) {
        std::string key = sort_key(*one);
        keyed.emplace_back(std::move(key), std::move(one));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the recordings leave the pairs; the keys are dropped with keyed.
    recording_list ordered;
    ordered.reserve(keyed.size());
    for (auto& keyed_recording : keyed)
        ordered.push_back(std::move(keyed_recording.second));
    return ordered;
}
