/*
 * Picks an export format by matching the end of the output path against a fixed table of
 * extensions, ignoring letter case, and answers a few questions about each format. The same table
 * also gives each format's console name.
 */
#include "export_format.h"

#include "letter_case.h"

namespace {

struct named_format {
    std::string_view extension;
    std::string_view name;
    export_format format;
};

constexpr named_format formats[] = {
    {".csv", "CSV", export_format::csv},
    {".tcx", "TCX", export_format::tcx},
    {".svg", "SVG", export_format::svg},
    {".fit", "FIT", export_format::fit},
};

} // namespace

std::optional<export_format> export_format_of(std::string_view path)
{
    for (const named_format& named : formats) {
        // The size check keeps the subtraction from wrapping on a path shorter than the extension.
        // For "run.FIT" (7 chars), the last 4 chars ".FIT" match ".fit", so the result is fit.
        if (path.size() >= named.extension.size()
            && equal_ignoring_case(path.substr(path.size() - named.extension.size()), named.extension))
            return named.format;
    }
    return std::nullopt;
}

std::string_view format_name(export_format format)
{
    for (const named_format& named : formats) {
        if (named.format == format)
            return named.name;
    }
    // Reached only for a value that is not in the table.
    return "";
}

bool holds_real_times(export_format format)
{
    return format != export_format::svg;
}

bool has_value_figures(export_format format)
{
    return format == export_format::fit || format == export_format::tcx;
}
