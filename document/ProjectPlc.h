#pragma once
// The PLC part of the open project, for the windows that show it (Project Information, System
// Attributes) and for qvrctl: whether the master has a PLC interface, applying the driver's
// defaults, the driver's dialog, and changing the master with the question the program asks
// when the PLC family changes.
// [UI thread]
#include "document/PlcDriverLoader.h"
#include "document/QVRProApp.h"

#include <string>

namespace qvr {

// The catalogue's details of the project's master (PLC codes 0 for an unknown model).
PANELDETAILS MasterDetails(const CQVRProApp& app);
// Whether the master has a PLC interface (the "PLC Attributes" button is enabled).
bool MasterHasPlcInterface(const CQVRProApp& app);
// "No PLC", or the PLC family name of the master, as "PLC associated" shows it.
std::string MasterPlcName(const CQVRProApp& app);

// "No PLC driver for <PLC name> was found in <folder>.": what the windows and qvrctl say when
// the master's driver is missing; then a line "Skipped <file>: <why>" for each library of the
// last search that could not be used.
std::string NoPlcDriverText(const CQVRProApp& app, const PlcDriverLoader& loader);

// Apply PLC defaults on the project's system attributes (see PlcDriverLoader).
bool ApplyPlcDefaults(CQVRProApp& app, const PlcDriverLoader& loader, IUserPrompt& prompt);
// Edit PLC attributes: the master's driver dialog on the project's system attributes.
PlcEditResult EditPlcAttributes(CQVRProApp& app, const PlcDriverLoader& loader, IUserPrompt& prompt);

enum class MasterChangeResult {
    Applied, // the new master is in the header; the PLC attributes stay as they were
    AppliedWithDefaults, // the new master is in the header and its driver's defaults applied
    DefaultsMissing, // as AppliedWithDefaults, but no driver for the new master was found
    Refused, // the user answered No: nothing changed, the window reselects the old master
};

// The question asked when the new master speaks another PLC family.
std::string MasterChangeQuestion(const std::string& newPlcName);

// Changes the master to a model of the catalogue. While a new project is being set up the
// driver's defaults follow without a question; for an existing project they follow only when
// the PLC family changes and the user agrees. A model of the same main type changes the header
// only.
MasterChangeResult ChangeMaster(CQVRProApp& app, ENUM_UNITTYPE_MAIN mainType, uint16_t subType,
    bool newProject, const PlcDriverLoader& loader, IUserPrompt& prompt);

} // namespace qvr
