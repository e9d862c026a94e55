#include "join_order.h"

#include <algorithm>
#include <utility>

std::string sort_key(const recording& record)
{
    std::string key = record.params.date_str;
    // Start times are plain text, so 9:05:12.0 would sort after 10:00:00.0
    // without the padding.
    if (record.params.starttime_str[1] == ':')
        key += '0';
    key += record.params.starttime_str;
    return key;
}

std::vector<std::unique_ptr<recording>> in_join_order(std::vector<std::unique_ptr<recording>> records)
{
    std::vector<std::pair<std::string, std::unique_ptr<recording>>> keyed;
    keyed.reserve(records.size());
    for (auto& record : records) {
        std::string key = sort_key(*record);
        keyed.emplace_back(std::move(key), std::move(record));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::unique_ptr<recording>> ordered;
    ordered.reserve(keyed.size());
    for (auto& keyed_record : keyed)
        ordered.push_back(std::move(keyed_record.second));
    return ordered;
}
