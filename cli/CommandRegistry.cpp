#include "cli/CommandRegistry.h"

#include <algorithm>

namespace qvr::cli {

namespace {

// A function-local list, so registration from any translation unit's static objects works
// regardless of their initialisation order.
std::vector<CommandGroupEntry>& registry()
{
    static std::vector<CommandGroupEntry> entries;
    return entries;
}

} // namespace

CommandGroup::CommandGroup(int order, const char* name, AddCommandsFn add)
{
    registry().push_back({order, name, add});
}

std::vector<CommandGroupEntry> commandGroups()
{
    std::vector<CommandGroupEntry> sorted = registry();
    std::stable_sort(
        sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    return sorted;
}

} // namespace qvr::cli
