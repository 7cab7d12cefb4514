#pragma once
// CProjectHeader: the head of a project - file signature, program name, format version (the
// panel catalogue's version triple), the project notes and the master panel: its model
// (main and sub type of the catalogue), memory size and own group/unit address.
// [UI thread]: the header belongs to the project (or to a load's temporaries).
#include "panel/Panel.h"
#include "project/Unit.h"

#include <array>
#include <cstdint>
#include <string>

class CProjectHeader {
public:
    static constexpr const char* kSignature = "QXJTESKAN";
    static constexpr const char* kProgramName = "QvrPro";
    // The notes field holds at most 240 characters (the file's length byte would allow 253).
    static constexpr size_t kMaxDescription = 240;
    static constexpr ENUM_UNITTYPE_MAIN kDefaultMasterMainType = UNITTYPE_QVRC;
    // Memory option: an index into these sizes of the master's message memory.
    static constexpr std::array<const char*, 6> kMemoryOptionNames {
        "8 K", "16 K", "24 K", "32 K", "64 K", "128 K"};
    static constexpr std::array<uint32_t, 6> kMemoryOptionKb {8, 16, 24, 32, 64, 128};
    static constexpr int32_t kDefaultMemoryOption = 1;
    static constexpr uint8_t kMaxMasterGroup = CUnit::kMaxGroupNumber;
    static constexpr uint16_t kMaxMasterUnit = CUnit::kMaxUnitNumber;

    CProjectHeader() { Reset(); }
    virtual ~CProjectHeader() = default;
    CProjectHeader(const CProjectHeader&) = default;
    CProjectHeader& operator=(const CProjectHeader&) = default;
    bool operator==(const CProjectHeader&) const = default;

    // Defaults of a new project; the version bytes come from the panel catalogue.
    void Reset();

    const std::string& GetSignature() const { return m_signature; }
    const std::string& GetProgramName() const { return m_programName; }
    uint8_t GetVersionMajor() const { return m_versionMajor; }
    uint8_t GetVersionMinor() const { return m_versionMinor; }
    uint8_t GetVersionRevision() const { return m_versionRevision; }
    void SetVersion(uint8_t major, uint8_t minor, uint8_t revision);

    const std::string& GetDescription() const { return m_description; }
    // false (unchanged) when longer than 240 characters.
    bool SetDescription(std::string description);

    ENUM_UNITTYPE_MAIN GetMasterMainType() const { return m_masterMainType; }
    uint16_t GetMasterSubType() const { return m_masterSubType; }
    // Stored as given: a file or a panel may name a model this catalogue does not know.
    void SetMasterModel(ENUM_UNITTYPE_MAIN mainType, uint16_t subType);

    int32_t GetMemoryOption() const { return m_memoryOption; }
    // 0..5; false (unchanged) otherwise.
    bool SetMemoryOption(int32_t option);
    // Size of the master's message memory in bytes (0 for an option outside the list).
    uint32_t GetMemoryBytes() const;

    uint8_t GetMasterGroup() const { return m_masterGroup; }
    uint16_t GetMasterUnit() const { return m_masterUnit; }
    // 0..15 / 0..4095; false (unchanged) otherwise.
    bool SetMasterGroup(uint32_t group);
    bool SetMasterUnit(uint32_t unit);

private:
    std::string m_signature;
    std::string m_programName;
    uint8_t m_versionMajor = 0;
    uint8_t m_versionMinor = 0;
    uint8_t m_versionRevision = 0;
    std::string m_description;
    ENUM_UNITTYPE_MAIN m_masterMainType = kDefaultMasterMainType;
    uint16_t m_masterSubType = 0;
    int32_t m_memoryOption = kDefaultMemoryOption;
    uint8_t m_masterGroup = 0;
    uint16_t m_masterUnit = 1;
};
