/*
 * Turns the unit dialog's fields into a checked CUnit and adds it to the network, and fills the
 * dialog from the network and the CPanel catalogue. unitDialogMode picks add or edit by whether
 * the group already holds the unit number, and unitFamilies, unitModels and unitModelInfo feed the
 * model lists and details. applyUnitDialog runs checkValue, which stops at the first refused
 * field, before CNetwork::AddUnit. Each refusal is reported once through IUserPrompt::Error and
 * returns the field to focus.
 */
#include "project/UnitDialogRules.h"

#include "panel/Panel.h"
#include "project/NameText.h"
#include "project/NetworkTexts.h"

namespace qvr {

namespace {

// Shows the text and builds a refused outcome, so each failing check is one statement pairing its
// message with its field.
NetworkRuleOutcome refuse(IUserPrompt& prompt, const char* text, NetworkField focus)
{
    prompt.Error(text);
    return {false, focus};
}

// The first rule the typed value breaks, as the text to show and the field to focus.
bool checkValue(const UnitDialogValue& value, CUnit& unit, IUserPrompt& prompt, NetworkRuleOutcome& refused)
{
    // The setters double as the range checks. The unit is filled as the checks pass, so a later
    // failure leaves earlier fields set on the caller's scratch unit, which applyUnitDialog then
    // drops.
    if (!unit.SetGroupNumber(value.group)) {
        refused = refuse(prompt, nettext::kGroupNumberInvalid, NetworkField::GroupNumber);
        return false;
    }
    if (!unit.SetUnitNumber(value.unit)) {
        refused = refuse(prompt, nettext::kUnitNumberInvalid, NetworkField::UnitNumber);
        return false;
    }
    // The limit applies to the trimmed name, so surrounding blanks do not count toward
    // CUnit::kMaxNameLength.
    const std::string name = trimBlanks(value.name);
    if (name.size() > CUnit::kMaxNameLength) {
        refused = refuse(prompt, nettext::kUnitNameLength, NetworkField::UnitName);
        return false;
    }
    unit.SetUnitName(name);
    unit.SetNotes(value.notes);
    // Notes are measured after SetNotes, so the length checked is what the unit holds, not the raw
    // text typed.
    if (unit.GetNotes().size() > CUnit::kMaxDialogNotesLength) {
        refused = refuse(prompt, nettext::kUnitNotesLength, NetworkField::UnitNotes);
        return false;
    }
    // Only the slave models are offered; a master model is no unit type.
    if (!unit.SetTypeFromDescription(value.model) || !CPanel().IsPanelSlave(unit.GetMainType())) {
        refused = refuse(prompt, nettext::kUnableToAddUnit, NetworkField::Model);
        return false;
    }
    return true;
}

} // namespace

UnitDialogMode unitDialogMode(const CNetwork& network, uint16_t group, uint16_t unit)
{
    const CUnit* existing = network.FindUnit(group, unit);
    // A free number starts from the UnitDialogValue defaults with only the two numbers filled in.
    if (existing == nullptr) {
        UnitDialogMode mode {false, nettext::kUnitTitleAdd, nettext::kUnitButtonAdd, {}};
        mode.value.group = group;
        mode.value.unit = unit;
        return mode;
    }
    // Family and model are looked up from the stored main and sub type, not from names kept on the
    // unit.
    const CPanel panel;
    const UnitDialogValue value {group, unit, existing->GetUnitName(), existing->GetNotes(),
        panel.GetPanelMainFromMainType(existing->GetMainType()),
        panel.GetPanelSubFromMainSubType(existing->GetMainType(), existing->GetSubType())};
    return {true, nettext::kUnitTitleEdit, nettext::kUnitButtonEdit, value};
}

std::vector<std::string> unitFamilies()
{
    std::vector<std::string> families;
    CPanel().GetPrimarySlaveUnitTypeStrings(families);
    return families;
}

std::vector<std::string> unitModels(const std::string& family)
{
    const CPanel panel;
    std::vector<std::string> models;
    const ENUM_UNITTYPE_MAIN mainType = panel.GetPanelMainFromMainType(family);
    // An unknown family yields an empty list instead of asking the catalogue with
    // UNITTYPE_UNKNOWN.
    if (mainType != UNITTYPE_UNKNOWN)
        panel.GetSecondaryUnitTypeStrings(models, mainType);
    return models;
}

UnitModelInfo unitModelInfo(const std::string& family, const std::string& model)
{
    const CPanel panel;
    PANELDETAILS details {};
    // A model the catalogue lacks gives the all-default info with known false.
    if (!panel.GetPanelDetails(family, model, details))
        return {};
    // The character count is found by panel number, derived from the details' main and sub type,
    // and shown as decimal text.
    const uint16_t panelNumber = panel.GetPanelNumFromMainSub(details.mainType, details.subType);
    return {true, panel.GetPanelDesc(family, model), std::to_string(panel.GetNumCharacters(panelNumber)),
        details.lines, details.charsPerLine};
}

NetworkRuleOutcome applyUnitDialog(CNetwork& network, const UnitDialogValue& value, IUserPrompt& prompt)
{
    CUnit unit;
    NetworkRuleOutcome refused;
    // A refused check has already shown its error, so its outcome is passed on as it is.
    if (!checkValue(value, unit, prompt, refused))
        return refused;
    // An AddUnit failure is not tied to one input, so no field is focused.
    if (!network.AddUnit(unit)) {
        prompt.Error(nettext::kUnableToAddUnit);
        return {false, NetworkField::None};
    }
    return {true, NetworkField::None};
}

} // namespace qvr
