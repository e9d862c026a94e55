#include "input_list.h"

#include <map>
#include <optional>
#include <utility>

#include "dir_search.h"
#include "file_identity.h"
#include "input_rules.h"

namespace {

using identity_key = std::pair<std::uint64_t, std::uint64_t>;

class input_list {
public:
    explicit input_list(const std::string& output_path) : output_entry(identity_of_entry(output_path)) { }

    // Adds the inputs the pattern finds; returns whether it found any.
    bool add_found(const std::string& pattern)
    {
        const std::string directory = directory_part(pattern);
        bool found = false;
        for (const std::string& name : find_files(pattern)) {
            const std::string path = directory + name;
            if (!is_input_name(name.c_str()) || is_output(path))
                continue;
            add_once(path);
            found = true;
        }
        return found;
    }

    void add(input_step::kind what, const std::string& path, const std::string& first_path = "")
    {
        steps.push_back({what, path, first_path});
    }

    std::vector<input_step> steps;

private:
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
    for (const std::string& pattern : patterns) {
        if (!inputs.add_found(pattern) && !is_smoothing_option(pattern.c_str()))
            inputs.add(input_step::kind::nothing_found, pattern);
    }
    return std::move(inputs.steps);
}
