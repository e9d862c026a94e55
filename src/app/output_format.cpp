/*
 * Maps an output path to its format by the suffix of its file name alone. The suffix is matched in
 * any letter case against a fixed table, and HRM is the fallback.
 */
#include "output_format.h"

#include <string_view>

#include "dir_search.h"
#include "letter_case.h"

namespace {

struct extension {
    std::string_view text;
    output_format format;
};

constexpr extension extensions[] = {
    {".fit", output_format::fit},
    {".tcx", output_format::tcx},
    {".csv", output_format::csv},
    {".svg", output_format::svg},
};

} // namespace

output_format output_format_of(const std::string& path)
{
    // The directory part is cut off first, so a folder such as "a.csv/" in the path chooses
    // nothing: "a.csv/out" is written as HRM.
    const std::string_view name = std::string_view(path).substr(directory_part(path).size());
    for (const extension& candidate : extensions) {
        if (name.size() >= candidate.text.size()
            && equal_ignoring_case(name.substr(name.size() - candidate.text.size()), candidate.text))
            return candidate.format;
    }
    return output_format::hrm;
}
