/*
 * Customises CLI11's help output. The usage line comes from usageLine and the description is
 * followed by a blank line. Options show a plain placeholder, and positionals use positionalUsage.
 */
#include "cli/HelpFormatter.h"

#include "cli/CommandLine.h"

namespace qvr::cli {

HelpFormatter::HelpFormatter()
{
    label("Positionals", "Arguments");
    column_width(34);
}

std::string HelpFormatter::make_usage(const CLI::App* app, std::string) const
{
    return usageLine(*app) + "\n";
}

std::string HelpFormatter::make_description(const CLI::App* app) const
{
    const std::string& description = app->get_description();
    return description.empty() ? std::string() : description + "\n\n";
}

// Placeholders: positionals and flags (expected max 0) get nothing, and an explicit option_text is
// used as given. Otherwise numeric types show " N" and the rest " VALUE", with "..." when more
// than one value is accepted, so a UINT option taking one value shows " N".
std::string HelpFormatter::make_option_opts(const CLI::Option* option) const
{
    if (option->get_positional())
        return {};
    if (!option->get_option_text().empty())
        return " " + option->get_option_text();
    if (option->get_expected_max() == 0)
        return {};
    const std::string& type = option->get_type_name();
    const bool number = type == "UINT" || type == "INT" || type == "FLOAT";
    return std::string(number ? " N" : " VALUE") + (option->get_expected_max() > 1 ? "..." : "");
}

std::string HelpFormatter::make_option_usage(const CLI::Option* option) const
{
    return positionalUsage(*option);
}

} // namespace qvr::cli
