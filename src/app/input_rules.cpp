#include "input_rules.h"

#include <cstring>

#include "letter_case.h"

bool is_input_name(const char* name)
{
    if (name[0] == '.' || equal_ignoring_case(name, default_output_name))
        return false;
    return std::strstr(name, ".hrm") != nullptr || std::strstr(name, ".HRM") != nullptr;
}

bool is_smoothing_option(const char* argument)
{
    return std::strncmp(argument, "/i", 2) == 0;
}
