// What a run may replace at the output's path when it writes the joined
// recording as HRM: only what it can give back.
#pragma once

#include <string>
#include <vector>

#include "joined_part.h"

// Whether the joined recording may take the place of what stands at path:
// nothing, a link (replaced, the file it leads to stays), an empty file, or
// a recording with the Date and StartTime (the time to the tenth) of one of
// the parts: an earlier join of these recordings, or a copy of one. Anything
// else (another recording, a text, a folder, a file that cannot be read) is
// the user's and is kept.
bool may_replace_output(const std::string& path, const std::vector<joined_part>& parts);
