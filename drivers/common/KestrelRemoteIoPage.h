/*
 * Declares a record of plain ints, one per control of the Remote I/O page, and the page that maps
 * it to and from a PlcAttributeSet. Beyond the shared hooks, the page overrides items for the rack
 * and partial rack lists. It also overrides validateRules to reject rack indexes that do not fit
 * in four bits.
 */
#pragma once
// The Allen-Bradley "AB Remote I/O" attribute page as a value model.
// [any thread]: a plain object.
#include "drivers/common/RecordPage.h"

namespace qvr::plc {

// Holds list indexes and 0/1 ticks. baud, mapQvr and mapPlc have no bits of their own: baud is
// split over two bytes, and the ticks follow the counts.
struct KestrelRemoteIoRecord {
    int plcType, rackActive, plcRack, rackSize, partialStart, dataGroup, controlGroup, baud, commandMode;
    int mapQvr, qvrCount, qvrStart, qvrActive, qvrRack, qvrGroup;
    int mapPlc, plcCount, plcStart, plcMapRack, plcMapGroup;
    int functionKeys, keyRack, keyGroup;
    int ledControl, leds, ledRack, ledGroup, ledActive;
    int readRack, readGroup, readModule, readPartial;
    int writeRack, writeGroup, writeModule, writePartial;
};

class KestrelRemoteIoPage : public RecordPage<KestrelRemoteIoRecord> {
public:
    KestrelRemoteIoPage();
    const char* title() const override { return "AB Remote I/O"; }
    std::vector<std::string> items(size_t field) const override;
    bool isEnabled(size_t field, bool isQVRD) const override;

protected:
    void decodeRest(const PlcAttributeSet& set) override;
    void encodeRest(PlcAttributeSet& set) const override;
    void normalize(bool isQVRD) override;
    void onChanged(size_t field) override;
    std::optional<PlcFieldError> validateRules() const override;

private:
    bool isRack(size_t field) const;
};

} // namespace qvr::plc
