#include "input_list.h"

#include <map>
#include <optional>
#include <utility>

#include "dir_search.h"
#include "file_identity.h"
#include "input_rules.h"
#include "wildcard_match.h"

namespace {

using identity_key = std::pair<std::uint64_t, std::uint64_t>;

class input_list {
public:
    explicit input_list(const std::string& output_path) : output_entry(identity_of_entry(output_path)) { }

    // Adds the inputs one argument finds, or what is said in their place.
    void add_argument(const std::string& argument)
    {
        const std::string directory = directory_part(argument);
        const std::string name = argument.substr(directory.size());
        bool found = false;
        if (has_wildcard(name))
            found = add_found(argument);
        else if (is_output(argument))
            found = true;
        else if (is_folder(argument))
            found = add_found(folder_pattern(argument));
        else if (!find_files(argument).empty())
            found = add_named(argument, name);
        if (!found)
            add(input_step::kind::nothing_found, argument);
    }

    std::vector<input_step> steps;

private:
    void add(input_step::kind what, const std::string& path, const std::string& first_path = "")
    {
        steps.push_back({what, path, first_path});
    }

    // Adds the inputs a pattern with wildcards finds; returns whether it
    // found any. The output's entry counts as found, so that a run of
    // "pulsemeld *.hrm" beside the total.hrm of the last one succeeds, but
    // it is never read.
    bool add_found(const std::string& pattern)
    {
        const std::string directory = directory_part(pattern);
        bool found = false;
        for (const std::string& name : find_files(pattern)) {
            const std::string path = directory + name;
            if (is_output(path)) {
                found = true;
                continue;
            }
            if (!is_input_name(name.c_str()))
                continue;
            add_once(path);
            found = true;
        }
        return found;
    }

    // A file named as it is: one whose name lacks ".hrm" is said not to be
    // an HRM file, rather than read for what it is not. Returns false for a
    // name that is never an input.
    bool add_named(const std::string& path, const std::string& name)
    {
        if (is_excluded_name(name.c_str()))
            return false;
        if (has_hrm_in_name(name.c_str()))
            add_once(path);
        else
            add(input_step::kind::not_hrm_file, path);
        return true;
    }

    bool is_output(const std::string& path) const { return output_entry && identity_of_entry(path) == output_entry; }

    // A file whose identity is unknown is read, and reading it says why it
    // cannot be.
    void add_once(const std::string& path)
    {
        const std::optional<file_identity> identity = identity_of_file(path);
        if (!identity) {
            add(input_step::kind::read, path);
            return;
        }
        const auto first = found_at.emplace(identity_key{identity->volume, identity->index}, path);
        if (first.second)
            add(input_step::kind::read, path);
        else
            add(input_step::kind::same_file, path, first.first->second);
    }

    std::optional<file_identity> output_entry;
    std::map<identity_key, std::string> found_at;
};

} // namespace

std::vector<input_step> input_steps(const std::vector<std::string>& patterns, const std::string& output_path)
{
    input_list inputs(output_path);
    for (const std::string& pattern : patterns)
        inputs.add_argument(pattern);
    return std::move(inputs.steps);
}
