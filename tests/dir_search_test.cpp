#include "dir_search.h"
#include "wildcard_match.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <vector>

#include "test_helpers.h"

namespace fs = std::filesystem;

namespace {

TEST(wildcard_match, matches_names_as_a_table)
{
    struct match_case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const match_case cases[] = {
        {"*.hrm", "one.hrm", true},
        {"*.hrm", "two.HRM", true}, // letter case is ignored
        {"*.HRM", "one.hrm", true},
        {"ONE.HRM", "one.hrm", true},
        {"*.hrm", "one.hrm.old", false}, // the whole name must match
        {"*.hrm*", "one.hrm.old", true},
        {"*.hrm", ".hrm", true}, // '*' also stands for nothing
        {"*", "anything at all", true},
        {"*", "", true},
        {"?.hrm", "a.hrm", true},
        {"?.hrm", "ab.hrm", false}, // '?' stands for exactly one
        {"?.hrm", ".hrm", false},
        {"?", "", false},
        {"*?", "", false},
        {"*?", "x", true},
        {"a**b", "ab", true}, // a run of '*' is one '*'
        {"a**", "a", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
        {"*ab", "aab", true}, // the match must back up
        {"*aab", "aaab", true},
        {"a*ab", "aab", true},
        {"*.hrm", "x.hrm.hrm", true},
        {"[ab].hrm", "a.hrm", false}, // '[' stands for itself
        {"[ab].hrm", "[AB].hrm", true},
        {"a.hrm", "a_hrm", false}, // so does '.'
        {"", "", true},
        {"", "a", false},
        {"a", "", false},
        {"\xC3\x89.hrm", "\xC3\xA9.hrm", false}, // only ASCII letters fold
        {"Caf?.hrm", "Caf\xC3\xA9.hrm", true},   // '?' is one letter, in UTF-8 too
        {"?\xC3\xB3"
         "d\xC5\xBA*",
            "\xC5\x81\xC3\xB3"
            "d\xC5\xBA-ride.HRM",
            true},
        {"??.hrm", "\xC3\xA9.hrm", false},
        {"*?.hrm", "\xC3\xA9.hrm", true},
        {"*??.hrm", "\xC3\xA9.hrm", false},
        {"Z*.hrm", "zeta.hrm", true}, // the letters at both ends of the alphabet fold
        {"a*.hrm", "Alpha.hrm", true},
        {"@.hrm", "`.hrm", false}, // neighbours of the letters do not fold
        {"[.hrm", "{.hrm", false},
    };
    for (const match_case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.name);
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.matches);
    }
}

TEST(wildcard_match, many_stars_on_a_long_name_stay_fast)
{
    const std::string many_a(100000, 'a');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(wildcard_match("*a*a*a*a*a*a*a*a*a*a*b", many_a.c_str()));
    EXPECT_TRUE(wildcard_match("*a*a*a*a*a*a*a*a*a*a*", many_a.c_str()));
    EXPECT_FALSE(wildcard_match("*?*?*?*?*?*?*?*?*?*?b", many_a.c_str()));
    // Backtracking over every placement of the stars would not end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// A directory with every kind of entry the search meets.
class find_files_test : public testing::Test {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "needs FIFOs, symbolic links and names differing only in letter case";
#else
        for (const char* name : {"b.hrm", "B.hrm", "a.hrm", "A.hrm", "_x.hrm", ".x.hrm", "notes.txt"})
            write_text_file(name, "[Params]\n");
        fs::create_directory("d.hrm");
        ASSERT_EQ(mkfifo("f.hrm", 0644), 0);
        fs::create_symlink("nowhere.hrm", "dangling.hrm");
        fs::create_symlink("a.hrm", "link.hrm");
        fs::create_directory_symlink("d.hrm", "dirlink.hrm");
        fs::create_directory("sub");
        write_text_file("sub/s.hrm", "[Params]\n");
        write_text_file("sub/t.HRM", "[Params]\n");
#endif
    }

    scoped_temp_dir dir;
};

TEST_F(find_files_test, finds_regular_files_in_byte_order)
{
    struct find_case {
        std::string pattern;
        std::vector<std::string> found;
    };
    const find_case cases[] = {
        // Byte order; a link to a file counts as the file; directories,
        // the FIFO and the dangling link are left out.
        {"*.hrm", {".x.hrm", "A.hrm", "B.hrm", "_x.hrm", "a.hrm", "b.hrm", "link.hrm"}},
        {"*", {".x.hrm", "A.hrm", "B.hrm", "_x.hrm", "a.hrm", "b.hrm", "link.hrm", "notes.txt"}},
        {"?.HRM", {"A.hrm", "B.hrm", "a.hrm", "b.hrm"}},
        // Without a wildcard only the entry of exactly that name is found,
        // once, when it is no folder: a FIFO named so is found, and reading
        // it says what it is.
        {"a.hrm", {"a.hrm"}},
        {"A.hrm", {"A.hrm"}},
        {"b.HRM", {}},
        {"link.hrm", {"link.hrm"}},
        {"d.hrm", {}},
        {"f.hrm", {"f.hrm"}},
        {"dangling.hrm", {}},
        {"dirlink.hrm", {}},
        {"missing.hrm", {}},
        {"", {}},
        // A directory part names the directory to search; the names come
        // back bare.
        {"sub/*", {"s.hrm", "t.HRM"}},
        {"sub/s.hrm", {"s.hrm"}},
        {"./a.hrm", {"a.hrm"}},
        {"sub/../B.hrm", {"B.hrm"}},
        {"sub/", {}},
        {"sub", {}},
        // Wildcards in the directory part are not expanded.
        {"s?b/*", {}},
        // A directory that cannot be listed matches nothing.
        {"nowhere/*", {}},
        {"nowhere/a.hrm", {}},
        {"a.hrm/*", {}},
        {"f.hrm/*", {}},
    };
    for (const find_case& c : cases) {
        SCOPED_TRACE("pattern \"" + c.pattern + "\"");
        EXPECT_EQ(find_files(c.pattern), c.found);
    }
}

TEST_F(find_files_test, an_absolute_directory_part_gives_bare_names)
{
    EXPECT_EQ(find_files((dir.path() / "sub" / "?.hrm").string()), (std::vector<std::string>{"s.hrm", "t.HRM"}));
    EXPECT_EQ(find_files((dir.path() / "sub" / "s.hrm").string()), std::vector<std::string>{"s.hrm"});
}

TEST_F(find_files_test, tells_what_stands_at_a_path)
{
    struct entry_case {
        const char* path;
        entry_kind kind; // the entry itself, a link not followed
        bool folder;     // after links
    };
    const entry_case cases[] = {
        {"a.hrm", entry_kind::file, false},
        {"d.hrm", entry_kind::folder, true},
        {"d.hrm/", entry_kind::folder, true},
        {"f.hrm", entry_kind::other, false},
        {"link.hrm", entry_kind::link, false},
        {"dirlink.hrm", entry_kind::link, true},
        {"dangling.hrm", entry_kind::link, false},
        {"missing.hrm", entry_kind::none, false},
        {"/dev/null", entry_kind::other, false},
    };
    for (const entry_case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(kind_of_entry(c.path), c.kind);
        EXPECT_EQ(is_folder(c.path), c.folder);
    }
}

TEST(folder_pattern, adds_a_separator_only_where_the_folder_lacks_one)
{
    const std::pair<std::string, std::string> cases[] = {
#ifdef _WIN32
        {"rides", "rides\\*"},
        {"rides\\", "rides\\*"},
        {"rides/", "rides/*"},
        {"C:", "C:*"},
        {"C:\\", "C:\\*"},
#else
        {"rides", "rides/*"},
        {"rides/", "rides/*"},
        {"/", "/*"},
        {"a/b", "a/b/*"},
#endif
    };
    for (const auto& [folder, pattern] : cases) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(folder_pattern(folder), pattern);
    }
}

} // namespace
