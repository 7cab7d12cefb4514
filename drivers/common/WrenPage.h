#pragma once
// The GE Genius Remote I/O dialog "GE Genius Remote I/O" as a value model.
// [any thread]: a plain object.
#include "drivers/common/SharedListsPage.h"

namespace qvr::plc {

struct WrenRecord {
    int plcCount, plcStart, qvrCount, qvrStart, functionKeys, ledControl, leds;
    int serialBusAddress, baudRate, broadcastLength, directedLength, zoraId, destinationAddress;
    int pollTime, inputRegisterOffset, outputRegisterOffset;
};

class WrenPage : public SharedListsPage<WrenRecord> {
public:
    WrenPage();
    const char* title() const override { return "GE Genius Remote I/O"; }

protected:
    std::optional<PlcFieldError> validateRules() const override;
};

} // namespace qvr::plc
