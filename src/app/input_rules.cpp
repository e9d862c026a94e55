/*
 * Applies the name rules to file names found by patterns. A name is an input when it holds ".hrm"
 * anywhere, in any case, and is neither hidden nor the default output's.
 */
#include "input_rules.h"

#include <cstring>
#include <string_view>

#include "letter_case.h"

bool has_hrm_in_name(const char* name)
{
    const std::string_view text(name);
    // Writing the bound as at + 4 keeps names shorter than four characters from wrapping the
    // unsigned count; they simply hold no match.
    for (std::size_t at = 0; at + 4 <= text.size(); ++at) {
        if (equal_ignoring_case(text.substr(at, 4), ".hrm"))
            return true;
    }
    return false;
}

bool is_excluded_name(const char* name)
{
    return name[0] == '.' || equal_ignoring_case(name, default_output_name);
}

bool is_input_name(const char* name)
{
    return !is_excluded_name(name) && has_hrm_in_name(name);
}

bool is_smoothing_option(const char* argument)
{
    return std::strncmp(argument, "/i", 2) == 0;
}
