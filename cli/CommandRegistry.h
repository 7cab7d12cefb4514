#pragma once
// How qvrctl learns its commands: each command group (one .cpp file: FileCommands.cpp,
// CatalogCommand.cpp ...) defines a function that adds its subcommands to the application
// and registers it with one static object:
//
//     static const qvr::cli::CommandGroup kGroup(30, "interchange", &addInterchangeCommands);
//
// main() calls every registered function in ascending order (the order of `--help`). A group
// may also add global options to the top-level app (link options, for example); they are
// accepted before and after the command. See README.md for a whole example.
// [UI thread]: registration happens during static initialisation, use in main().
#include <vector>

namespace CLI {
class App;
}

namespace qvr::cli {

class CliContext;

using AddCommandsFn = void (*)(CLI::App& app, CliContext& context);

struct CommandGroupEntry {
    int order;
    const char* name;
    AddCommandsFn add;
};

class CommandGroup {
public:
    CommandGroup(int order, const char* name, AddCommandsFn add);
};

// Every registered group, sorted by order.
std::vector<CommandGroupEntry> commandGroups();

} // namespace qvr::cli
