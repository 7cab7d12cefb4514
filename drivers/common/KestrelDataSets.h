#pragma once
// What the three Allen-Bradley attribute pages share around the data sets: the groups "Map Data
// Sets to QVR" and "Map Data Sets to PLC" (a check box with its number and starting data set),
// the QVRD box, and their rules. A page record has the int members mapQvr, qvrCount, qvrStart,
// mapPlc, plcCount, plcStart, functionKeys, ledControl and leds.
// [any thread]: plain functions.
#include "drivers/common/RecordPage.h"

#include <optional>

namespace qvr::plc::kestrel {

// The check box, "Number of Data Sets" and "Starting Data Set" of one group: data sets to the
// QVR in offset 4, to the PLC in offset 57 (starting data set kept as its index + 1).
template<class R> std::vector<PlcFieldDef<R>> dataSetDefs(bool toQvr)
{
    using K = PlcFieldKind;
    if (toQvr)
        return {
            {&R::mapQvr, {"Map Data Sets to QVR", "mapQvr", K::Check}, {}},
            {&R::qvrCount,
                {"Map Data Sets to QVR: Number of Data Sets", "qvrCount", K::List, lists::dataSetCounts()},
                bits(4, 0, 3)},
            {&R::qvrStart,
                {"Map Data Sets to QVR: Starting Data Set", "qvrStart", K::List, lists::dataSetStarts()},
                bits(4, 3, 2)},
        };
    return {
        {&R::mapPlc, {"Map Data Sets to PLC", "mapPlc", K::Check}, {}},
        {&R::plcCount,
            {"Map Data Sets to PLC: Number of Data Sets", "plcCount", K::List, lists::dataSetCounts()},
            bits(57, 5, 3)},
        {&R::plcStart,
            {"Map Data Sets to PLC: Starting Data Set", "plcStart", K::List, lists::dataSetStarts()},
            plusOne(57, 2, 3)},
    };
}

// The QVRD box of the Block Transfer and Data Highway pages.
template<class R> std::vector<PlcFieldDef<R>> qvrdBoxDefs()
{
    using K = PlcFieldKind;
    return {
        {&R::functionKeys, {"Function Keys to Map to PLC", "functionKeys", K::List, lists::keyCounts()},
            bits(28, 0, 3)},
        {&R::ledControl, {"LED Control", "ledControl", K::List, lists::ledControl()}, plusOne(54, 5, 2)},
        {&R::leds, {"LEDs to Control", "leds", K::List, lists::keyCounts()}, bits(28, 3, 3)},
    };
}

template<class R> void append(std::vector<PlcFieldDef<R>>& defs, const std::vector<PlcFieldDef<R>>& more)
{
    defs.insert(defs.end(), more.begin(), more.end());
}

// A group shows ticked when it maps any data set.
template<class R> void readDataSetTicks(R& r)
{
    r.mapQvr = r.qvrCount != 0;
    r.mapPlc = r.plcCount != 0;
}

// An unticked group's lists stand on their first items.
template<class R> void clearUntickedDataSets(R& r)
{
    if (!r.mapQvr)
        r.qvrCount = r.qvrStart = 0;
    if (!r.mapPlc)
        r.plcCount = r.plcStart = 0;
}

// Ticking a group of the Remote I/O pages shows at least one data set.
template<class R> void showOneDataSetWhenTicked(const RecordPage<R>& page, size_t field, R& r)
{
    if (page.is(field, &R::mapQvr) && r.mapQvr && r.qvrCount == 0)
        r.qvrCount = 1;
    if (page.is(field, &R::mapPlc) && r.mapPlc && r.plcCount == 0)
        r.plcCount = 1;
}

// Whether a group's lists are enabled; nullopt for a field outside the groups.
template<class R> std::optional<bool> dataSetEnabled(const RecordPage<R>& page, size_t field)
{
    if (page.is(field, &R::qvrCount) || page.is(field, &R::qvrStart))
        return page.record.mapQvr != 0;
    if (page.is(field, &R::plcCount) || page.is(field, &R::plcStart))
        return page.record.mapPlc != 0;
    return std::nullopt;
}

} // namespace qvr::plc::kestrel
