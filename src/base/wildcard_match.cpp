#include "wildcard_match.h"

#include <string>

#include "letter_case.h"

namespace {

// The start of the character after the one at text: a '?' stands for one
// letter, also where UTF-8 spells that letter with several bytes.
const char* next_character(const char* text)
{
    ++text;
    while ((static_cast<unsigned char>(*text) & 0xC0) == 0x80)
        ++text;
    return text;
}

} // namespace

bool wildcard_match(const char* pattern, const char* name)
{
    // Greedy matching that backtracks only to the last '*', which keeps the
    // cost linear in practice and never exponential.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?') {
            ++pattern;
            name = next_character(name);
        } else if (*pattern != '\0' && fold_case(*pattern) == fold_case(*name)) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = resume = next_character(resume);
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

bool has_wildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}
