#include "run_plan.h"

#include "input_rules.h"
#include "int_text.h"

namespace {

bool is_help_flag(const std::string& argument)
{
    return argument == "-h" || argument == "--help" || argument == "/?";
}

} // namespace

run_plan read_arguments(const std::vector<std::string>& arguments)
{
    run_plan plan;
    plan.help = arguments.empty();
    for (const std::string& argument : arguments) {
        plan.help = plan.help || is_help_flag(argument);
        if (is_smoothing_option(argument.c_str()))
            plan.smoothing_window = read_int(argument.c_str() + 2);
        plan.patterns.push_back(argument);
    }
    return plan;
}
