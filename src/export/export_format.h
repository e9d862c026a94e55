// The formats other than HRM that the joined workout can be written in,
// chosen by the output's extension.
#pragma once

#include <optional>
#include <string_view>

enum class export_format { csv, fit, tcx, svg };

// The format that the extension of path names in any letter case (".fit",
// ".tcx", ".csv", ".svg"); none for any other name, which is written as HRM.
std::optional<export_format> export_format_of(std::string_view path);

// The format's name as the console gives it ("FIT").
std::string_view format_name(export_format format);

// Whether the format holds one workout on a real time line, which samples
// without times or a pause of more than a day cannot make. A picture draws
// any join with samples, on the monitor's clock as read.
bool holds_real_times(export_format format);

// Whether the format writes figures of laps or of the session beyond their
// times and distances: heart rate, cadence, power, the highest speed.
bool has_value_figures(export_format format);
