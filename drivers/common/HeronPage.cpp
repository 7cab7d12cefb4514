/*
 * Builds the Heron driver's dialog page: the shared list fields, followed by this page's own
 * fields, each entry giving a caption, a key, a kind with range or choice list, and where the
 * value sits in the driver block (byteAt, word, bits, inverted). The page adds two rules on top of
 * the shared ones. Each table offset is editable only while its global data box is ticked. Ticking
 * that box, whether in the dialog or when the dialog opens, sets the offset to 0.
 */
#include "drivers/common/HeronPage.h"

namespace qvr::plc {

namespace {

using R = HeronRecord;
using K = PlcFieldKind;

std::vector<PlcFieldDef<R>> heronDefs()
{
    // The shared list fields come first; the page's own fields are appended after them in the
    // order listed below.
    auto defs = sharedListDefs<R>(false, bits(4, 3, 2), bits(57, 2, 3));
    // One choice list serves both the output and the input table offset.
    const auto offsets = lists::numbers(0, 16);
    // address(1) gives "MB+ Address Byte 1 (0-255)".
    auto address = [](int n) { return "MB+ Address Byte " + std::to_string(n) + " (0-255)"; };
    const std::vector<PlcFieldDef<R>> own = {
        {&R::address1, {address(1), "address1", K::Number, {}, 0, 255}, byteAt(13)},
        {&R::address2, {address(2), "address2", K::Number, {}, 0, 255}, byteAt(30)},
        {&R::address3, {address(3), "address3", K::Number, {}, 0, 255}, byteAt(31)},
        {&R::address4, {address(4), "address4", K::Number, {}, 0, 255}, byteAt(32)},
        {&R::address5, {address(5), "address5", K::Number, {}, 0, 255}, byteAt(33)},
        {&R::startInputRegister,
            {"Starting Input Register (1-65535)", "startInputRegister", K::Number, {}, 1, 65535},
            word(55, 56)},
        {&R::startOutputRegister,
            {"Starting Output Register (1-65535)", "startOutputRegister", K::Number, {}, 1, 65535},
            word(58, 59)},
        {&R::readPlcOutputs, {"Read PLC Outputs", "readPlcOutputs", K::Check}, inverted(28, 7)},
        {&R::setPlcInputs, {"Set PLC Inputs", "setPlcInputs", K::Check}, inverted(28, 6)},
        {&R::processAscii, {"Process ASCII Data", "processAscii", K::Check}, bits(54, 7, 1)},
        {&R::processSlaveCommands, {"Process Slave Commands", "processSlaveCommands", K::Check},
            bits(4, 5, 1)},
        {&R::receiveGlobal, {"Receive Global Data", "receiveGlobal", K::Check}, bits(4, 7, 1)},
        {&R::outputTableOffset, {"Output Table Offset", "outputTableOffset", K::List, offsets},
            bits(27, 0, 6)},
        {&R::sendGlobal, {"Send Global Data", "sendGlobal", K::Check}, bits(4, 6, 1)},
        {&R::inputTableOffset, {"Input Table Offset", "inputTableOffset", K::List, offsets}, bits(61, 0, 6)},
    };
    defs.insert(defs.end(), own.begin(), own.end());
    return defs;
}

} // namespace

HeronPage::HeronPage()
    : SharedListsPage<R>(heronDefs(), {4, 13, 27, 28, 30, 31, 32, 33, 54, 55, 56, 57, 58, 59, 61})
{
}

bool HeronPage::isEnabled(size_t field, bool isQVRD) const
{
    // The output table offset follows Receive Global Data and the input table offset follows Send
    // Global Data; every other field falls back to the shared rules.
    if (is(field, &R::outputTableOffset))
        return record.receiveGlobal != 0;
    if (is(field, &R::inputTableOffset))
        return record.sendGlobal != 0;
    return SharedListsPage<R>::isEnabled(field, isQVRD);
}

void HeronPage::onChanged(size_t field)
{
    // Ticking a global data box starts its table offset at 0.
    if (is(field, &R::receiveGlobal) && record.receiveGlobal)
        record.outputTableOffset = 0;
    // Only a tick resets the offset; unticking leaves it as it was, disabled by isEnabled.
    if (is(field, &R::sendGlobal) && record.sendGlobal)
        record.inputTableOffset = 0;
}

void HeronPage::onOpened()
{
    // The same rule runs when the dialog opens, Receive first, then Send: a ticked box shows its
    // offset as 0 whatever the block held, and OK stores that 0.
    onChanged(*find("Receive Global Data"));
    onChanged(*find("Send Global Data"));
}

} // namespace qvr::plc
