#pragma once
// The texts of the transfer of a project to the panel and of the read back from the panel,
// exactly as the user sees them (status lines, step marks, messages and questions). Some keep
// the panel's historic spelling ("sendign"): scripts and manuals quote them.
// [any thread]: constants only.

namespace qvr::transfer {

// ---- Transfer to the panel ---------------------------------------------------------------------
inline constexpr const char* kAskEmptyProject = "You have not defined any messages in the database."
                                                "\nDo you still want to upload the project to the QVR?";
inline constexpr const char* kQvraTapeOnly
    = "QVRA has only tape mode communication facility."
      "\nPlease set the transfer mode to Tape Mode and check your communication settings and"
      "\ntry again.";
inline constexpr const char* kDataLogRestart = "In order for the changes to the data log function to take "
                                               "effect, please press the RESTART button located on the "
                                               "front of your QVR";

// Step marks of the "Send To Panel" dialog.
inline constexpr const char* kMarkStatusId = "1.  Get Status ID";
inline constexpr const char* kMarkSystemAttributes = "2.  Send System Attributes";
inline constexpr const char* kMarkMessages = "3.  Send Messages";
inline constexpr const char* kMarkTimeOfDay = "4.  Send Time of Day Messages";
inline constexpr const char* kMarkWarmBoot = "5.  Warm boot the panel";

inline constexpr const char* kStatusGettingInfo = "Getting Panel Information...";
inline constexpr const char* kErrGettingInfo = "Error in getting Panel Information.";
inline constexpr const char* kStatusErrGettingInfo = "Error in Getting Panel Information.";
inline constexpr const char* kStatusClearing = "Clearing Memory...";
inline constexpr const char* kErrClearing = "Error in clearing Memory in the panel.";
inline constexpr const char* kStatusSendingAttributes = "Sending system attributes to the panel...";
inline constexpr const char* kErrSendingAttributes = "Error in sending attributes";
inline constexpr const char* kStatusSendingMessages = "Sending Messages to the QVR...";
inline constexpr const char* kStatusSendingMessageFormat = "Sending Message ...%d of %d";
inline constexpr const char* kErrSendingMessage = "Error in sending Message";
inline constexpr const char* kErrSendingMessages = "Error in sending Messages";
inline constexpr const char* kStatusErrSendingEnd = "Error in sendign Messages";
inline constexpr const char* kStatusSendingTimeOfDay = "Sending Time of Day Messages...";
inline constexpr const char* kErrSendingTimeOfDay = "Error in sendign Time of day Messages";
inline constexpr const char* kStatusSendingWarmBoot = "Sending Warm boot command to the panel...";
inline constexpr const char* kStatusErrWarmBoot = "Error in Sending Warm boot command to the panel";
inline constexpr const char* kStatusUploaded = "Project Uploaded Successfully.";
inline constexpr const char* kTransferSucceeded = "Project transferred to panel successfully";

// Tape mode.
inline constexpr const char* kTempFileFormat = "~u%d.tmp";
inline constexpr const char* kErrOpenTempFile = "Unable to open the temporary file";
inline constexpr const char* kAskTapeIn = "You are about to send the project to the panel in RS 232 Mode."
                                          "\n\nPlace the QVR in Tape-In Mode and click OK to begin transfer "
                                          "to panel or click CANCEL to abort";
inline constexpr const char* kErrTapeIn = "ERR_COM_02:  Unable to send the data in Tape-In Mode.";
inline constexpr const char* kCautionTapeNoTimeOfDay
    = "Caution:  Time of Day Messages are not sent to the QVR Master in Tape Mode";

// Our own: a message whose image the panel cannot take is refused before the panel's memory
// is cleared, so a failed transfer never leaves the panel half-written for that reason.
inline constexpr const char* kErrImageTooLongFormat
    = "Message %d cannot be sent to the panel: its image is %d bytes long, and a message may take at "
      "most %d bytes.\nRun the message check and shorten the message.";

// Our own: a project that cannot fit the panel's memory is refused before the memory is cleared
// (the panel would otherwise be wiped and then refuse the project).
inline constexpr const char* kErrProjectTooLargeFormat
    = "The project needs %u bytes of panel memory, but the panel holds %u bytes (%u K).\nNothing was "
      "sent and the panel's memory was not cleared.";

// ---- Read from the panel -----------------------------------------------------------------------
inline constexpr const char* kMarkReadAttributes = "1.  Download System attributes";
inline constexpr const char* kMarkReadMessages = "2.  Download Messages";
inline constexpr const char* kMarkReadTimeOfDay = "3.  Download Time of Day Messages";

inline constexpr const char* kErrReadingMemory = "Error in reading the memory from panel";
inline constexpr const char* kReadSucceeded = "Project read successfully from panel";
inline constexpr const char* kErrTapeInit
    = "ERR_COM_01:  Unable to initialize COM Port settings for Tape Mode.";
inline constexpr const char* kErrTapeIncomplete
    = "ERR_Q7T31_05:  Unable to read complete project from the QVR.";
inline constexpr const char* kTapeNoTimeOfDay
    = "Time of Day Messages are not read from the QVR Master in Tape Mode";

// Our own: what was wrong with a reply that cannot be decoded (shown before kErrReadingMemory).
inline constexpr const char* kErrAttributesReplyShortFormat
    = "The panel's system attributes reply holds %d bytes; at least %d are needed.";
inline constexpr const char* kErrMessageMemoryFullFormat
    = "The panel's message memory holds more than %d bytes.";
inline constexpr const char* kErrEmptyMessageReply = "The panel answered a message request without data.";
inline constexpr const char* kErrMessageRecordFormat
    = "The panel's message memory cannot be read at byte %d: %s.";
inline constexpr const char* kWhyRecordCut = "the record is cut short";
inline constexpr const char* kWhyImageUnreadable = "the message image cannot be decoded";
inline constexpr const char* kWhyNumberOutOfRange = "the message number is out of range";
inline constexpr const char* kWhyNumberTwice = "the message number appears twice";

// Our own: a read back that got fewer messages than the panel reports holding. The protocol has
// no sequence number for "read next message", so a retried damaged reply moves past a message.
inline constexpr const char* kErrReadIncompleteFormat
    = "The panel holds %u messages, but only %u could be read: %u message%s %s lost to a damaged reply.";
inline constexpr const char* kErrStatusIdShort = "The panel's status ID reply is shorter than 16 bytes.";
inline constexpr const char* kErrReadIncompleteNothingSaved = "Nothing was saved. Read the panel again.";
inline constexpr const char* kAskSavePartialRead = "Save the messages that were read?";
inline constexpr const char* kWarnPartialReadSaved = "Only the messages that were read are saved.";

} // namespace qvr::transfer
