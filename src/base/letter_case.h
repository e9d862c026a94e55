// Comparing names without regard to ASCII letter case, as the file systems
// of the platforms that recordings come from do.
#pragma once

#include <string_view>

// The lower-case letter for an ASCII upper-case one; any other byte as it is.
inline char fold_case(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the texts are equal but for ASCII letter case.
bool equal_ignoring_case(std::string_view a, std::string_view b);
