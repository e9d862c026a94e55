/*
 * Turns the program's arguments into a run_plan in one left-to-right pass. argument_reader sends
 * each argument either to take_value, when it names an option that takes a value, or to
 * take_flag_or_pattern. Small parsers turn value text into optional typed values, and a failed
 * parse is noted as an option error. Only the first error is kept, but reading goes on to the end.
 * read_arguments picks the request only after the whole pass, so an error outranks help, and help
 * outranks the version.
 */
#include "run_plan.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "dir_search.h"
#include "input_rules.h"
#include "int_text.h"

namespace {

bool is_help_flag(const std::string& argument)
{
    return argument == "-h" || argument == "--help" || argument == "/?";
}

// The options that take a value, by the names they are given.
enum class valued_option { output, units, interval, utc_offset, sport };

struct valued_option_name {
    std::string_view name;
    valued_option option;
};

constexpr valued_option_name valued_options[] = {
    {"-o", valued_option::output},
    {"--units", valued_option::units},
    {"--interval", valued_option::interval},
    {"--utc-offset", valued_option::utc_offset},
    {"--sport", valued_option::sport},
};

// The option that takes a value which the argument names, alone or with
// "=" and its value; nullptr when it names none.
const valued_option_name* valued_option_named(std::string_view argument, std::optional<std::string>& value_given)
{
    for (const valued_option_name& option : valued_options) {
        if (argument == option.name)
            return &option;
        // Example: "--interval=5" matches "--interval" because the character right after its ten
        // letters is "=", giving the value "5". "--intervals" and "-ofile" match no name and are
        // later reported as unknown options.
        if (argument.size() > option.name.size() && argument.substr(0, option.name.size()) == option.name
            && argument[option.name.size()] == '=') {
            // Set only in the "=" form, so an exact name leaves value_given empty and read takes
            // the next argument instead. "--units=" gives a present but empty value, which then
            // fails as a bad one.
            value_given = std::string(argument.substr(option.name.size() + 1));
            return &option;
        }
    }
    return nullptr;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool all_digits(std::string_view text)
{
    for (const char c : text) {
        if (!is_digit(c))
            return false;
    }
    return !text.empty();
}

// A run of digits, read up to a value past any interval; leading zeros are
// allowed.
int digits_value(std::string_view digits)
{
    constexpr int past_every_interval = 100000;
    int value = 0;
    for (const char c : digits)
        value = std::min(value * 10 + (c - '0'), past_every_interval);
    return value;
}

// The interval that marks beat-to-beat rows, which are not samples in time.
constexpr int beat_to_beat_interval = 238;

std::optional<int> interval_of(std::string_view text)
{
    if (!all_digits(text))
        return std::nullopt;
    const int seconds = digits_value(text);
    // Checked after reading, so "0238" is refused like "238", and "0" or "4000" fall outside 1 to
    // 3600.
    if (seconds < 1 || seconds > 3600 || seconds == beat_to_beat_interval)
        return std::nullopt;
    return seconds;
}

std::optional<unit_system> units_of(std::string_view text)
{
    if (text == "metric")
        return unit_system::metric;
    if (text == "imperial")
        return unit_system::imperial;
    return std::nullopt;
}

// "+HH:MM" or "-HH:MM", HH from 00 to 23 and MM from 00 to 59, in minutes
// east of UTC.
std::optional<int> utc_offset_of(std::string_view text)
{
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':' || !all_digits(text.substr(1, 2))
        || !all_digits(text.substr(4, 2)))
        return std::nullopt;
    const int hours = digits_value(text.substr(1, 2));
    const int minutes = digits_value(text.substr(4, 2));
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    // The sign covers the whole offset: "-05:30" gives -330 and "+00:45" gives 45, while "+5:30"
    // fails the length check of six.
    return (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

std::optional<sport> sport_named(std::string_view text)
{
    if (text == "cycling")
        return sport::cycling;
    if (text == "running")
        return sport::running;
    if (text == "other")
        return sport::other;
    return std::nullopt;
}

// "/i" and a folder separator after it begin a path, such as
// "/images/ride.hrm", not the smoothing option.
bool is_path_beginning_with_slash_i(const std::string& argument)
{
    return is_smoothing_option(argument.c_str()) && directory_part(argument).size() > 1;
}

// Writes straight into the plan it was given, which must outlive it. help and version stay on the
// reader so that read_arguments can rank them against an error once every argument is read.
class argument_reader {
public:
    explicit argument_reader(run_plan& plan_read) : plan(plan_read) { }

    void read(const std::vector<std::string>& arguments)
    {
        for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
            std::optional<std::string> value;
            if (const valued_option_name* option = valued_option_named(*argument, value)) {
                // An option without "=" takes the next argument whatever it begins with, so "-o
                // --units" names the output "--units". Advancing here keeps that argument from
                // also being read as a pattern. As the last argument, the option is left with no
                // value.
                if (!value && argument + 1 != arguments.end())
                    value = *++argument;
                take_value(option->option, value);
            } else {
                take_flag_or_pattern(*argument);
            }
        }
    }

    bool help = false;
    bool version = false;

private:
    void note_error(option_error::kind what, std::optional<std::string> text)
    {
        // Later errors are dropped, but their arguments are still consumed, so the report names
        // the first bad argument in order.
        if (!plan.error)
            plan.error = option_error{what, std::move(text)};
    }

    // A bad value, or none, is noted against the option.
    template <typename T>
    void set_value(std::optional<T>& target, std::optional<T> read, const std::optional<std::string>& value,
        option_error::kind what)
    {
        // A missing value is noted with no text and a bad one with its text; in either case target
        // keeps any earlier good value.
        if (value && read)
            target = read;
        else
            note_error(what, value);
    }

    void take_value(valued_option option, const std::optional<std::string>& value)
    {
        switch (option) {
        case valued_option::output:
            if (value && !value->empty())
                plan.output_path = *value;
            else
                note_error(option_error::kind::output_name_missing, std::nullopt);
            break;
        case valued_option::units:
            set_value(plan.joined.units, value ? units_of(*value) : std::nullopt, value, option_error::kind::bad_units);
            break;
        case valued_option::interval:
            set_value(plan.joined.interval, value ? interval_of(*value) : std::nullopt, value,
                option_error::kind::bad_interval);
            break;
        case valued_option::utc_offset:
            set_value(plan.utc_offset_minutes, value ? utc_offset_of(*value) : std::nullopt, value,
                option_error::kind::bad_utc_offset);
            break;
        case valued_option::sport:
            take_sport(value);
            break;
        }
    }

    void take_sport(const std::optional<std::string>& value)
    {
        std::optional<sport> chosen;
        set_value(chosen, value ? sport_named(*value) : std::nullopt, value, option_error::kind::bad_sport);
        if (chosen)
            plan.chosen_sport = chosen;
    }

    void take_flag_or_pattern(const std::string& argument)
    {
        // Help spellings, including "/?", are tested before the "-" check. Anything else beginning
        // with "-" is refused before the smoothing test, so no such argument ever becomes a
        // pattern.
        if (is_help_flag(argument))
            help = true;
        else if (argument == "--version")
            version = true;
        else if (!argument.empty() && argument[0] == '-')
            note_error(option_error::kind::unknown_option, argument);
        else if (is_smoothing_option(argument.c_str()) && !is_path_beginning_with_slash_i(argument))
            take_smoothing(argument);
        else
            plan.patterns.push_back(argument);
    }

    // Digits only keep the meaning they always had: large windows saturate.
    void take_smoothing(const std::string& argument)
    {
        // The first two characters are skipped for both the check and read_int, so read_int only
        // ever sees decimal digits. "/i" alone or "/i5x" is a bad smoothing option.
        if (all_digits(std::string_view(argument).substr(2)))
            plan.smoothing_window = read_int(argument.c_str() + 2);
        else
            note_error(option_error::kind::bad_smoothing, argument);
    }

    run_plan& plan;
};

} // namespace

run_plan read_arguments(const std::vector<std::string>& arguments)
{
    run_plan plan;
    argument_reader reader(plan);
    reader.read(arguments);
    if (plan.error)
        plan.request = run_request::option_error;
    else if (arguments.empty() || reader.help)
        plan.request = run_request::help;
    else if (reader.version)
        plan.request = run_request::version;
    // Otherwise the request stays join, even with no patterns: ["-o", "x.hrm"] asks to join
    // nothing.
    return plan;
}
