#pragma once
// The texts the project file's handling shows: read and save errors per section, the version
// stop message, progress, the save flows' messages and the file-name checks. Exactly as the
// user sees them.
// [any thread]: constants only.

namespace qvr {

// File-name rule, file dialog and target-file check.
inline constexpr const char* kTextInvalidFileName = "ERR_MISC_01:  Invalid File Name.";
inline constexpr const char* kTextUnknownExtension = "Unable to recognize the file extension";
inline constexpr const char* kTextExistsOverwriteSuffix = " already exists.  Do you want to overwrite?";
inline constexpr const char* kTextThisFileExistsOverwrite
    = "This file already exists.  Do you want to overwrite?";
inline constexpr const char* kTextCouldNotCreateSuffix
    = " could not be created. \nCheck the read/write attributes of this file";
inline constexpr const char* kTextUnableToCreateFile = "Unable to create the file";

} // namespace qvr

namespace qvr::projectfile::texts {

inline constexpr const char* kSavingFailed = "Error : Error in Saving file";
inline constexpr const char* kReadingFailed = "Error : Error in Reading file";
inline constexpr const char* kHeaderFailed = "Error : Error in Reading project header info";
inline constexpr const char* kDescriptionFailed = "Error : Error in Reading project description";
inline constexpr const char* kPanelInfoFailed = "Error : Error in Reading panel information";
inline constexpr const char* kSystemAttributesFailed = "Error : Error in Reading systems attributes";
inline constexpr const char* kNetworkFailed = "Error : Error in Reading groups";
inline constexpr const char* kDefaultAttributesFailed = "Error : Error in Reading default message attributes";
inline constexpr const char* kTimeOfDayFailed = "Error : Error in Reading Date and time messages";
inline constexpr const char* kMessageListFailed = "Error : Error in Reading message list";
inline constexpr const char* kLaterRelease
    = "This project is created in a later release than the one you are using. Unable to open the project";

inline constexpr const char* kWritingCaption = "Writing message(s) to file.";
inline constexpr const char* kWritingStep = "Writing message(s) [%d/%d]...";
inline constexpr const char* kReadingCaption = "Reading message(s) from file.";
inline constexpr const char* kReadingStep = "Reading message(s) [%d/%d]...";

inline constexpr const char* kSavedTo = "Project saved to file %s%s successfully";
inline constexpr const char* kSaveCurrentPrefix = "Do you want to save current project? (";
inline constexpr const char* kSaveCurrentSuffix = ")";

} // namespace qvr::projectfile::texts
