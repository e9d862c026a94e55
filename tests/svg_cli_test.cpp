// End-to-end runs that draw the join: the built pulsemeld writes -o NAME.svg
// in a fresh directory, from small recordings written by the test and from
// the real recordings where ../shared/recordings is there. The console, the
// exit status and the picture's structure are checked, and xmllint reads
// every picture where it is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console_messages.h"
#include "svg_inspection.h"
#include "test_helpers.h"

namespace fs = std::filesystem;

namespace {

// The real recordings are looked for beside the source folder, in ../shared/recordings;
// real_pictures_test skips each of its tests when that folder is absent.
const fs::path recordings_dir = fs::path(PULSEMELD_SOURCE_DIR) / ".." / "shared" / "recordings";

// A recording with these rows, heart rate first.
std::string hrm_file(const std::string& date, const std::string& start, const std::string& smode, int interval,
    const std::vector<std::vector<int>>& rows)
{
    // Length is always 0:10:00.0, whatever the rows hold, so a recording built with no rows draws
    // the warning that it has a Length but no samples.
    std::string text = "[Params]\nVersion=106\nMonitor=12\nSMode=" + smode + "\nDate=" + date + "\nStartTime=" + start
        + "\nLength=0:10:00.0\nInterval=" + std::to_string(interval) + "\n\n[HRData]\n";
    // Each row's values are joined by tabs and the row ends with a newline; an empty rows vector
    // leaves [HRData] with nothing under it.
    for (const std::vector<int>& values : rows) {
        for (std::size_t i = 0; i < values.size(); ++i)
            text += (i == 0 ? "" : "\t") + std::to_string(values[i]);
        text += "\n";
    }
    return text;
}

// One heart rate a row, cycling through 30 values: for first 120, the rows read 120 to 149 and
// then start again at 120.
std::vector<std::vector<int>> heart_rates(int count, int first)
{
    std::vector<std::vector<int>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({first + i % 30});
    return rows;
}

// The picture a run wrote, checked by xmllint.
std::string written_picture(const fs::path& path)
{
    expect_well_formed_xml(path);
    const std::string svg = read_text_file(path);
    // rfind with a start position of 0 can only match at the very start, so this checks that the
    // document begins with the XML declaration followed by the svg element.
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
    // Checks that the last "</svg>\n" ends the text exactly; when it is missing, npos makes the
    // difference wrap to a huge value and the check fails.
    EXPECT_EQ(svg.size() - svg.rfind("</svg>\n"), 7u);
    return svg;
}

std::vector<std::string> panel_ids(const std::string& svg)
{
    std::vector<std::string> ids;
    // The id of each panel element, in the order the picture draws them.
    for (const std::string& panel : elements_of_class(svg, "panel"))
        ids.push_back(attribute_of(panel, "id"));
    return ids;
}

TEST(picture_run, any_letter_case_of_svg_draws_a_join_that_a_workout_format_refuses)
{
    scoped_temp_dir folder;
    write_text_file("a.hrm", hrm_file("20240316", "10:00:00.0", "00000000", 5, heart_rates(40, 120)));
    write_text_file("b.hrm", hrm_file("20240320", "9:00:00.0", "00000000", 5, heart_rates(40, 130)));
    // The console text both runs share: one reading line per file, a blank line, then one adding
    // line per file.
    const std::string joined = reading("a.hrm", "20240316", "10:00:00.0") + reading("b.hrm", "20240320", "9:00:00.0")
        + "\n" + adding("a.hrm") + adding("b.hrm");

    // The upper-case extension still picks the picture, so the join is drawn even though the pause
    // is days long.
    const run_result drawn = run_pulsemeld({"*.hrm", "-o", "week.SVG"});
    EXPECT_EQ(drawn.output, joined + writing_to("week.SVG") + "\n");
    EXPECT_EQ(drawn.exit_status, 0);
    const std::string svg = written_picture("week.SVG");
    EXPECT_EQ(elements_of_class(svg, "pause").size(), 1u);
    // The last of a's 40 samples at 5 s is 195 s after 10:00, so the pause runs from 03-16
    // 10:03:15 to 03-20 09:00:00, which is 3 days 22:56:45.
    EXPECT_EQ(contents_of_class(svg, "pause-length"), std::vector<std::string>{"pause 3 days 22:56:45"});

    // The same join written as CSV is refused, because a CSV holds one workout and b starts more
    // than a day after a.
    const run_result refused = run_pulsemeld({"*.hrm", "-o", "week.csv"});
    EXPECT_EQ(refused.output,
        joined
            + "\n\n! ERROR: \"b.hrm\" starts more than 24 hours after the part before it, \"week.csv\" holds one "
              "workout and is not written\n");
    EXPECT_EQ(refused.exit_status, 1);
    // The refused run must not leave even an empty file behind.
    EXPECT_FALSE(fs::exists("week.csv"));
}

TEST(picture_run, beat_to_beat_data_is_drawn_on_the_sample_index)
{
    scoped_temp_dir folder;
    // 300 samples with this Interval carry no times, so the title counts samples instead of giving
    // a clock span.
    write_text_file("beats.hrm", hrm_file("20240316", "10:00:00.0", "00000000", 238, heart_rates(300, 700)));
    const run_result run = run_pulsemeld({"beats.hrm", "-o", "beats.svg"});
    EXPECT_EQ(run.output,
        reading("beats.hrm", "20240316", "10:00:00.0") + "\n" + adding("beats.hrm") + writing_to("beats.svg") + "\n");
    EXPECT_EQ(run.exit_status, 0);
    const std::string svg = written_picture("beats.svg");
    EXPECT_EQ(contents_of_class(svg, "title"),
        std::vector<std::string>{
            "2024-03-16, drawn on the sample index: the samples have no times, 300 samples, 1 part"});
}

TEST(picture_run, a_join_without_samples_is_refused_and_an_old_picture_kept)
{
    scoped_temp_dir folder;
    write_text_file("empty.hrm", hrm_file("20240316", "10:00:00.0", "00000000", 5, {}));
    // A picture from an earlier run must survive a run that refuses to write.
    write_text_file("join.svg", "an old picture");
    const run_result run = run_pulsemeld({"empty.hrm", "-o", "join.svg"});
    EXPECT_EQ(run.output,
        reading("empty.hrm", "20240316", "10:00:00.0")
            + "\n! WARNING: \"empty.hrm\" has a Length of 0:10:00.0 but no samples\n" + adding("empty.hrm")
            + "\n\n! ERROR: the merged data has no samples, \"join.svg\" is not written\n");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(read_text_file("join.svg"), "an old picture");
}

// The README shows this picture; a change to the drawing asks for it to be
// drawn again.
TEST(picture_run, the_readmes_picture_is_what_the_examples_draw)
{
    scoped_temp_dir folder;
    const fs::path source = PULSEMELD_SOURCE_DIR;
    // The examples are copied into the fresh folder, so the "*.hrm" glob sees only these three.
    for (const char* name : {"coffee-ride.hrm", "hill-climb.hrm", "intervals.hrm"})
        write_text_file(name, read_text_file(source / "examples" / name));
    const run_result run = run_pulsemeld({"*.hrm", "/i4", "-o", "examples.svg"});
    EXPECT_EQ(run.exit_status, 0);
    // The picture must match the drawing the README shows byte for byte; the message gives the
    // command that redraws it.
    EXPECT_EQ(written_picture("examples.svg"), read_text_file(source / "doc" / "joined-examples.svg"))
        << "draw it again: (cd examples && ../build/dev/pulsemeld '*.hrm' /i4 -o ../doc/joined-examples.svg)";
}

#ifndef _WIN32
// The axis shows the monitor's clock as read: the machine's zone changes
// nothing drawn.
TEST(picture_run, the_monitors_clock_whatever_the_machines_zone)
{
    scoped_temp_dir folder;
    write_text_file("a.hrm", hrm_file("20240331", "1:30:00.0", "00000000", 60, heart_rates(60, 120)));
    write_text_file("b.hrm", hrm_file("20240331", "3:00:00.0", "00000000", 60, heart_rates(60, 120)));
    const char* before = std::getenv("TZ");
    // The value is copied, because setenv may overwrite the string that getenv's pointer refers
    // to.
    const std::string zone_before = before ? before : "";
    std::vector<std::string> pictures;
    // The first zone has no daylight saving time; the CET rule moves to summer time on the last
    // Sunday of March, which is this date, inside the recorded night.
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        setenv("TZ", zone, 1);
        // The zone string is streamed with the failure, so a failing run shows which zone it ran
        // in.
        EXPECT_EQ(run_pulsemeld({"*.hrm", "-o", "night.svg"}).exit_status, 0) << zone;
        pictures.push_back(written_picture("night.svg"));
    }
    // Restores TZ as it was, or removes it if it was unset, so later tests run in the machine's
    // own zone.
    if (before)
        setenv("TZ", zone_before.c_str(), 1);
    else
        unsetenv("TZ");
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_EQ(pictures[2], pictures[0]);
    // b's last sample is 59 min after 3:00, at 3:59:00; the elapsed time adds one interval, so
    // 1:30:00 to 3:59:00 plus 60 s gives 2:30:00.
    EXPECT_EQ(contents_of_class(pictures[0], "title"),
        std::vector<std::string>{"2024-03-31, 01:30:00 to 03:59:00, 2:30:00 elapsed, 2 parts"});
    // a ends at 2:29:00 and b starts at 3:00:00, a pause of 31 minutes.
    EXPECT_EQ(contents_of_class(pictures[0], "pause-length"), std::vector<std::string>{"pause 0:31:00"});
}
#endif

class real_pictures_test : public testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body, so draw never runs without the recordings.
        if (!fs::is_directory(recordings_dir))
            GTEST_SKIP() << "no real recordings at " << recordings_dir;
    }

    // Joins the named recordings, or all of them, into a picture and returns
    // it.
    static std::string draw(const std::vector<std::string>& names, const std::string& output)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(recordings_dir)) {
            const std::string name = entry.path().filename().string();
            // An empty list copies every file in the folder; otherwise only the named recordings
            // are copied into the temp folder.
            if (names.empty() || std::find(names.begin(), names.end(), name) != names.end())
                write_text_file(name, read_text_file(entry.path()));
        }
        const run_result run = run_pulsemeld({"*.hrm", "-o", output});
        EXPECT_EQ(run.exit_status, 0);
        // The console must end with the line that names the picture, followed by exactly one more
        // character, the newline.
        EXPECT_EQ(run.output.size() - run.output.rfind(writing_to(output)), writing_to(output).size() + 1);
        return written_picture(output);
    }

    scoped_temp_dir folder;
};

TEST_F(real_pictures_test, the_pair_of_a_ride_with_its_pause_and_unit_change)
{
    // a has 205 samples at 15 s, so its last one is at 13:10:42 plus 51:00, 14:01:42; b starts at
    // 14:07:44, which gives the 6:02 pause.
    const std::string svg = draw({"ride-20021120-a.hrm", "ride-20021120-b.hrm"}, "ride.svg");
    EXPECT_EQ(contents_of_class(svg, "title"),
        std::vector<std::string>{"2002-11-20, 13:10:42 to 15:20:59, 2:10:32 elapsed, 2 parts, 32.1 mi"});
    EXPECT_EQ(panel_ids(svg), (std::vector<std::string>{"heart-rate", "speed", "altitude"}));
    EXPECT_EQ(contents_of_class(svg, "caption"),
        (std::vector<std::string>{"Heart rate (bpm)", "Speed (mph)", "Altitude (ft)"}));
    EXPECT_EQ(contents_of_class(svg, "pause-length"), std::vector<std::string>{"pause 0:06:02"});
    EXPECT_EQ(contents_of_class(svg, "join-label"), std::vector<std::string>{"ride-20021120-b.hrm 14:07:44.0"});
    EXPECT_EQ(contents_of_class(svg, "part"),
        (std::vector<std::string>{"1. ride-20021120-a.hrm: 2002-11-20 13:10:42.0, 205 samples \u00d7 15 s = 0:51:15",
            "2. ride-20021120-b.hrm: 2002-11-20 14:07:44.0, 294 samples \u00d7 15 s = 1:13:30, converted to mph and "
            "ft"}));
}

TEST_F(real_pictures_test, three_runs_resampled_to_15_s_with_months_between_them)
{
    const std::string svg = draw({"run-20021225.hrm", "run-20030413.hrm", "run-20040426.hrm"}, "runs.svg");
    EXPECT_EQ(panel_ids(svg), (std::vector<std::string>{"heart-rate", "altitude"}));
    const std::vector<std::string> bands = elements_of_class(svg, "pause");
    // Both pauses last months, so each is squeezed to the same fixed 40 px that the time-axis
    // tests expect for long pauses.
    ASSERT_EQ(bands.size(), 2u);
    for (const std::string& band : bands)
        EXPECT_EQ(attribute_of(band, "width"), "40");
    EXPECT_EQ(contents_of_class(svg, "part"),
        (std::vector<std::string>{"1. run-20021225.hrm: 2002-12-25 10:21:04.0, 170 samples \u00d7 15 s = 0:42:30",
            "2. run-20030413.hrm: 2003-04-13 9:16:56.0, 395 samples \u00d7 15 s = 1:38:45, resampled from "
            "Interval=5, no altitude data (reads 0)",
            "3. run-20040426.hrm: 2004-04-26 11:09:37.0, 220 samples \u00d7 15 s = 0:55:00, resampled from "
            "Interval=30, no altitude data (reads 0)"}));
    // Heart rate reads 0 for a while in the last run: its line has a gap
    // there, besides those at the pauses.
    const std::string panel = svg.substr(svg.find("id=\"heart-rate\""));
    // The two pauses split the heart-rate line into three pieces; any piece beyond those comes
    // from zero readings inside a run.
    EXPECT_GT(points_of(attribute_of(elements_of_class(panel, "trace").at(0), "d")).pieces, 3);
}

TEST_F(real_pictures_test, all_nine_recordings_with_pauses_of_months)
{
    const std::string svg = draw({}, "season.svg");
    // Even the whole season of recordings must keep the picture under 500 kB.
    EXPECT_LT(svg.size(), 500u * 1000);
    EXPECT_EQ(panel_ids(svg), (std::vector<std::string>{"heart-rate", "speed", "cadence", "altitude"}));
    // Each of the nine recordings after the first begins after a pause, so there are eight bands
    // and eight join lines.
    EXPECT_EQ(elements_of_class(svg, "pause").size(), 8u);
    EXPECT_EQ(elements_of_class(svg, "join").size(), 8u);
    EXPECT_EQ(elements_of_class(svg, "part").size(), 9u);
}

} // namespace
