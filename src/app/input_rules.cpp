#include "input_rules.h"

#include <cstring>
#include <strings.h>

bool is_input_name(const char* name)
{
    if (name[0] == '.' || strcasecmp(name, "total.hrm") == 0)
        return false;
    return std::strstr(name, ".hrm") != nullptr || std::strstr(name, ".HRM") != nullptr;
}

bool is_smoothing_option(const char* argument)
{
    return std::strncmp(argument, "/i", 2) == 0;
}

std::string sort_key(const recording& record)
{
    std::string key = record.params.date_str;
    // Start times are plain text, so 9:05:12.0 would sort after 10:00:00.0
    // without the padding.
    if (record.params.starttime_str[1] == ':')
        key += '0';
    key += record.params.starttime_str;
    return key;
}
