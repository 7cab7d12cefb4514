/*
 * Builds the S908 Remote I/O page from the seven shared lists, with long labels, plus a 0-15 drop
 * number in the low five bits of offset 30.
 */
#include "drivers/common/PloverPage.h"

namespace qvr::plc {

namespace {

using R = PloverRecord;

std::vector<PlcFieldDef<R>> ploverDefs()
{
    auto defs = sharedListDefs<R>(false, bits(4, 3, 2), plusOne(57, 2, 3));
    defs.push_back({&R::dropNumber, {"Drop Number", "dropNumber", PlcFieldKind::List, lists::numbers(0, 15)},
        bits(30, 0, 5)});
    return defs;
}

} // namespace

PloverPage::PloverPage()
    : SharedListsPage<R>(ploverDefs(), {4, 28, 30, 54, 57})
{
}

} // namespace qvr::plc
