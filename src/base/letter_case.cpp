/*
 * Tells two texts equal when they differ only in ASCII letter case.
 */
#include "letter_case.h"

#include <algorithm>

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return fold_case(x) == fold_case(y); });
}
