#pragma once
// The Modicon Modbus Plus dialog "drvheron Attributes" as a value model.
// [any thread]: a plain object.
#include "drivers/common/SharedListsPage.h"

namespace qvr::plc {

struct HeronRecord {
    int plcCount, plcStart, qvrCount, qvrStart, functionKeys, ledControl, leds;
    int address1, address2, address3, address4, address5; // "MB+ Address Byte 1" .. 5
    int startInputRegister, startOutputRegister;
    int readPlcOutputs, setPlcInputs, processAscii, processSlaveCommands;
    int receiveGlobal, outputTableOffset, sendGlobal, inputTableOffset;
};

class HeronPage : public SharedListsPage<HeronRecord> {
public:
    HeronPage();
    const char* title() const override { return "drvheron Attributes"; }
    bool isEnabled(size_t field, bool isQVRD) const override;

protected:
    void onChanged(size_t field) override;
    void onOpened() override;
};

} // namespace qvr::plc
