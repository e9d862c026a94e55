#include "device_name_windows.h"

#include <cstring>
#include <string>

namespace {

char upper_case(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The part of a name before its first dot, without the blanks and dots that
// Windows ignores at its end, in upper case.
std::string device_stem(const char* name)
{
    std::string stem(name, std::strcspn(name, "."));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.'))
        stem.pop_back();
    for (char& c : stem)
        c = upper_case(c);
    return stem;
}

} // namespace

bool names_a_device(const char* path)
{
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\' || *c == ':')
            name = c + 1;
    }
    const std::string stem = device_stem(name);
    static const char* const fixed[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : fixed) {
        if (stem == device)
            return true;
    }
    const bool numbered = stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0);
    return numbered && stem[3] >= '0' && stem[3] <= '9';
}
