/*
 * Describes the GE Genius Remote I/O page as a table of field definitions over WrenRecord. The
 * shared list fields come first, then the page's own fields, each tied to its place in the
 * attribute set through plusOne, bits, byteAt or word. The table and a list of indices go to the
 * SharedListsPage base. validateRules adds the one rule the list of items cannot express on its
 * own.
 */
#include "drivers/common/WrenPage.h"

namespace qvr::plc {

namespace {

using R = WrenRecord;
using K = PlcFieldKind;

std::vector<PlcFieldDef<R>> wrenDefs()
{
    // The QVR starting data set is kept as its index + 1 in two bits.
    auto defs = sharedListDefs<R>(true, plusOne(4, 3, 2), plusOne(57, 2, 3));
    // Each entry pairs a record member with its label, key, kind, and items or range, then its
    // placement; serial bus address, Zora ID and destination address use the same plusOne
    // placement as the data set.
    const std::vector<PlcFieldDef<R>> own = {
        {&R::serialBusAddress, {"Serial Bus Address", "serialBusAddress", K::List, lists::numbers(1, 30)},
            plusOne(30, 0, 8)},
        {&R::baudRate, {"Baud Rate", "baudRate", K::List, {"153.6E", "153.6S", "76.8", "38.4"}},
            bits(4, 5, 3)},
        {&R::broadcastLength,
            {"Broadcast Control Data Length", "broadcastLength", K::List, lists::numbers(0, 16)}, byteAt(31)},
        {&R::directedLength,
            {"Directed Control Data Length", "directedLength", K::List, lists::numbers(0, 16)}, byteAt(32)},
        {&R::zoraId, {"Zora QVR ID Number", "zoraId", K::List, lists::numbers(1, 30)}, plusOne(33, 0, 8)},
        {&R::destinationAddress,
            {"Destination Serial Bus Address", "destinationAddress", K::List, lists::numbers(1, 31)},
            plusOne(58, 0, 8)},
        {&R::pollTime, {"Read Diagram Poll Time (0-255)", "pollTime", K::Number, {}, 0, 255}, byteAt(59)},
        {&R::inputRegisterOffset,
            {"Input Register Offset (0-65535)", "inputRegisterOffset", K::Number, {}, 0, 65535},
            word(27, 13)},
        {&R::outputRegisterOffset,
            {"Output Register Offset (0-65535)", "outputRegisterOffset", K::Number, {}, 0, 65535},
            word(56, 55)},
    };
    // Appending keeps the shared fields at the front, in the order sharedListDefs returned them.
    defs.insert(defs.end(), own.begin(), own.end());
    return defs;
}

} // namespace

// The definitions are built afresh for each page.
WrenPage::WrenPage()
    : SharedListsPage<R>(wrenDefs(), {4, 13, 27, 28, 30, 31, 32, 33, 54, 55, 56, 57, 58, 59})
{
}

// qvrStart is a list index, so 0, 1 and 2 stand for data sets 1 to 3; index 3 is the fourth item.
std::optional<PlcFieldError> WrenPage::validateRules() const
{
    // Two bits hold the index + 1 of 1..3; a fourth item would read back as the first.
    if (record.qvrStart > 2)
        return PlcFieldError {indexOf(&R::qvrStart),
            "\"Starting Data Set Number\" 4 cannot be stored by the GE Genius Remote I/O interface: "
            "choose 1, 2 or 3."};
    // No other cross-field rule applies to this page, so validation passes.
    return std::nullopt;
}

} // namespace qvr::plc
