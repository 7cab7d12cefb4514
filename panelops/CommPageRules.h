#pragma once
// The rules of the "Communication" page of the system attributes sheet over a value record of
// its fields: the page edits the project's system attributes directly - the line settings of
// the Computer Interface, terminal, tape and printer, the three input times and the parallel
// port choices.
// [UI thread]
#include "project/SystemAttributes.h"

#include <string>

namespace qvr {

// Spin ranges of the three input times as the page offers them.
inline constexpr int kScanTimeSpinMin = 4;
inline constexpr int kScanTimeSpinMax = 99;
inline constexpr int kDebounceSpinMin = 0;
inline constexpr int kDebounceSpinMax = 99;
inline constexpr int kFifoTimeSpinMin = 0;
inline constexpr int kFifoTimeSpinMax = 255;

namespace texts {
inline constexpr const char* kCommPageScanTime = "Input Scan Time (4-99 ms, 0=Inhibit)";
inline constexpr const char* kCommPageDebounceTime = "Input Debounce Time (1-99 ms)";
inline constexpr const char* kCommPageFifoTime = "Input FIFO Display Time (0-255 sec, 0=Inhibit)";
} // namespace texts

// Combo entries: baud, parity and checksum are the indexes themselves; a stop-bits entry is 0
// for "1" and 1 for "2". The times are the texts of their edit fields.
struct CommPageForm {
    int ciBaud = 0;
    int ciParity = 0;
    int ciStop = 0;
    int ciChecksum = 0;
    int termBaud = 0;
    int termParity = 0;
    int termStop = 0;
    int tapeBaud = 0;
    int printerBaud = 0;
    int printerParity = 0;
    int printerStop = 0;
    std::string debounceTime;
    std::string scanTime;
    std::string fifoDisplayTime;
    int inputLines = 0; // 0 inverted, 1 non-inverted
    int inputSetting = 0; // 0 BCD, 1 binary
    bool operator==(const CommPageForm&) const = default;
};

// The page on opening, from the attribute bytes (a non-zero stop byte selects "2").
CommPageForm commPageFromAttributes(const CSystemAttributes& attributes);

enum class CommPageField { None, ScanTime, DebounceTime, FifoDisplayTime };

struct CommPageCheck {
    bool ok = true;
    std::string message; // the range message of the failing field
    CommPageField focus = CommPageField::None;
};

// OK / Apply: scan time 0 (inhibit) or 4-99, debounce time 1-99, FIFO display time 0-255, in
// that order; the first failing field's message ("Please enter an integer between 1 and 99.").
CommPageCheck validateCommPage(const CommPageForm& form);

// Stores every field into the attributes (stop bits as 1 when "2" is chosen, else 0). Returns
// false, changing nothing, when validateCommPage fails.
bool storeCommPage(const CommPageForm& form, CSystemAttributes& attributes);

} // namespace qvr
