/*
 * Converts between the stored system attributes and the General page's editable form, and guards
 * the way back. generalPageFromAttributes copies every field out and turns each delimiter byte
 * into a one-character string. validateGeneralPage looks only at the two delimiters.
 * storeGeneralPage runs that check before touching anything; when it passes, it writes every field
 * back, clamping numbers into their ranges and reducing each delimiter to its first non-space
 * byte.
 */
#include "project/GeneralPageRules.h"

#include <algorithm>

namespace qvr {

namespace {

std::string trimmedSpaces(const std::string& text)
{
    // Only the space character is trimmed; tabs and other whitespace stay. An empty or all-space
    // string yields empty, which validation reports as blank.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // The length runs from the first to the last non-space byte: for "  x y " first is 2 and last
    // is 4, giving "x y".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

uint8_t clampedByte(int value, GeneralRange range)
{
    // Every range passed here tops out at 255 or lower, so the cast after clamping cannot
    // truncate. For example, 150 in kIntervalRange gives 99 and -3 gives 0.
    return static_cast<uint8_t>(std::clamp(value, range.low, range.high));
}

std::string delimiterText(uint8_t character)
{
    // A zero byte becomes a one-character string holding '\0', not an empty string, so it does not
    // count as blank.
    return std::string(1, static_cast<char>(character));
}

} // namespace

GeneralPageForm generalPageFromAttributes(const CSystemAttributes& a)
{
    GeneralPageForm f;
    f.blinkOnInterval = a.blinkOnInterval;
    f.blinkOffInterval = a.blinkOffInterval;
    f.upScrollInterval = a.upScrollInterval;
    f.leftScrollInterval = a.leftScrollInterval;
    f.chainInterval = a.chainInterval;
    f.nullsAfterCr = a.nullsAfterCr;
    f.blinkOnDelimiter = delimiterText(a.blinkOnDelimiter);
    f.blinkOffDelimiter = delimiterText(a.blinkOffDelimiter);
    f.dataLogging = a.dataLogging;
    f.maxDataLogEntries = a.maxDataLogEntries;
    f.relayEnergized = a.relayEnergized;
    for (size_t i = 0; i < 3; ++i) {
        f.relayOnTime[i] = a.relayOnTime[i];
        f.relayOffTime[i] = a.relayOffTime[i];
    }
    f.displaySaverTimeout = a.displaySaverTimeout;
    f.printTimeDate = a.printTimeDate;
    f.clearFifoMessage = a.clearFifoMessage;
    return f;
}

GeneralPageCheck validateGeneralPage(const GeneralPageForm& form)
{
    const std::string on = trimmedSpaces(form.blinkOnDelimiter);
    const std::string off = trimmedSpaces(form.blinkOffDelimiter);
    // OFF is tested before ON, so when both are blank the OFF message and focus are returned.
    if (off.empty())
        return {false, gentext::kBlinkOffBlank, GeneralPageField::BlinkOffDelimiter};
    if (on.empty())
        return {false, gentext::kBlinkOnBlank, GeneralPageField::BlinkOnDelimiter};
    // Only the first characters are compared: "ab" and "ac" are refused although the strings
    // differ, while "a" and "ba" pass.
    if (on.front() == off.front())
        return {false, gentext::kDelimitersEqual, GeneralPageField::BlinkOnDelimiter};
    return {};
}

bool storeGeneralPage(const GeneralPageForm& form, CSystemAttributes& a)
{
    // The check runs before any write, so a refused form leaves every attribute as it was.
    if (!validateGeneralPage(form).ok)
        return false;
    a.blinkOnInterval = clampedByte(form.blinkOnInterval, kIntervalRange);
    a.blinkOffInterval = clampedByte(form.blinkOffInterval, kIntervalRange);
    a.upScrollInterval = clampedByte(form.upScrollInterval, kIntervalRange);
    a.leftScrollInterval = clampedByte(form.leftScrollInterval, kIntervalRange);
    a.chainInterval = clampedByte(form.chainInterval, kChainIntervalRange);
    a.nullsAfterCr = clampedByte(form.nullsAfterCr, kByteRange);
    // front() relies on the validation above having refused an empty trimmed delimiter; any
    // characters after the first are dropped.
    a.blinkOnDelimiter = static_cast<uint8_t>(trimmedSpaces(form.blinkOnDelimiter).front());
    a.blinkOffDelimiter = static_cast<uint8_t>(trimmedSpaces(form.blinkOffDelimiter).front());
    a.dataLogging = form.dataLogging;
    // Clamped as int before narrowing, so any form value ends up within 0..3060 in the 16-bit
    // field.
    a.maxDataLogEntries = static_cast<uint16_t>(
        std::clamp(form.maxDataLogEntries, kDataLogEntriesRange.low, kDataLogEntriesRange.high));
    a.relayEnergized = clampedByte(form.relayEnergized, kByteRange);
    // Hours clamp to 0..23, and minutes and seconds to 0..59, following the hour, minute, second
    // order of the arrays.
    constexpr std::array<GeneralRange, 3> timeRanges {
        GeneralRange {0, 23}, GeneralRange {0, 59}, GeneralRange {0, 59}};
    for (size_t i = 0; i < 3; ++i) {
        a.relayOnTime[i] = clampedByte(form.relayOnTime[i], timeRanges[i]);
        a.relayOffTime[i] = clampedByte(form.relayOffTime[i], timeRanges[i]);
    }
    a.displaySaverTimeout = clampedByte(form.displaySaverTimeout, kDisplaySaverRange);
    a.printTimeDate = form.printTimeDate;
    a.clearFifoMessage = static_cast<uint16_t>(
        std::clamp(form.clearFifoMessage, kMessageNumberRange.low, kMessageNumberRange.high));
    return true;
}

} // namespace qvr
