// What differs on Windows, run end to end under the built pulsemeld.exe:
// device names, backslash and drive patterns, names in any letters, the
// same file under several names, a read-only "total.hrm", and CR LF line
// ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

#include "console_messages.h"
#include "test_helpers.h"

namespace fs = std::filesystem;

namespace {

std::string recording_text(const std::string& date, const std::string& start)
{
    return "[Params]\nDate=" + date + "\nStartTime=" + start + "\n\n[HRData]\n120\t250\n121\t251\n\n";
}

// Every entry of the working directory, hidden ones included, sorted.
std::vector<std::string> entry_names()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

run_result run_guarded(const std::vector<std::string>& arguments)
{
    run_options options;
    options.timeout_seconds = 60;
    return run_pulsemeld(arguments, options);
}

TEST(windows, device_names_are_refused_at_once)
{
    scoped_temp_dir dir;
    const run_result result = run_guarded({"con.hrm", "nul.hrm", "COM1.hrm", "aux.HRM", "*"});
    EXPECT_FALSE(result.timed_out);
    const std::string device = "it is not a regular file";
    EXPECT_EQ(result.output,
        cannot_open("con.hrm", device) + cannot_open("nul.hrm", device) + cannot_open("COM1.hrm", device)
            + cannot_open("aux.HRM", device) + no_match("*") + "\n" + not_every_input("total.hrm") + "\n");
    EXPECT_EQ(result.exit_status, 1);
}

TEST(windows, backslash_and_drive_patterns_open_and_name_the_files_where_they_are_found)
{
    scoped_temp_dir dir;
    fs::create_directory("sub");
    write_text_file("a.hrm", recording_text("20030301", "8:00:00.0"));
    write_text_file("sub/a.hrm", recording_text("20020202", "7:00:00.0"));
    write_text_file("sub/b.hrm", recording_text("20020203", "7:00:00.0"));
    const std::string drive = fs::current_path().root_name().u8string();
    const std::string here = fs::current_path().u8string();
    ASSERT_EQ(drive.size(), 2u) << here;

    struct pattern_case {
        std::string pattern;
        std::string folder; // what leads the names found
        bool in_sub;        // finds sub's a.hrm and b.hrm, else the a.hrm here
    };
    const pattern_case cases[] = {
        {"sub\\*.hrm", "sub\\", true},
        {"sub/*.HRM", "sub/", true},
        {".\\sub\\?.hrm", ".\\sub\\", true},
        {here + "\\sub\\*.hrm", here + "\\sub\\", true},
        {here + "/sub/*.hrm", here + "/sub/", true},
        {"sub\\a.hrm", "sub\\", false},
        // A drive without a folder stands for the drive's current folder.
        {drive + "*.hrm", drive, false},
        {drive + "a.hrm", drive, false},
    };
    for (const pattern_case& c : cases) {
        SCOPED_TRACE(c.pattern);
        const std::string a = c.folder + "a.hrm";
        const std::string b = c.folder + "b.hrm";
        const std::string expected = c.in_sub
            ? reading(a, "20020202", "7:00:00.0") + reading(b, "20020203", "7:00:00.0") + "\n" + adding(a) + adding(b)
            : c.pattern == "sub\\a.hrm" ? reading(a, "20020202", "7:00:00.0") + "\n" + adding(a)
                                        : reading(a, "20030301", "8:00:00.0") + "\n" + adding(a);
        const run_result result = run_guarded({c.pattern});
        EXPECT_EQ(result.output, expected + writing + "\n");
        EXPECT_EQ(result.exit_status, 0);
        // The next join is of other recordings, which would not replace it.
        fs::remove("total.hrm");
    }
}

// Names that differ in letter case, folder or form lead to one file, which
// is read once.
TEST(windows, the_same_file_under_other_names_is_read_once)
{
    scoped_temp_dir dir;
    write_text_file("a.hrm", recording_text("20030301", "8:00:00.0"));
    const std::string here = fs::current_path().u8string();
    const run_result result = run_guarded({"a.hrm", "A.HRM", ".\\a.hrm", here + "\\a.hrm", "*.hrm", "*.HRM"});
    EXPECT_EQ(result.output,
        reading("a.hrm", "20030301", "8:00:00.0") + same_file("A.HRM", "a.hrm") + same_file(".\\a.hrm", "a.hrm")
            + same_file(here + "\\a.hrm", "a.hrm") + same_file("a.hrm", "a.hrm") + same_file("a.hrm", "a.hrm") + "\n"
            + adding("a.hrm") + writing + "\n");
    EXPECT_EQ(result.exit_status, 0);
}

TEST(windows, names_in_any_letters_are_found_opened_sorted_and_printed)
{
    scoped_temp_dir dir;
    const std::string cafe = "Caf\xC3\xA9.hrm";
    const std::string lodz =
        "\xC5\x81\xC3\xB3"
        "d\xC5\xBA-ride.HRM";
    write_text_file(fs::u8path(cafe), recording_text("20240302", "9:00:00.0"));
    write_text_file(fs::u8path(lodz), recording_text("20240301", "9:00:00.0"));
    write_text_file("zebra.hrm", recording_text("20240303", "9:00:00.0"));

    // Found in byte order of their UTF-8 names, joined in order of date.
    const run_result found = run_guarded({"*.hrm", "/i2"});
    EXPECT_EQ(found.output,
        reading(cafe, "20240302", "9:00:00.0") + reading("zebra.hrm", "20240303", "9:00:00.0")
            + reading(lodz, "20240301", "9:00:00.0") + "\n" + adding(lodz) + adding(cafe) + adding("zebra.hrm")
            + writing + "\n");
    EXPECT_EQ(found.exit_status, 0);

    // Named on the command line, and matched by '?' for one letter.
    const run_result named = run_guarded({lodz, "Caf?.HRM"});
    EXPECT_EQ(named.output,
        reading(lodz, "20240301", "9:00:00.0") + reading(cafe, "20240302", "9:00:00.0") + "\n" + adding(lodz)
            + adding(cafe) + writing + "\n");
    const std::string total = read_written_file("total.hrm");
    EXPECT_NE(total.find("Date=20240301\n"), std::string::npos);
    EXPECT_NE(total.find("121\t251\n\n"), std::string::npos);
}

TEST(windows, a_read_only_total_hrm_is_reported_and_kept)
{
    scoped_temp_dir dir;
    write_text_file("a.hrm", recording_text("20030301", "8:00:00.0"));
    // An earlier join of a.hrm, which the run would replace but for its
    // read-only attribute.
    const std::string old_total = "[Params]\r\nDate=20030301\r\nStartTime=8:00:00.0\r\n";
    write_text_file("total.hrm", old_total);
    fs::permissions("total.hrm", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
        fs::perm_options::remove);

    const run_result result = run_guarded({"a.hrm"});
    EXPECT_EQ(result.output,
        reading("a.hrm", "20030301", "8:00:00.0") + "\n" + adding("a.hrm") + writing
            + write_error_of("total.hrm", "it is read-only") + "\n");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(read_text_file("total.hrm"), old_total);
    EXPECT_EQ(entry_names(), (std::vector<std::string>{"a.hrm", "total.hrm"}));
    fs::permissions("total.hrm", fs::perms::owner_write, fs::perm_options::add);
}

TEST(windows, a_folder_argument_names_its_recordings_with_a_backslash)
{
    scoped_temp_dir dir;
    fs::create_directory("rides");
    write_text_file("rides/a.hrm", recording_text("20030301", "8:00:00.0"));
    write_text_file("rides/b.HRM", recording_text("20030302", "8:00:00.0"));
    for (const std::string& argument : {std::string("rides"), std::string("rides\\"), std::string("RIDES")}) {
        SCOPED_TRACE(argument);
        const std::string folder = argument.back() == '\\' ? argument : argument + "\\";
        const run_result result = run_guarded({argument});
        EXPECT_EQ(result.output,
            reading(folder + "a.hrm", "20030301", "8:00:00.0") + reading(folder + "b.HRM", "20030302", "8:00:00.0")
                + "\n" + adding(folder + "a.hrm") + adding(folder + "b.HRM") + writing + "\n");
        EXPECT_EQ(result.exit_status, 0);
    }
}

TEST(windows, a_replaced_output_keeps_its_attributes)
{
    scoped_temp_dir dir;
    write_text_file("a.hrm", recording_text("20030301", "8:00:00.0"));
    write_text_file("total.hrm", "[Params]\r\nDate=20030301\r\nStartTime=8:00:00.0\r\n");
    ASSERT_TRUE(SetFileAttributesW(L"total.hrm", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    const run_result result = run_guarded({"a.hrm"});
    EXPECT_EQ(result.exit_status, 0);
    const DWORD attributes = GetFileAttributesW(L"total.hrm");
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_NE(read_text_file("total.hrm").find("121\t251\r\n"), std::string::npos);
}

// The console and total.hrm end their lines with CR LF and are otherwise
// the same bytes as on POSIX, here those a scenario expects there.
TEST(windows, lines_end_with_crlf_and_the_join_matches_posix)
{
    const fs::path scenario = fs::path(PULSEMELD_SOURCE_DIR) / "tests" / "scenarios" / "04-smoothing-across-the-join";
    scoped_temp_dir dir;
    fs::copy(scenario / "input", dir.path());

    const run_result result = run_guarded({"p2.hrm", "p1.hrm", "/i4"});
    // The new file was hidden until it took the place of total.hrm.
    const DWORD attributes = GetFileAttributesW(L"total.hrm");
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY), 0u);
    EXPECT_EQ(result.raw_output, with_crlf(read_text_file(scenario / "expected-stdout")));
    EXPECT_EQ(read_text_file("total.hrm"), with_crlf(read_text_file(scenario / "expected-total.hrm")));
    EXPECT_EQ(result.exit_status, 0);
}

} // namespace
