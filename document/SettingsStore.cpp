/*
 * Keeps the in-memory settings in one map keyed by the pair of section and name. Integers are
 * stored as their decimal text, so readInt parses whatever either write produced. Every write is
 * also appended to a log; remove takes a value out of the map but adds no log entry.
 */
#include "document/SettingsStore.h"

#include <charconv>

namespace qvr {

std::optional<std::string> MemorySettingsStore::readString(
    const std::string& section, const std::string& name) const
{
    const auto it = m_values.find({section, name});
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

std::optional<int64_t> MemorySettingsStore::readInt(const std::string& section, const std::string& name) const
{
    const auto text = readString(section, name);
    if (!text)
        return std::nullopt;
    int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [ptr, ec] = std::from_chars(text->data(), end, value);
    // The whole text must parse: "12x" fails because ptr stops short, "" is rejected, and a value
    // outside int64_t fails on ec.
    if (ec != std::errc() || ptr != end || text->empty())
        return std::nullopt;
    return value;
}

void MemorySettingsStore::writeString(
    const std::string& section, const std::string& name, const std::string& value)
{
    // Writing a name again replaces its value but adds a second entry to the log.
    m_values[{section, name}] = value;
    m_log.push_back(section + "/" + name + "=" + value);
}

void MemorySettingsStore::writeInt(const std::string& section, const std::string& name, int64_t value)
{
    writeString(section, name, std::to_string(value));
}

bool MemorySettingsStore::contains(const std::string& section, const std::string& name) const
{
    return m_values.count({section, name}) != 0;
}

void MemorySettingsStore::remove(const std::string& section, const std::string& name)
{
    m_values.erase({section, name});
}

} // namespace qvr
