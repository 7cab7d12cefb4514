#pragma once
// The Allen-Bradley "AB Data Highway" attribute page as a value model.
// [any thread]: a plain object.
#include "drivers/common/RecordPage.h"

namespace qvr::plc {

struct KestrelDataHighwayRecord {
    int protocol, plcType, panelStation, plcStation, asyncData, dhBaud;
    int mapQvr, qvrCount, qvrStart, mapPlc, plcCount, plcStart;
    int functionKeys, ledControl, leds;
    int dhRead, readWord, readFile, readElement;
    int dhWrite, writeWord, writeFile, writeElement;
};

class KestrelDataHighwayPage : public RecordPage<KestrelDataHighwayRecord> {
public:
    static constexpr int kDataHighway = 0; // the buttons of "Protocol"
    static constexpr int kDataHighwayPlus = 1;

    KestrelDataHighwayPage();
    const char* title() const override { return "AB Data Highway"; }
    bool isEnabled(size_t field, bool isQVRD) const override;

protected:
    void decodeRest(const PlcAttributeSet& set) override;
    void encodeRest(PlcAttributeSet& set) const override;
    void normalize(bool isQVRD) override;
};

} // namespace qvr::plc
