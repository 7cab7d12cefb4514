#pragma once
// qvrctl's help pages: the usage line as the usage errors print it, arguments and options in
// plain words (no CLI11 type names or repeat counts), and each command's example at the end.
// The pages are regular enough to be turned into manual pages and shell completion.
// [UI thread]
#include <CLI/CLI.hpp>

namespace qvr::cli {

class HelpFormatter final : public CLI::Formatter {
public:
    HelpFormatter();

    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
    std::string make_option_usage(const CLI::Option* option) const override;
};

} // namespace qvr::cli
