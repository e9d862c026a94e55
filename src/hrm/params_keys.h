// The keys of the [Params] section and the fields they fill, listed once for
// the reader and the writer.
#pragma once

#include <string_view>

#include "recording.h"

// How a key's value is held: an integer, a text of short_text_width
// characters, or a time in tenths.
enum class param_value { integer, text, time };

// What reading a key says on the console: nothing, the text as it is kept,
// or the value as it stands in the line.
enum class param_echo { none, kept_text, line_text };

struct param_key {
    std::string_view key; // with its '='
    param_value kind;
    int* (*number)(params&); // the field of an integer or a time
    char* (*text)(params&);  // the field of a text
    param_echo echo;
};

// In the order in which the reader tries them: when a line holds several
// keys, the first of this order wins.
inline constexpr param_key param_keys[] = {
    {"Version=", param_value::integer, [](params& p) { return &p.version_no; }, nullptr, param_echo::none},
    {"Monitor=", param_value::integer, [](params& p) { return &p.monitor; }, nullptr, param_echo::none},
    {"SMode=", param_value::text, nullptr, [](params& p) { return p.smode; }, param_echo::none},
    {"Date=", param_value::text, nullptr, [](params& p) { return p.date_str; }, param_echo::kept_text},
    {"StartTime=", param_value::text, nullptr, [](params& p) { return p.starttime_str; }, param_echo::line_text},
    {"Length=", param_value::time, [](params& p) { return &p.length; }, nullptr, param_echo::none},
    {"Interval=", param_value::integer, [](params& p) { return &p.interval; }, nullptr, param_echo::none},
    {"Upper1=", param_value::integer, [](params& p) { return &p.upper[0]; }, nullptr, param_echo::none},
    {"Lower1=", param_value::integer, [](params& p) { return &p.lower[0]; }, nullptr, param_echo::none},
    {"Timer1=", param_value::text, nullptr, [](params& p) { return p.timer[0]; }, param_echo::none},
    {"Upper2=", param_value::integer, [](params& p) { return &p.upper[1]; }, nullptr, param_echo::none},
    {"Lower2=", param_value::integer, [](params& p) { return &p.lower[1]; }, nullptr, param_echo::none},
    {"Timer2=", param_value::text, nullptr, [](params& p) { return p.timer[1]; }, param_echo::none},
    {"Upper3=", param_value::integer, [](params& p) { return &p.upper[2]; }, nullptr, param_echo::none},
    {"Lower3=", param_value::integer, [](params& p) { return &p.lower[2]; }, nullptr, param_echo::none},
    {"Timer3=", param_value::text, nullptr, [](params& p) { return p.timer[2]; }, param_echo::none},
    {"ActiveLimit=", param_value::integer, [](params& p) { return &p.active_limit; }, nullptr, param_echo::none},
    {"MaxHR=", param_value::integer, [](params& p) { return &p.max_hr; }, nullptr, param_echo::none},
    {"RestHR=", param_value::integer, [](params& p) { return &p.rest_hr; }, nullptr, param_echo::none},
    {"StartDelay=", param_value::integer, [](params& p) { return &p.start_delay; }, nullptr, param_echo::none},
    {"VO2max=", param_value::integer, [](params& p) { return &p.vo2max; }, nullptr, param_echo::none},
    {"Weight=", param_value::integer, [](params& p) { return &p.weight; }, nullptr, param_echo::none},
};

// The order in which a file holds them, as indices into param_keys: the
// three timers follow the three pairs of limits.
inline constexpr int param_file_order[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 9, 12, 15, 16, 17, 18, 19, 20, 21};

static_assert(std::size(param_file_order) == std::size(param_keys), "every key is written once");
