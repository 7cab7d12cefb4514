/*
 * Holds the user-visible strings of the single panel commands as compile-time constants, grouped
 * by where they appear. PanelCommands passes the confirmations to the prompt's yes/no question and
 * the progress lines to the progress sink before a Communication Progress request. The results and
 * errors go to the prompt after a request, following the link's own status message. A few are
 * printf formats whose placeholders their callers fill.
 */
#pragma once
// The texts of the single panel commands: confirmations, progress lines, results and errors,
// and the captions and values of the Status ID and Time and Date dialogs.
// [any thread]: constants only.

namespace qvr::texts {

// ---- Confirmations -----------------------------------------------------------------------------
inline constexpr const char* kAskDisplayMode = "Is the Panel in Display Mode?";
// The adjacent literals join into one string, and each \n starts a new line in the dialog.
// confirmClearMemory asks this before the display-mode question.
inline constexpr const char* kAskClearMemory
    = "Warning::: This will clear the memory from the panel.  \nYou will loose your existing program from "
      "the panel.  \n\nDo you want to continue? ";

// ---- Communication Progress lines --------------------------------------------------------------
inline constexpr const char* kProgressWarmStart = "Rebooting QVR...";
// progressRequest sets each progress line before its request goes out: kProgressWarmStart for
// warmStart, this one for clearMemory.
inline constexpr const char* kProgressClearMemory = "Clearing Memory...";
inline constexpr const char* kProgressReadClock = "Getting Time and Date from QVR...";
inline constexpr const char* kProgressStatusId = "Getting QVR Information (Status ID)...";
inline constexpr const char* kProgressReadDatasets = "Reading Datasets from Master...";

// ---- Results -----------------------------------------------------------------------------------
inline constexpr const char* kMemoryCleared = "Memory has been cleared from QVR";
// When the 0x0D request fails, setClock shows this after the link's status message and returns
// without reading the clock back.
inline constexpr const char* kSetClockFailed = "Unable to set user specified date and time to QVR";
inline constexpr const char* kClockSet = "Time and Date are set on the Panel";
// Shown when the set succeeded but the read-back for the master failed; setClock still reports
// Succeeded.
inline constexpr const char* kClockRefreshFailed = "ERR_COM_08:  Unable to read the time and date for "
                                                   "refreshing.  \nCheck the communication between PC and "
                                                   "QVR.";
inline constexpr const char* kSlaveClockNote
    = "(If you are communicating to the slave, please ensure that you have "
      "chosen up appropriate group and unit number)";
// writeDatasets shows this on failure; on success it picks one of the written texts below
// according to its Destinations.
inline constexpr const char* kWriteDatasetsFailed = "Unable to write Dataset to QVR Master";
inline constexpr const char* kDatasetsWritten = "Datasets are written to the QVR Master";
// Our own, for writes that go to the slaves.
inline constexpr const char* kDatasetsWrittenToSlaves = "Datasets are written to the slaves";
inline constexpr const char* kDatasetsWrittenToBoth = "Datasets are written to the QVR Master and the slaves";
// Shown by refreshDatasets only; readDatasets leaves just the link's status message.
inline constexpr const char* kReadDatasetsFailed = "Unable to read Dataset from QVR Master";

// ---- Display Message on Panel ------------------------------------------------------------------
inline constexpr const char* kDisplayNumberEmpty = "Specify a message number to be displayed on the panel";
// checkDisplayNumber returns this for text with non-digits, more than five digits, or a value
// above CMessage::kMaxNumber.
inline constexpr const char* kDisplayNumberInvalid = "You must specify a valid Message Number";
inline constexpr const char* kDisplayFailed
    = "ERR_COM_03:  Message number could not be sent to the panel.  Please check your communication";

// ---- Sending one message -----------------------------------------------------------------------
inline constexpr const char* kSendingToMaster = "Sending message to master ...";
inline constexpr const char* kSendingToSlave = "Sending message to slave ...";
// Takes one int, the message number, and follows the sending line after a newline in the progress
// text.
inline constexpr const char* kSendingMessageNumber = "Message No: %d";
// Shown after the too-long text when an image is refused, and when storing to the master fails.
inline constexpr const char* kSendMessageFailed = "Error in sending Message";
// Our own: an image that cannot fit one request is refused before anything is sent.
inline constexpr const char* kMessageTooLongToSend
    = "Message %d cannot be sent: its image is %d bytes long; one request carries at most %d.";

// ---- Status ID dialog --------------------------------------------------------------------------
inline constexpr const char* kLabelDeviceType = "Device Type";
// Row captions of the Status ID dialog.
inline constexpr const char* kLabelRevisionCode = "Revision Code";
inline constexpr const char* kLabelEepromMemory = "Amount of EEPROM Memory";
inline constexpr const char* kLabelLargestMessage = "Largest Message #";
inline constexpr const char* kLabelTotalMessages = "Total # of Messages";
inline constexpr const char* kLabelBytesFree = "# of Bytes Free";
inline constexpr const char* kLabelDeletedMessages = "# of Deleted Messages";
inline constexpr const char* kLabelInterfaceBoard = "Interface board ID";
inline constexpr const char* kLabelInterfaceRevision = "Interface Revision Level";
inline constexpr const char* kLabelKeypadLevel = "Keypad Level";
inline constexpr const char* kGroupInterfaceBoard = "Interface Board Details (Valid only for QVRC/QVRD)";

inline constexpr const char* kDeviceTypeQvrBcde = "QVRB/QVRC/QVRD/QVRE";
// Values the Keypad Level row can show.
inline constexpr const char* kKeys17To48 = "Keys 17-48";
inline constexpr const char* kKeys17To32 = "Keys 17-32";
inline constexpr const char* kKeys1To16 = "Keys 1-16";
inline constexpr const char* kNoKeys = "No Keys";

} // namespace qvr::texts
