// The plan read from the arguments: what each option keeps, which error
// comes first, and the format the output's name gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "export_format.h"
#include "run_plan.h"

namespace {

// Wraps each argument in brackets behind a space, so the trace shows empty arguments and argument
// boundaries: {"--sport="} gives " [--sport=]".
std::string joined(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += " [" + argument + "]";
    return text;
}

// Each option is read both as a separate value and after '=', and a repeated option keeps its last
// value: "--interval 0015" then "--interval=3600" leaves 3600.
TEST(run_plan, keeps_the_values_of_the_options_the_last_one_winning)
{
    // Fields left as nullopt expect the option to stay unset; without "-o" the output is
    // "total.hrm" and without "/i" the window is 0.
    struct plan_case {
        std::vector<std::string> arguments;
        std::optional<unit_system> units;
        std::optional<int> interval;
        std::optional<int> utc_offset_minutes;
        std::optional<sport> chosen_sport;
        int smoothing_window;
        std::string output_path;
        std::vector<std::string> patterns;
    };
    // "+01:00" gives 60 minutes and "-05:30" gives -330, so the sign covers the minutes too. The
    // value after "-o" is taken even when it starts with '-', and "/i" followed by another
    // separator reads as a path.
    const plan_case cases[] = {
        {{"a.hrm"}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, "total.hrm", {"a.hrm"}},
        {{"--units", "imperial", "a.hrm", "--units=metric"}, unit_system::metric, std::nullopt, std::nullopt,
            std::nullopt, 0, "total.hrm", {"a.hrm"}},
        {{"--interval", "0015", "--interval=3600", "x"}, std::nullopt, 3600, std::nullopt, std::nullopt, 0, "total.hrm",
            {"x"}},
        {{"--interval", "1"}, std::nullopt, 1, std::nullopt, std::nullopt, 0, "total.hrm", {}},
        {{"--utc-offset", "+01:00"}, std::nullopt, std::nullopt, 60, std::nullopt, 0, "total.hrm", {}},
        {{"--utc-offset=-05:30"}, std::nullopt, std::nullopt, -330, std::nullopt, 0, "total.hrm", {}},
        {{"--utc-offset", "+23:59"}, std::nullopt, std::nullopt, 1439, std::nullopt, 0, "total.hrm", {}},
        {{"--utc-offset", "-00:00"}, std::nullopt, std::nullopt, 0, std::nullopt, 0, "total.hrm", {}},
        {{"--sport", "cycling"}, std::nullopt, std::nullopt, std::nullopt, sport::cycling, 0, "total.hrm", {}},
        {{"--sport=running"}, std::nullopt, std::nullopt, std::nullopt, sport::running, 0, "total.hrm", {}},
        {{"--sport", "cycling", "--sport", "other"}, std::nullopt, std::nullopt, std::nullopt, sport::other, 0,
            "total.hrm", {}},
        {{"/i4", "a.hrm", "/i0010"}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10, "total.hrm",
            {"a.hrm"}},
        // "/i" and a further separator is a path.
        {{"/images/ride.hrm"}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, "total.hrm",
            {"/images/ride.hrm"}},
        {{"-o=week.hrm", "a.hrm", "-o", "-x"}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, "-x",
            {"a.hrm"}},
    };
    for (const plan_case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const run_plan plan = read_arguments(c.arguments);
        // Only an empty argument list asks for help; a list with options but no patterns still
        // asks for a join.
        EXPECT_EQ(plan.request, c.arguments.empty() ? run_request::help : run_request::join);
        EXPECT_EQ(plan.joined.units, c.units);
        EXPECT_EQ(plan.joined.interval, c.interval);
        EXPECT_EQ(plan.utc_offset_minutes, c.utc_offset_minutes);
        EXPECT_EQ(plan.chosen_sport, c.chosen_sport);
        EXPECT_EQ(plan.smoothing_window, c.smoothing_window);
        EXPECT_EQ(plan.output_path, c.output_path);
        EXPECT_EQ(plan.patterns, c.patterns);
    }
}

// Arguments are checked left to right and the first bad one decides: in {"a.hrm", "-x", "-o"} the
// unknown "-x" comes before the missing output name.
TEST(run_plan, reports_the_first_option_error_in_the_order_of_the_arguments)
{
    using kind = option_error::kind;
    struct error_case {
        std::vector<std::string> arguments;
        kind what;
        std::optional<std::string> text;
    };
    // An option whose value is missing has no text, while an empty value after '=' keeps "" as its
    // text. A bad units value outranks the earlier "-h" and "--version".
    const error_case cases[] = {
        {{"-o"}, kind::output_name_missing, std::nullopt},
        {{"a.hrm", "-x", "-o"}, kind::unknown_option, "-x"},
        {{"-o", "x", "--units"}, kind::bad_units, std::nullopt},
        {{"--interval", "-x"}, kind::bad_interval, "-x"},
        {{"/i5x", "-y"}, kind::bad_smoothing, "/i5x"},
        {{"--sport", "cycling", "--utc-offset=+1"}, kind::bad_utc_offset, "+1"},
        {{"--sport="}, kind::bad_sport, ""},
        {{"-h", "--version", "--units", "x"}, kind::bad_units, "x"},
    };
    for (const error_case& c : cases) {
        SCOPED_TRACE(joined(c.arguments));
        const run_plan plan = read_arguments(c.arguments);
        EXPECT_EQ(plan.request, run_request::option_error);
        // ASSERT stops this case before the error is dereferenced.
        ASSERT_TRUE(plan.error.has_value());
        EXPECT_EQ(plan.error->what, c.what);
        EXPECT_EQ(plan.error->text, c.text);
    }
}

// Only the text after the last '.' of the last path part counts, compared in any letter case.
TEST(export_format, follows_the_extension_in_any_letter_case)
{
    struct format_case {
        const char* path;
        std::optional<export_format> format; // none: HRM
    };
    // "ride.csv.hrm" and "ride.csvs" give no format because only an exact final extension matches,
    // and "ride.csv/total" gives none because its last part has no extension.
    const format_case cases[] = {
        {"total.hrm", std::nullopt},
        {"week/ride.Tcx", export_format::tcx},
        {"ride.csv", export_format::csv},
        {"ride.CSV", export_format::csv},
        {"join.sVg", export_format::svg},
        {"ride.fit", export_format::fit},
        {"ride.FIT", export_format::fit},
        {"ride", std::nullopt},
        {"ride.csv.hrm", std::nullopt},
        {"ride.csvs", std::nullopt},
        {"ride.csv/total", std::nullopt}, // the folder's name does not count
        {"ride.txt", std::nullopt},
    };
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(export_format_of(c.path), c.format);
    }
}

} // namespace
