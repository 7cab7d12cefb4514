#pragma once
// Per-user settings of the program, kept between runs under sections and value names (the
// desktop program backs this with QSettings, organisation "QvrPro", application "1.0"; tests
// use MemorySettingsStore). Integers and strings only, as the program stores them.
// [UI thread]: a store is used by the thread that loads and saves the settings.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qvr {

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    // nullopt when the value is absent (or, for readInt, not an integer).
    virtual std::optional<std::string> readString(
        const std::string& section, const std::string& name) const = 0;
    virtual std::optional<int64_t> readInt(const std::string& section, const std::string& name) const = 0;
    virtual void writeString(const std::string& section, const std::string& name, const std::string& value)
        = 0;
    virtual void writeInt(const std::string& section, const std::string& name, int64_t value) = 0;
};

// An in-memory store: values live as long as the object. Integers and strings share one map;
// reading an integer that was written as a decimal string works, as it does with QSettings.
class MemorySettingsStore final : public ISettingsStore {
public:
    std::optional<std::string> readString(const std::string& section, const std::string& name) const override;
    std::optional<int64_t> readInt(const std::string& section, const std::string& name) const override;
    void writeString(const std::string& section, const std::string& name, const std::string& value) override;
    void writeInt(const std::string& section, const std::string& name, int64_t value) override;

    bool contains(const std::string& section, const std::string& name) const;
    void remove(const std::string& section, const std::string& name);
    // Every write in order, "section/name=value", so tests can check the order of saving.
    const std::vector<std::string>& writeLog() const { return m_log; }

private:
    std::map<std::pair<std::string, std::string>, std::string> m_values;
    std::vector<std::string> m_log;
};

} // namespace qvr
