#pragma once
// The rules of the "Project Information" dialog, through which every run opens, creates or
// converts a project: the name and master lists, accepting a typed project name, Clear,
// Continue, Exit and the simulation mode (the master change and its PLC question are
// ProjectPlc.h's). The
// dialog hands over what the user chose; these functions change the project, tell and ask
// through the prompt with the program's exact texts, and say what the dialog does next.
// [UI thread]
#include "document/QVRProApp.h"
#include "project/ProgressSink.h"
#include "project/UserPrompt.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvr {

namespace projinfo {
inline constexpr const char* kCaption = "Project Information";
inline constexpr const char* kMakerName = "QVR Display Systems";
inline constexpr const char* kMakerWeb = "www.qvrdisplays.example";
inline constexpr const char* kVersionFormat = "Version %d.%d";
inline constexpr const char* kInvalidFileName = "Invalid File Name";
inline constexpr const char* kEnterValidName = "You must enter a valid project name to continue";
inline constexpr const char* kAskQuit = "You have chosen to quit the application.   Are you sure? ";
inline constexpr const char* kTempFileFailed = "Unable to create a temporary file to use in this mode";
} // namespace projinfo

// "Version %d.%d" of the header's version major and minor.
std::string projectInfoVersionText(const CProjectHeader& header);

// The "Project Name" list: every "*.qvr" file of the folder, then every "*.MES" file (both
// extensions in any letter case), each group sorted by name. Empty when the folder cannot be read.
std::vector<std::string> projectNameChoices(const std::string& folder);

// The "QVR (Master)" list: the catalogue's master models in display order.
std::vector<std::string> masterChoices();
// The "Memory" list: one entry per memory option of the header ("16 KB").
std::vector<std::string> memoryChoices();
// The master list's entry for the header's model ("" when the catalogue does not know it).
std::string masterNameOf(const CProjectHeader& header);

// What accepting a typed project name did.
enum class AcceptNameOutcome {
    Loaded, // an existing project file of the folder was loaded
    Created, // a new project with this name was started
    ConvertQ7t31, // the name ends in ".mes": the caller runs the Q7T31 conversion instead
    InvalidName, // "Invalid File Name" was shown; the caller selects the whole text
    LoadFailed, // the last error was shown; name and folder are the previous ones
};

// Accepting a project name (typed, chosen from the list, or after Browse): the text is
// trimmed and lower-cased; a name ending in ".mes" is for the Q7T31 conversion; otherwise the
// file-name rule applies. A name matching a file of the project folder (letter case ignored)
// is loaded; a new name resets the project to a new one with that name. On failure the
// previous file name and folder are kept.
AcceptNameOutcome acceptProjectName(
    CQVRProApp& app, std::string_view typed, IUserPrompt& prompt, IProgressSink* progress = nullptr);

// Continue: a project without a name shows "You must enter a valid project name to continue"
// and returns false (the focus goes back to the name); otherwise the memory option is stored.
bool continueProjectInfo(CQVRProApp& app, int memoryOption, IUserPrompt& prompt);

// Exit (or Escape): asks "You have chosen to quit the application. ..."; true for Yes.
bool confirmQuit(IUserPrompt& prompt);

// Clear: the project name emptied and the header reset to a new project's.
void clearProjectInfo(CQVRProApp& app);

// Slave Marquee (Message Simulation): creates an empty file "tmp<random number>" in the project
// folder that nobody else has, and makes it the project's file name. On failure "Unable to create
// a temporary file to use in this mode" is shown and nullopt returned.
std::optional<std::string> startSimulationMode(CQVRProApp& app, IUserPrompt& prompt);

} // namespace qvr
