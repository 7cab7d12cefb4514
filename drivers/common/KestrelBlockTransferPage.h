/*
 * Declares a record of plain ints, one per control of the Block Transfer page, and the page that
 * maps it to and from a PlcAttributeSet. The page overrides items so the rack lists follow the PLC
 * type, and it overrides the decode, encode and normalize hooks for the values the field table
 * cannot place.
 */
#pragma once
// The Allen-Bradley "Remote I/O Block Transfer" attribute page as a value model.
// [any thread]: a plain object.
#include "drivers/common/RecordPage.h"

namespace qvr::plc {

// Holds list indexes and 0/1 ticks. blockWrite, writeActive, baud, mapQvr and mapPlc have no bits
// of their own.
struct KestrelBlockTransferRecord {
    int plcType, baud, commandMode;
    int mapQvr, qvrCount, qvrStart, mapPlc, plcCount, plcStart;
    int functionKeys, ledControl, leds;
    int blockWrite, writeActive, writeBoxRack, writeBoxGroup, writeBoxModule, writeBoxPartial;
    int blockRead, readBoxRack, readBoxGroup, readBoxModule, readBoxPartial;
    int readRack, readGroup, readModule, readPartial;
    int writeRack, writeGroup, writeModule, writePartial;
};

class KestrelBlockTransferPage : public RecordPage<KestrelBlockTransferRecord> {
public:
    KestrelBlockTransferPage();
    const char* title() const override { return "Remote I/O Block Transfer"; }
    std::vector<std::string> items(size_t field) const override;
    bool isEnabled(size_t field, bool isQVRD) const override;

protected:
    void decodeRest(const PlcAttributeSet& set) override;
    void encodeRest(PlcAttributeSet& set) const override;
    void normalize(bool isQVRD) override;
    void onChanged(size_t field) override;

private:
    bool isRack(size_t field) const;
};

} // namespace qvr::plc
