#include "run_plan.h"

#include "input_rules.h"
#include "int_text.h"

namespace {

bool is_help_flag(const std::string& argument)
{
    return argument == "-h" || argument == "--help" || argument == "/?";
}

run_request request_of(bool output_name_missing, bool help, bool version)
{
    if (output_name_missing)
        return run_request::output_name_missing;
    if (help)
        return run_request::help;
    return version ? run_request::version : run_request::join;
}

} // namespace

run_plan read_arguments(const std::vector<std::string>& arguments)
{
    run_plan plan;
    bool help = arguments.empty();
    bool version = false;
    bool output_name_missing = false;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        if (*argument == "-o") {
            output_name_missing = argument + 1 == arguments.end();
            if (!output_name_missing)
                plan.output_path = *++argument;
        } else if (is_help_flag(*argument)) {
            help = true;
        } else if (*argument == "--version") {
            version = true;
        } else {
            if (is_smoothing_option(argument->c_str()))
                plan.smoothing_window = read_int(argument->c_str() + 2);
            plan.patterns.push_back(*argument);
        }
    }
    plan.request = request_of(output_name_missing, help, version);
    return plan;
}
