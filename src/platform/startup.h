// The platform's part of starting a run.
#pragma once

#include <string>
#include <vector>

// Prepares the process and its console for a run and returns the arguments
// after the program's name, as UTF-8.
std::vector<std::string> start_up(int argc, char** argv);
