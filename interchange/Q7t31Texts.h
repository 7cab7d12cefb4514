/*
 * Holds the message and error texts that the .MES reader and the legacy import and export show to
 * the user.
 */
#pragma once
// The texts of the legacy Q7T31 import and export, exactly as the user sees them.
// [any thread]

namespace qvr::q7t31 {

// Queued by readMesFile when the attribute records cannot be read.
inline constexpr const char* kErrSystemAttributes
    = "ERR_Q7T31_01:  Unable to read System Attributes Data.  Checkup your *.MES file.";
// Queued by readStartLine; its embedded line break puts the second sentence on a line of its own.
inline constexpr const char* kErrStartCharacter
    = "ERR_Q7T31_02:  Invalid Start character in the *.MES file.  \nUnable to continue reading the file.";
// Queued once for every record or header with an unreadable hex pair, so one file can show it many
// times.
inline constexpr const char* kErrHexPair = "ERR_Q7T31_04:  Problem in reading Q7T31 *.MES file.  Check for "
                                           "the validity of *.MES file in Q7T31 software.";
inline constexpr const char* kErrOpenMes = "ERR_Q7T31_06:  Unable to open Q7T31 file name.";
inline constexpr const char* kErrConvert = "ERR_Q7T31_07:  Unable to convert Q7T31 file to QVRPro format.";
// Its blank line sets the second sentence apart as a separate paragraph.
inline constexpr const char* kWarnTodMissing = "Unable to open Q7T31 based *.TOD file.  Please check the "
                                               "directory.\n\nHowever, Message portion has been "
                                               "converted.";
inline constexpr const char* kImportSucceeded = "Q7T31 File has been read successfully";

inline constexpr const char* kErrCreateMes = "Unable to create file for storing in DOS format";
inline constexpr const char* kErrWriteMesTape = "Error in writing the file in Q7T31 format";
inline constexpr const char* kErrWriteMes = "Unable to write data in Q7T31 (*.MES) format";
inline constexpr const char* kErrCreateTod = "Unable to create file for storing in Time of Day messages";
inline constexpr const char* kErrWriteTod = "Unable to write Time of Day Messages in Q7T31 (*.TOD) format";
inline constexpr const char* kExportSucceeded = "Project has been into Q7T31 format successfully";

} // namespace qvr::q7t31
