// What the command line asks of a run, read before any work is done.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "input_rules.h"
#include "join.h"
#include "sport.h"

// What a run does.
enum class run_request {
    join,         // join the inputs the patterns find
    help,         // print the help text
    version,      // print the program's name and version
    option_error, // an option is unknown or lacks a good value; nothing is done
};

// The first option error in the order of the arguments.
struct option_error {
    enum class kind {
        output_name_missing, // "-o" without a name
        unknown_option,      // text is the argument
        bad_smoothing,       // "/i" without a whole number; text is the argument
        bad_units,           // text is the value, or none was given
        bad_interval,
        bad_utc_offset,
        bad_sport,
    };
    kind what = kind::unknown_option;
    std::optional<std::string> text;
};

struct run_plan {
    run_request request = run_request::join;
    std::optional<option_error> error;
    // The smoothing window of the last "/i<x>"; 0 when none is given.
    int smoothing_window = 0;
    // Where the joined recording goes: the name after the last "-o".
    std::string output_path = default_output_name;
    // The units and interval of the joined recording, when chosen.
    join_choices joined;
    // For writers of other formats: the offset of the recordings' clock
    // from UTC in minutes east, and the sport, when given (else the
    // machine's time zone, and the sport the joined SMode says).
    std::optional<int> utc_offset_minutes;
    std::optional<sport> chosen_sport;
    // Every argument that is not an option, in order, to be looked up as a
    // pattern, a file or a folder.
    std::vector<std::string> patterns;
};

// The plan for the arguments after the program's name, read left to right.
// An option with a value ("-o", "--units", "--interval", "--utc-offset",
// "--sport") takes the next argument, whatever it is, or the text after its
// "="; a later one wins. Any other argument that begins with "-" is an
// unknown option, and "/i" followed by anything but decimal digits is a bad
// one, unless it holds a further folder separator: then it is a path. Once
// they are read: an option error ends the run (the first in argument
// order); no arguments, or a help flag anywhere, ask for the help text;
// else "--version" anywhere asks for the version.
run_plan read_arguments(const std::vector<std::string>& arguments);
