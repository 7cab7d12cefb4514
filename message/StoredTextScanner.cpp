#include "message/StoredTextScanner.h"

#include <array>

namespace qvr {
namespace {

using namespace textcode;

constexpr std::array<ClockField, 3> kTimeFieldsLongestFirst
    = {ClockField::TimeHms, ClockField::TimeHm, ClockField::TimeH};
constexpr std::array<ClockField, 3> kDateFieldsLongestFirst
    = {ClockField::DateDmy, ClockField::DateDm, ClockField::DateD};

// Whether a run of n field bytes is a sum of field lengths: time fields are 2, 5 or 8 long (every
// n but 1 and 3), date fields 2, 6 or 9 long (every even n, and odd n from 9 on).
bool runSplitsIntoFields(uint8_t code, size_t n)
{
    if (n == 0)
        return true;
    if (code == kTimeField)
        return n >= 2 && n != 3;
    return n % 2 == 0 ? n >= 2 : n >= 9;
}

// The field that starts a run of n bytes: the longest that leaves a run which still splits into
// fields, or failing that the longest that fits; nullopt when none fits.
std::optional<ClockField> firstFieldOfRun(uint8_t code, size_t n)
{
    const auto& fields = code == kTimeField ? kTimeFieldsLongestFirst : kDateFieldsLongestFirst;
    std::optional<ClockField> longestFitting;
    for (ClockField field : fields) {
        const size_t length = static_cast<size_t>(clockFieldInfo(field).length);
        if (length > n)
            continue;
        if (!longestFitting)
            longestFitting = field;
        if (runSplitsIntoFields(code, n - length))
            return field;
    }
    return longestFitting;
}

} // namespace

bool StoredTextScanner::next(TextItem& item)
{
    if (m_pos >= m_text.size())
        return false;
    item = TextItem {};
    item.offset = m_pos;
    if (!nextCode(item) && !nextField(item)) {
        const auto byte = static_cast<uint8_t>(m_text[m_pos]);
        item.length = 1;
        if (byte >= kFirstControl && byte <= kLastControl) {
            item.kind = TextItemKind::Control;
            item.value = byte;
        } else if (byte >= kFirstDataset && byte <= kLastDataset) {
            item.kind = TextItemKind::Dataset;
            item.value = byte;
        } else if (byte == kLineEnd) {
            item.kind = TextItemKind::LineEnd;
            item.lastByte = m_pos + 1 == m_text.size();
        } else {
            item.kind = TextItemKind::Character;
            item.blink = (byte & kBlinkBit) != 0;
            item.value = static_cast<uint8_t>(byte & ~kBlinkBit);
        }
    }
    m_pos += item.length;
    return true;
}

// Colour (0x1B 'C' '1'..'3') is tried before size (0x1B '0'..'4').
bool StoredTextScanner::nextCode(TextItem& item)
{
    const size_t left = m_text.size() - m_pos;
    if (static_cast<uint8_t>(m_text[m_pos]) != kEscape || left < 2)
        return false;
    const char second = m_text[m_pos + 1];
    if (left >= 3 && second == static_cast<char>(kColourLetter)) {
        const char digit = m_text[m_pos + 2];
        if (digit >= '1' && digit <= '3') {
            item.kind = TextItemKind::Colour;
            item.value = static_cast<uint8_t>(digit - kColourDigitBase);
            item.length = 3;
            return true;
        }
    }
    if (second >= '0' && second <= '4') {
        item.kind = TextItemKind::Size;
        item.value = static_cast<uint8_t>(second - kSizeDigitBase + 1);
        item.length = 2;
        return true;
    }
    return false;
}

bool StoredTextScanner::nextField(TextItem& item)
{
    const auto code = static_cast<uint8_t>(m_text[m_pos]);
    if (code != kTimeField && code != kDateField)
        return false;
    const std::optional<ClockField> field = firstFieldOfRun(code, fieldRunLength(code));
    if (!field)
        return false;
    item.kind = TextItemKind::Clock;
    item.clockField = *field;
    item.length = static_cast<size_t>(clockFieldInfo(*field).length);
    return true;
}

// Bytes of the run from m_pos on; the run's end is remembered so that a long run is measured once.
size_t StoredTextScanner::fieldRunLength(uint8_t code)
{
    if (m_runEnd <= m_pos) {
        m_runEnd = m_pos;
        while (m_runEnd < m_text.size() && static_cast<uint8_t>(m_text[m_runEnd]) == code)
            ++m_runEnd;
    }
    return m_runEnd - m_pos;
}

std::vector<TextItem> scanStoredText(std::string_view text)
{
    std::vector<TextItem> items;
    StoredTextScanner scanner(text);
    TextItem item;
    while (scanner.next(item))
        items.push_back(item);
    return items;
}

} // namespace qvr
