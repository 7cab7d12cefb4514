#pragma once
// The rules of the "General" page of the system attributes sheet over a value record of its
// fields: display rates, blink delimiters, relay, printer and data-log settings of the master.
// Numbers come from spin boxes whose ranges are the fields' own (kGeneralRanges), so the only
// typed values to check are the two blink delimiters.
// [UI thread]
#include "project/SystemAttributes.h"

#include <array>
#include <string>

namespace qvr {

namespace gentext {
inline constexpr const char* kBlinkOnBlank = "Please specify a valid character for Blink ON Delimiter";
inline constexpr const char* kBlinkOffBlank = "Please specify a valid character for Blink OFF Delimiter";
inline constexpr const char* kDelimitersEqual
    = "You must specify different characters for ON and OFF delimiters";
} // namespace gentext

struct GeneralPageForm {
    int blinkOnInterval = 0; // tenths of a second, 0-99
    int blinkOffInterval = 0;
    int upScrollInterval = 0;
    int leftScrollInterval = 0;
    int chainInterval = 1; // 1-255
    int nullsAfterCr = 0; // 0-255
    std::string blinkOnDelimiter; // as typed (Latin-1 bytes)
    std::string blinkOffDelimiter;
    bool dataLogging = false;
    int maxDataLogEntries = 0; // 0-3060
    int relayEnergized = 0; // 0-255
    std::array<int, 3> relayOnTime {}; // hour, minute, second
    std::array<int, 3> relayOffTime {};
    int displaySaverTimeout = 0; // 0-23
    bool printTimeDate = false;
    int clearFifoMessage = 0; // 0-65535
    bool operator==(const GeneralPageForm&) const = default;
};

// The spin ranges of the page's numbers.
struct GeneralRange {
    int low;
    int high;
};
inline constexpr GeneralRange kIntervalRange {0, 99};
inline constexpr GeneralRange kChainIntervalRange {1, 255};
inline constexpr GeneralRange kByteRange {0, 255};
inline constexpr GeneralRange kDataLogEntriesRange {0, 3060};
inline constexpr GeneralRange kDisplaySaverRange {0, 23};
inline constexpr GeneralRange kMessageNumberRange {0, 65535};

GeneralPageForm generalPageFromAttributes(const CSystemAttributes& attributes);

enum class GeneralPageField { None, BlinkOnDelimiter, BlinkOffDelimiter };

struct GeneralPageCheck {
    bool ok = true;
    std::string message;
    GeneralPageField focus = GeneralPageField::None;
};

// The page refuses to close while a delimiter is blank after trimming spaces (the OFF delimiter
// is tested first) or while both are the same character. A delimiter is its first character
// after trimming.
GeneralPageCheck validateGeneralPage(const GeneralPageForm& form);

// Stores every field into the attributes; false, changing nothing, when the check fails.
// Numbers outside their ranges (which the spins cannot produce) are clamped.
bool storeGeneralPage(const GeneralPageForm& form, CSystemAttributes& attributes);

} // namespace qvr
