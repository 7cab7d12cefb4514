#pragma once
// CUnit: one slave display unit of a group - its group and unit number (unit 0 stands for all
// units of the group), name, notes and display model (main and sub type of the catalogue).
// A plain record: no virtual operations, copied by value.
// [UI thread]: a unit belongs to its group's list (or is a caller's temporary).
#include "panel/Panel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {
// The three display forms of a unit: "5", "PRESS", "PRESS <Unit #: 0005>".
enum class UnitNameForm { Number, Name, NameWithNumber };
} // namespace qvr

class CUnit {
public:
    static constexpr uint16_t kMaxGroupNumber = 15;
    static constexpr uint16_t kMaxUnitNumber = 4095;
    static constexpr size_t kMaxNameLength = 30;
    // The unit dialog limits notes to 200 characters, the network imports cut them to 250.
    static constexpr size_t kMaxDialogNotesLength = 200;
    static constexpr size_t kMaxImportNotesLength = 250;
    // The generic tricolor slave: the model of a new unit.
    static constexpr ENUM_UNITTYPE_MAIN kDefaultMainType = GENERIC_SLAVE_MAIN;
    static constexpr uint16_t kDefaultSubType = GENERIC_SLAVE_SUB;

    // Group 0, unit 0, empty texts, the generic slave model.
    CUnit() = default;
    CUnit(uint16_t groupNumber, uint16_t unitNumber);
    bool operator==(const CUnit&) const = default;
    void Reset() { *this = CUnit(); }

    uint16_t GetGroupNumber() const { return m_groupNumber; }
    // 0..15; false and unchanged otherwise.
    bool SetGroupNumber(int64_t group);
    uint16_t GetUnitNumber() const { return m_unitNumber; }
    // 0..4095; false and unchanged otherwise.
    bool SetUnitNumber(int64_t unit);

    const std::string& GetUnitName() const { return m_unitName; }
    // Stored as given up to a zero byte; length limits are the callers' (dialog, imports).
    void SetUnitName(std::string_view name);
    const std::string& GetNotes() const { return m_notes; }
    // Trimmed of leading and trailing blanks, stored up to a zero byte.
    void SetNotes(std::string_view notes);

    ENUM_UNITTYPE_MAIN GetMainType() const { return m_mainType; }
    uint16_t GetSubType() const { return m_subType; }
    // Stored as given: a loaded unit keeps a model the catalogue may not know.
    void SetType(ENUM_UNITTYPE_MAIN mainType, uint16_t subType);
    // Asks the catalogue for the panel number of a model description (the sub type name or the
    // description text), then for its main and sub type. False, type unchanged, when the
    // catalogue does not know the description.
    bool SetTypeFromDescription(const std::string& description);
    // The model's sub type name ("Generic QVR (Tricolor) Slave"): the text that the network
    // table exports and SetTypeFromDescription reads back. Empty for an unknown model.
    std::string GetTypeDescription() const;

    std::string GetDisplayName(qvr::UnitNameForm form) const;

private:
    uint16_t m_groupNumber = 0;
    uint16_t m_unitNumber = 0;
    std::string m_unitName;
    std::string m_notes;
    ENUM_UNITTYPE_MAIN m_mainType = kDefaultMainType;
    uint16_t m_subType = kDefaultSubType;
};
