/*
 * Free functions that look up the project's master model in the catalogue (CPanel) and pass PLC
 * work to the driver loader together with the project's system attributes. MasterDetails is the
 * shared lookup behind the interface test, the defaults and the driver dialog, while the name
 * functions go through plcNameOf. ChangeMaster writes the new model into the header before it
 * applies any defaults, so the loader reads the new master's details through MasterDetails.
 */
#include "document/ProjectPlc.h"

#include "project/NameText.h"

namespace qvr {

namespace {

std::string plcNameOf(ENUM_UNITTYPE_MAIN mainType)
{
    // Two catalogue steps: main type to panel main name, then panel main name to PLC family name;
    // the trimmed result is what MasterPlcName tests for emptiness and what ChangeMaster compares
    // between old and new types.
    const CPanel panel;
    return trimBlanks(panel.GetPLCNameFromPanelMainName(panel.GetPanelMainFromMainType(mainType)));
}

} // namespace

PANELDETAILS MasterDetails(const CQVRProApp& app)
{
    PANELDETAILS details;
    CPanel().GetPanelDetails(
        app.GetHeader().GetMasterMainType(), app.GetHeader().GetMasterSubType(), details);
    return details;
}

bool MasterHasPlcInterface(const CQVRProApp& app)
{
    const PANELDETAILS details = MasterDetails(app);
    // Both tests must pass: a manufacturer code other than PLC_MFG_NONE and a non-empty catalogue
    // main name.
    return details.plcMfgCode != PLC_MFG_NONE && !details.mainName.empty();
}

std::string MasterPlcName(const CQVRProApp& app)
{
    const std::string name = plcNameOf(app.GetHeader().GetMasterMainType());
    return name.empty() ? "No PLC" : name;
}

std::string NoPlcDriverText(const CQVRProApp& app, const PlcDriverLoader& loader)
{
    // Only the first search folder is named; with no folders the sentence ends "was found in ."
    // with nothing between.
    const std::string folder = loader.folders().empty() ? std::string() : loader.folders().front().string();
    std::string text = "No PLC driver for " + MasterPlcName(app) + " was found in " + folder + ".";
    // A driver that is there but cannot be used is named, with the reason.
    for (const std::string& line : loader.unusable())
        text += "\nSkipped " + line;
    return text;
}

bool ApplyPlcDefaults(CQVRProApp& app, const PlcDriverLoader& loader, IUserPrompt& prompt)
{
    return loader.ApplyPlcDefaults(MasterDetails(app), app.GetSystemAttributes(), prompt);
}

PlcEditResult EditPlcAttributes(CQVRProApp& app, const PlcDriverLoader& loader, IUserPrompt& prompt)
{
    return loader.EditPlcAttributes(MasterDetails(app), app.GetSystemAttributes(), prompt);
}

std::string MasterChangeQuestion(const std::string& newPlcName)
{
    return "You have chosen a different QVR Master.\nThis QVR Master supports " + newPlcName
        + "\nThis will cause a change in PLC related system attributes."
          "\nHowever, Message database would not get affected.\n\nDo you want to continue?";
}

MasterChangeResult ChangeMaster(CQVRProApp& app, ENUM_UNITTYPE_MAIN mainType, uint16_t subType,
    bool newProject, const PlcDriverLoader& loader, IUserPrompt& prompt)
{
    const ENUM_UNITTYPE_MAIN oldType = app.GetHeader().GetMasterMainType();
    bool withDefaults = newProject;
    // A new project always takes defaults without asking; an existing one asks only when the main
    // type differs and the two family names differ too, so two main types that share a family name
    // change the header only.
    if (!newProject && mainType != oldType) {
        const std::string newName = plcNameOf(mainType);
        if (newName != plcNameOf(oldType)) {
            // Refusing returns before the header is touched, so the old master stays in place.
            if (!prompt.AskYesNo(MasterChangeQuestion(newName)))
                return MasterChangeResult::Refused;
            withDefaults = true;
        }
    }
    // This must come before ApplyPlcDefaults, which rereads the master from the header.
    app.GetHeader().SetMasterModel(mainType, subType);
    if (!withDefaults)
        return MasterChangeResult::Applied;
    // A false from the loader still leaves the new master in the header; the result only reports
    // DefaultsMissing instead of AppliedWithDefaults.
    return ApplyPlcDefaults(app, loader, prompt) ? MasterChangeResult::AppliedWithDefaults
                                                 : MasterChangeResult::DefaultsMissing;
}

} // namespace qvr
