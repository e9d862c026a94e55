// What reading and writing HRM files say on the console.
#pragma once

#include <string_view>

#include "console.h"

// "Reading file" and the date and start time as the file gives them, each
// said as soon as it is read.
void say_reading_file(console& said, std::string_view path);
void say_date_read(console& said, std::string_view date);
void say_start_time_read(console& said, std::string_view start_time);

void say_couldnt_open_file(console& said, std::string_view path);
void say_couldnt_read_file(console& said, std::string_view path);

// Said for every sample of a recording whose column count no row can have.
void say_invalid_column_count(console& said);
