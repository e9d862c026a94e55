// What reading and writing HRM files say on the console.
#pragma once

#include <string_view>

#include "console.h"

// "Reading file" and the date and start time as the file gives them, each
// said as soon as it is read.
void say_reading_file(console& said, std::string_view path);
void say_date_read(console& said, std::string_view date);
void say_start_time_read(console& said, std::string_view start_time);

// Opening fails with a reason in the same words on every platform.
void say_couldnt_open_file(console& said, std::string_view path, std::string_view reason);
void say_couldnt_read_file(console& said, std::string_view path);
// The recording's Length, as the file gives it, promises samples it lacks.
void say_length_without_samples(console& said, std::string_view path, std::string_view length);

// Said for every sample of a recording whose column count no row can have.
void say_invalid_column_count(console& said);
