/*
 * Moves the Communication page's values between the system attribute bytes and a form of combo
 * indexes and edit texts, and checks the three time texts. commPageFromAttributes fills the form
 * when the page opens. validateCommPage checks the scan, debounce and FIFO texts in that order.
 * storeCommPage runs that check again before it writes any byte, so a failing form leaves the
 * attributes untouched. Stop-bit bytes map to combo entries as zero to 0 and any other value to 1,
 * in both directions.
 */
#include "panelops/CommPageRules.h"

#include <optional>

namespace qvr {

namespace {

// A scan time of 0 inhibits scanning and is accepted even though it lies outside the 4-99 spin
// range.
constexpr int kScanInhibit = 0;
// Debounce is checked against these bounds, 1-99, and not against kDebounceSpinMin and
// kDebounceSpinMax.
constexpr int kDebounceMin = 1;
constexpr int kDebounceMax = 99;

// Trims spaces and tabs, then accepts at most six decimal digits, so std::stoi cannot overflow or
// throw. A sign, an inner blank or empty text gives nullopt. Example: " 42 " gives 42, while "-1"
// and "1234567" give nullopt.
std::optional<int> integerOf(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const std::string t = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(t);
}

std::string rangeMessage(int low, int high)
{
    return "Please enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

// Any non-zero combo entry (the "2" choice) is stored as the byte 1.
uint8_t stopByte(int entry)
{
    return entry != 0 ? 1 : 0;
}

} // namespace

CommPageForm commPageFromAttributes(const CSystemAttributes& a)
{
    CommPageForm f;
    f.ciBaud = a.ciBaud;
    f.ciParity = a.ciParity;
    f.ciStop = a.ciStopBits != 0 ? 1 : 0;
    f.ciChecksum = a.ciChecksum;
    f.termBaud = a.termBaud;
    f.termParity = a.termParity;
    f.termStop = a.termStopBits != 0 ? 1 : 0;
    f.tapeBaud = a.tapeBaud;
    f.printerBaud = a.printerBaud;
    f.printerParity = a.printerParity;
    f.printerStop = a.printerStopBits != 0 ? 1 : 0;
    // Each time byte becomes its decimal text; for example, 20 gives "20".
    f.debounceTime = std::to_string(a.inputDebounce);
    f.scanTime = std::to_string(a.inputScan);
    f.fifoDisplayTime = std::to_string(a.fifoDisplayTime);
    f.inputLines = a.parallelInputLines;
    f.inputSetting = a.parallelInputSetting;
    return f;
}

CommPageCheck validateCommPage(const CommPageForm& form)
{
    // The scan time's label offers 0 to inhibit scanning; that is accepted beside 4-99.
    const auto scan = integerOf(form.scanTime);
    // The scan time is accepted when it is 0 or lies in 4-99. Text that does not parse fails here
    // too, with the spin-range message.
    if (!scan || (*scan != kScanInhibit && (*scan < kScanTimeSpinMin || *scan > kScanTimeSpinMax)))
        return {false, rangeMessage(kScanTimeSpinMin, kScanTimeSpinMax), CommPageField::ScanTime};
    const auto debounce = integerOf(form.debounceTime);
    if (!debounce || *debounce < kDebounceMin || *debounce > kDebounceMax)
        return {false, rangeMessage(kDebounceMin, kDebounceMax), CommPageField::DebounceTime};
    const auto fifo = integerOf(form.fifoDisplayTime);
    if (!fifo || *fifo < kFifoTimeSpinMin || *fifo > kFifoTimeSpinMax)
        return {false, rangeMessage(kFifoTimeSpinMin, kFifoTimeSpinMax), CommPageField::FifoDisplayTime};
    return {};
}

bool storeCommPage(const CommPageForm& f, CSystemAttributes& a)
{
    if (!validateCommPage(f).ok)
        return false;
    // Every value is narrowed to a byte. The validation bounds the times to 255 at most, but combo
    // indexes are stored as given.
    const auto byte = [](int value) { return static_cast<uint8_t>(value); };
    // The dereference relies on validateCommPage above, which has already parsed each time text
    // successfully.
    a.inputScan = byte(*integerOf(f.scanTime));
    a.inputDebounce = byte(*integerOf(f.debounceTime));
    a.fifoDisplayTime = byte(*integerOf(f.fifoDisplayTime));
    a.ciBaud = byte(f.ciBaud);
    a.ciParity = byte(f.ciParity);
    a.ciStopBits = stopByte(f.ciStop);
    a.ciChecksum = byte(f.ciChecksum);
    a.termBaud = byte(f.termBaud);
    a.termParity = byte(f.termParity);
    a.termStopBits = stopByte(f.termStop);
    a.tapeBaud = byte(f.tapeBaud);
    a.printerBaud = byte(f.printerBaud);
    a.printerParity = byte(f.printerParity);
    a.printerStopBits = stopByte(f.printerStop);
    a.parallelInputLines = byte(f.inputLines);
    a.parallelInputSetting = byte(f.inputSetting);
    return true;
}

} // namespace qvr
