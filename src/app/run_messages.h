// What a run of the program says of itself: the help text, its version, what
// the arguments find, its outcome, and the layout of its report. A report is
// made of blocks of lines (reading, joining, smoothing, the outcome), each
// line beginning with its own line feed; a blank line stands between two
// blocks, and the report ends with a line feed.
#pragma once

#include <string_view>

#include "console.h"
#include "run_plan.h"

// The help text; version is the program's.
void say_help(console& said, std::string_view version);
// The program's name and version, on a line of its own.
void say_version_line(console& said, std::string_view version);
// The first option error: an unknown option, or an option without a good
// value.
void say_option_error(console& said, const option_error& error);

// Finding and reading the inputs.
void say_no_file_matches(console& said, std::string_view argument);
void say_not_hrm_file(console& said, std::string_view path);
void say_same_file_read_once(console& said, std::string_view path, std::string_view first_path);
void say_holds_no_recording(console& said, std::string_view path);

// The outcome of a join.
void say_not_every_input_read(console& said, std::string_view path);
void say_nothing_to_join(console& said, std::string_view path);
void say_not_an_earlier_join(console& said, std::string_view path);
void say_writing_joined(console& said, std::string_view path);
// Writing fails with a reason in the same words on every platform.
void say_couldnt_write_file(console& said, std::string_view path, std::string_view reason);

// The layout: the blank line before the next block, a block said elsewhere
// (with its blank line, unless it is empty), and the end of the report.
void say_blank_line(console& said);
void say_block(console& said, const console& block);
void say_report_end(console& said);

// The last line of a console window that closes when the run ends.
void say_press_enter_to_close(console& said);

// The run ends at once: memory has run out.
void say_out_of_memory(console& said);
// Said on standard error, where the console itself could not be written.
void say_console_not_written();
