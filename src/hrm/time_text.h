// The times of a recording as text: "h:mm:ss.t", counted in tenths.
#pragma once

// "h:mm:ss.t" to tenths; parts whose separator is missing read 0.
int time_str2int(const char* text);

// Tenths to "h:mm:ss.t" in a static buffer, valid until the next call.
char* time_int2str(int tenths);
