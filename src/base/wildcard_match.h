// Matching names against the wildcards of a command-line pattern.
#pragma once

#include <string>

// Whether name matches the wildcard pattern, ignoring ASCII letter case: '*'
// stands for any run of characters, '?' for one character.
bool wildcard_match(const char* pattern, const char* name);

// Whether the text holds a wildcard ('*' or '?').
bool has_wildcard(const std::string& text);
