/*
 * Maps the protocol's status codes to the program's message texts. statusMessage answers "" for
 * success and for in-progress. Otherwise it searches kStatusTexts from the start and returns the
 * text of the entry with that code. Codes without an entry, such as 24, 26, 28, 29 and 34, get
 * kDefaultStatusText. All texts are string literals, so a caller may keep the returned pointer.
 */
#include "linkcomm/ProtocolCodes.h"

namespace qvr {

namespace {

// One table row: a status code and its text, kept as a plain pair so that the whole table can be
// constexpr.
struct StatusText {
    uint32_t code;
    const char* text;
};

// Each code appears once, so the order of rows does not affect the search. A code added to the
// status namespace needs a row here, or it gets the default text.
constexpr StatusText kStatusTexts[] = {
    {status::kChecksumError, "Error C04_1:  Incorrect Communication Packet  (Checksum Error)."},
    {status::kTimeOut,
        "Error C04_2:  Incorrect Communication Packet  (Time Out Error). \nCheck cable and communication "
        "port."},
    {status::kWrongCode, "Error C04_4:  Incorrect Communication Packet  (Incorrect message code)."},
    {status::kPanelOutOfMemory,
        "Error C04_3:  Panel is out of memory;  \nPlease delete few messages and try again."},
    {status::kIncorrectMessageNumber,
        "Error C04_5:  Incorrect Communication Packet  (Incorrect message number)."},
    {status::kIncorrectLength, "Error C04_6:  Incorrect Communication Packet  (Incorrect message length)."},
    {status::kIncorrectType, "Error C04_23:  Incorrect Communication Packet  (Incorrect type)."},
    {status::kEepromProgramError, "Error C04_8:  Incorrect Communication Packet  (Error in EEPROM program)."},
    {status::kIncorrectMessageLoad,
        "Error C04_9:  Incorrect Communication Packet  (Incorrect message load)."},
    {status::kProgramReadOnly, "Error C04_18:  Incorrect Communication Packet  (Program read only error)."},
    {status::kIncorrectFormat, "Error C04_10:  Incorrect Communication Packet  (Incorrect Format)."},
    {status::kImageNotFound, "Error C04_11:  Incorrect Communication Packet  (Image not found)."},
    {status::kPortConflict, "Error C04_15:  There is a Port conflict. Check the ports."},
    {status::kProtectionError, "Error C04_17:  Incorrect Communication Packet  (Protection error)."},
    {status::kIncorrectPassword, "Error C04_12:  Incorrect Communication Packet  (Incorrect password)."},
    {status::kInitError, "Error C04_13:  Incorrect Communication Packet  (Error in INIT)."},
    {status::kEchoed, "Error C04_14:  Incorrect Communication Packet  (ERR MSG ECHOED)."},
    {status::kStartAddressMismatch, "Error C05_04: The starting address does not match."},
    {status::kThreadFailed, "Error C04_26: Unable to create thread."},
    {status::kCloseFailed, "Error C04_27: Unable to close communication port."},
    {status::kTransmissionError,
        "Error C05_06: Error in transmitting data.  Please check the connection between QVR Master and PC."},
    {status::kPortOpenFailed, "Error C01_1:  Unable to open communication port."},
    {status::kPortAccessDenied,
        "Error C01_3:  communication port is being used by some other application, Access denied."},
    {status::kAborted, "Error C04_21:  User aborted communication."},
};

// Given for any other non-zero code. This includes panel error numbers that verifyReply passes
// through unchanged from a refusal.
constexpr const char* kDefaultStatusText
    = "Error C01_4:  Unknown communication error. Please check the cable and connection.";

} // namespace

const char* statusMessage(uint32_t statusCode)
{
    // Checked first so that these two codes never reach the default text.
    if (statusCode == status::kSuccess || statusCode == status::kInProgress)
        return "";
    // A linear search over the 24 rows.
    for (const StatusText& entry : kStatusTexts) {
        if (entry.code == statusCode)
            return entry.text;
    }
    return kDefaultStatusText;
}

} // namespace qvr
