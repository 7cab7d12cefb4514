#pragma once
// The pattern of the single-dialog drivers (Modbus Plus, S908 Remote I/O, Genius Remote I/O):
// the seven lists they share, with the dependent enabling, the QVRD rule and the LED rule.
// A record of such a driver has the int members plcCount, plcStart, qvrCount, qvrStart,
// functionKeys, ledControl and leds.
// [any thread]: a plain object.
#include "drivers/common/RecordPage.h"

namespace qvr::plc {

template<class Record>
std::vector<PlcFieldDef<Record>> sharedListDefs(
    bool shortLabels, PlcPlacement qvrStart, PlcPlacement plcStart)
{
    using K = PlcFieldKind;
    const char* plcCount = shortLabels ? "# of Data Sets to Map to PLC" : "Number of Data Sets to Map to PLC";
    const char* qvrCount = shortLabels ? "# of Data Sets to Map to QVR" : "Number of Data Sets to Map to QVR";
    return {
        {&Record::plcCount, {plcCount, "plcDataSets", K::List, lists::dataSetCounts()}, bits(57, 5, 3)},
        {&Record::plcStart, {"Starting Data Set", "plcStartingDataSet", K::List, lists::dataSetStarts()},
            plcStart},
        {&Record::qvrCount, {qvrCount, "qvrDataSets", K::List, lists::dataSetCounts()}, bits(4, 0, 3)},
        {&Record::qvrStart,
            {"Starting Data Set Number", "qvrStartingDataSet", K::List, lists::dataSetStarts()}, qvrStart},
        {&Record::functionKeys,
            {"# of Function keys to map to PLC", "functionKeys", K::List, lists::keyCounts()},
            bits(28, 0, 3)},
        {&Record::ledControl, {"LED Control", "ledControl", K::List, lists::ledControl()}, plusOne(54, 5, 2)},
        {&Record::leds, {"# of LEDs controlled by PLC", "leds", K::List, lists::keyCounts()}, bits(28, 3, 3)},
    };
}

template<class Record> class SharedListsPage : public RecordPage<Record> {
public:
    bool isEnabled(size_t field, bool isQVRD) const override
    {
        const Record& r = this->record;
        if (this->is(field, &Record::plcStart))
            return r.plcCount != 0;
        if (this->is(field, &Record::qvrStart))
            return r.qvrCount != 0;
        if (this->is(field, &Record::functionKeys) || this->is(field, &Record::ledControl))
            return isQVRD;
        if (this->is(field, &Record::leds))
            return isQVRD && r.ledControl == kLedControlPlc;
        return true;
    }

protected:
    using RecordPage<Record>::RecordPage;

    void normalize(bool isQVRD) override
    {
        Record& r = this->record;
        // A starting data set means nothing without data sets to map.
        if (r.plcCount == 0)
            r.plcStart = 0;
        if (r.qvrCount == 0)
            r.qvrStart = 0;
        // Without the flag the QVRD lists are only shown, their stored values kept as they are.
        if (isQVRD && r.ledControl != kLedControlPlc)
            r.leds = 0;
    }
};

} // namespace qvr::plc
