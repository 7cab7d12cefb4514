/*
 * Implements the value checks, OK validation and key lookup shared by every page, and the
 * conversion between a field's value and its stored bits. checkValue works from the field's kind
 * and the items the page shows now. validate runs checkValue over each field in order, then the
 * page's own rules.
 */
#include "drivers/common/PlcPage.h"
#include "drivers/common/RecordPage.h"

namespace qvr::plc {

std::optional<std::string> PlcPage::checkValue(size_t field, int value) const
{
    const PlcFieldInfo& info = fields()[field];
    switch (info.kind) {
    case PlcFieldKind::List:
    case PlcFieldKind::Radio: {
        const auto shown = items(field);
        if (value >= 0 && static_cast<size_t>(value) < shown.size())
            return std::nullopt;
        std::string allowed;
        for (size_t i = 0; i < shown.size(); ++i)
            allowed += (i ? ", " : "") + (info.kind == PlcFieldKind::List ? std::to_string(i) + "=" : "")
                + shown[i];
        return info.kind == PlcFieldKind::List ? "choose the index of an item (" + allowed + ")"
                                               : "choose one of " + allowed;
    }
    case PlcFieldKind::Check:
        if (value == 0 || value == 1)
            return std::nullopt;
        return "tick (1) or clear (0)";
    case PlcFieldKind::Number:
        if (value >= info.min && value <= info.max)
            return std::nullopt;
        return rangeMessage(info.min, info.max);
    case PlcFieldKind::Octal:
        if (value >= info.min && value <= info.max)
            return std::nullopt;
        return "Enter a valid Octal Destination Station Address";
    }
    return std::nullopt;
}

std::optional<PlcFieldError> PlcPage::validate() const
{
    for (size_t i = 0; i < fields().size(); ++i) {
        // Disabled fields are checked too, and only the first failure is reported.
        if (auto message = checkValue(i, value(i)))
            return PlcFieldError {i, *message};
    }
    return validateRules();
}

std::optional<size_t> PlcPage::find(std::string_view key) const
{
    for (size_t i = 0; i < fields().size(); ++i) {
        if (fields()[i].key == key)
            return i;
    }
    return std::nullopt;
}

namespace {

uint8_t mask(uint8_t width)
{
    // Used only with widths below 8: mask(3) is 7.
    return static_cast<uint8_t>((1u << width) - 1u);
}

} // namespace

int readPlaced(const PlcAttributeSet& set, const PlcFieldInfo& info, const PlcPlacement& place)
{
    if (place.store == PlcStore::Word)
        return (set.at(place.offset) << 8) | set.at(place.offset2);
    const int raw
        = place.width >= 8 ? set.at(place.offset) : (set.at(place.offset) >> place.shift) & mask(place.width);
    int value = raw;
    if (place.store == PlcStore::PlusOne)
        value = raw == 0 ? 0 : raw - 1;
    else if (place.store == PlcStore::Inverted)
        value = raw == 0 ? 1 : 0;
    const bool chosen = info.kind == PlcFieldKind::List || info.kind == PlcFieldKind::Radio;
    // A value beyond the field's items, such as raw 6 for a five-item list, reads as index 0.
    if (chosen && static_cast<size_t>(value) >= info.items.size())
        return 0;
    return value;
}

void writePlaced(PlcAttributeSet& set, const PlcPlacement& place, int value)
{
    if (place.store == PlcStore::Word) {
        set.at(place.offset) = static_cast<uint8_t>(value >> 8);
        set.at(place.offset2) = static_cast<uint8_t>(value);
        return;
    }
    int stored = value;
    if (place.store == PlcStore::PlusOne)
        stored = value + 1;
    else if (place.store == PlcStore::Inverted)
        stored = value ? 0 : 1;
    if (place.width >= 8) {
        set.at(place.offset) = static_cast<uint8_t>(stored);
        return;
    }
    uint8_t& byte = set.at(place.offset);
    const uint8_t bitsMask = static_cast<uint8_t>(mask(place.width) << place.shift);
    // Only the field's bits change: width 3 at shift 5 gives mask 0xE0, so storing 2 puts 010 in
    // bits 5-7 and leaves bits 0-4 as they were.
    byte = static_cast<uint8_t>((byte & ~bitsMask) | ((stored << place.shift) & bitsMask));
}

} // namespace qvr::plc
