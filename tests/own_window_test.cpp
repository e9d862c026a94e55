// A run in a console window of its own (a start from Explorer), with the
// wait for Enter stubbed: the run works in the folder of the dropped files
// and says on its last line that it waits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console_messages.h"
#include "own_window.h"
#include "test_helpers.h"

namespace fs = std::filesystem;

namespace {

// Tests run_in_own_window with the wait for Enter replaced by count_wait, so that each test can
// check the run waited exactly once and then ended. Every test resets waits before its run, and
// the expected console text always ends with press_enter after the run's own lines. The joining
// tests also check that total.hrm lands in the folder of the recordings and not in the working
// directory.
int waits = 0;

// Stands in for the wait for Enter; the tests read waits afterwards to see how often the run would
// have waited.
void count_wait()
{
    ++waits;
}

const std::string press_enter = "\nPress Enter to close this window.";

// A minimal recording: a [Params] section with this date and a fixed start time, then two [HRData]
// samples. The tests give each file a different date so that the order of joining shows.
std::string recording_text(const std::string& date)
{
    return "[Params]\nDate=" + date + "\nStartTime=8:00:00.0\n\n[HRData]\n120\t250\n121\t251\n\n";
}

TEST(own_window, dropped_files_are_joined_beside_them_and_the_window_waits)
{
    scoped_temp_dir dir;
    // The relative paths land inside dir, which the checks on dir.path() below rely on.
    fs::create_directory("rides");
    write_text_file("rides/a.hrm", recording_text("20030302"));
    write_text_file("rides/b.hrm", recording_text("20030301"));
    // Whole paths, as a drop hands them over; the run must find the folder "rides" from them
    // alone.
    const std::string a = (dir.path() / "rides" / "a.hrm").u8string();
    const std::string b = (dir.path() / "rides" / "b.hrm").u8string();

    // A shortcut's own "/i30" comes first; it names no folder.
    console said;
    waits = 0;
    const int status = run_in_own_window(read_arguments({"/i30", a, b}), said, count_wait);
    // Files are read in argument order (a, then b) but added in date order: b's 20030301 comes
    // before a's 20030302.
    EXPECT_EQ(said.text(),
        reading(a, "20030302", "8:00:00.0") + reading(b, "20030301", "8:00:00.0") + "\n" + adding(b) + adding(a)
            + writing + "\n" + press_enter);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(fs::exists(dir.path() / "rides" / "total.hrm"));
    EXPECT_FALSE(fs::exists(dir.path() / "total.hrm"));
}

TEST(own_window, a_dropped_folder_is_joined_into_a_file_beside_its_recordings)
{
    scoped_temp_dir dir;
    fs::create_directory("rides");
    write_text_file("rides/a.hrm", recording_text("20030302"));
    write_text_file("rides/b.hrm", recording_text("20030301"));
    const std::string rides = (dir.path() / "rides").u8string();
    const std::string a = (dir.path() / "rides" / "a.hrm").u8string();
    const std::string b = (dir.path() / "rides" / "b.hrm").u8string();

    console said;
    waits = 0;
    // A single folder argument; its recordings are read a, then b, and joined beside them.
    const int status = run_in_own_window(read_arguments({rides}), said, count_wait);
    EXPECT_EQ(said.text(),
        reading(a, "20030302", "8:00:00.0") + reading(b, "20030301", "8:00:00.0") + "\n" + adding(b) + adding(a)
            + writing + "\n" + press_enter);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(fs::exists(dir.path() / "rides" / "total.hrm"));
    EXPECT_FALSE(fs::exists(dir.path() / "total.hrm"));
}

TEST(own_window, a_double_click_shows_the_help_and_waits)
{
    scoped_temp_dir dir;
    console said;
    waits = 0;
    const int status = run_in_own_window(read_arguments({}), said, count_wait);
    // Compares the last press_enter.size() characters, so the help must be followed by nothing but
    // the wait line.
    EXPECT_EQ(said.text().substr(said.text().size() - press_enter.size()), press_enter);
    EXPECT_NE(said.text().find("Usage:"), std::string::npos);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(own_window, a_failed_run_waits_too)
{
    scoped_temp_dir dir;
    console said;
    waits = 0;
    // The pattern matches no file, so nothing is joined; the run still waits once and reports
    // status 1.
    const int status = run_in_own_window(read_arguments({"rides/*.hmr"}), said, count_wait);
    EXPECT_EQ(said.text(), no_match("rides/*.hmr") + "\n" + not_every_input("total.hrm") + "\n" + press_enter);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(waits, 1);
}

} // namespace
