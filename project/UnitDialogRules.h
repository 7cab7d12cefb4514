#pragma once
// The rules of the "Add/Edit Unit Details" dialog as callable logic: the model lists and the
// model details come from the panel catalogue; the button builds the unit and adds it to its
// group, telling the user through the prompt with the program's exact texts.
// [UI thread]
#include "project/NetworkRules.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

struct UnitDialogValue {
    int64_t group = 0;
    int64_t unit = 0;
    std::string name;
    std::string notes;
    std::string family = GENERIC_SLAVE_MAIN_NAME; // "Product Family"
    std::string model = GENERIC_SLAVE_SUB_NAME; // "Model": the sub type name
    bool operator==(const UnitDialogValue&) const = default;
};

// An existing unit of the group: "Edit Unit" / "Apply Changes" with the unit's fields (family
// and model named after its type; empty when the catalogue does not know it). A free number:
// "Add Unit" / "Add Unit" with the fields of a new unit (family "QVRG", model "Generic QVR
// (Tricolor) Slave").
struct UnitDialogMode {
    bool existing = false;
    std::string title;
    std::string button;
    UnitDialogValue value;
};
UnitDialogMode unitDialogMode(const CNetwork& network, uint16_t group, uint16_t unit);

// The "Product Family" list: the catalogue's slave families.
std::vector<std::string> unitFamilies();
// The "Model" list of a family: its sub type names (empty for an unknown family).
std::vector<std::string> unitModels(const std::string& family);

// What choosing a model shows: its description, its character count ("%d") and its lines and
// characters per line. `known` false (everything empty or 0) for a model the catalogue lacks.
struct UnitModelInfo {
    bool known = false;
    std::string description;
    std::string characters;
    uint16_t lines = 0;
    uint16_t charsPerLine = 0;
};
UnitModelInfo unitModelInfo(const std::string& family, const std::string& model);

// The button: the unit is built from the group and unit numbers, the trimmed name and notes and
// the model's main and sub type, then added to its group (an existing unit number is replaced).
// A model the catalogue does not know (or not a slave model), or a group that does not exist gives "Unable to
// add unit to the group" (prompt.Error) and the dialog stays. Numbers out of range and a name or notes over
// the field limits (30, 200), which the dialog's controls cannot produce, are refused with their own texts.
NetworkRuleOutcome applyUnitDialog(CNetwork& network, const UnitDialogValue& value, IUserPrompt& prompt);

} // namespace qvr
