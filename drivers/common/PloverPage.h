#pragma once
// The Modicon S908 Remote I/O dialog "Modicon D908" as a value model.
// [any thread]: a plain object.
#include "drivers/common/SharedListsPage.h"

namespace qvr::plc {

struct PloverRecord {
    int plcCount, plcStart, qvrCount, qvrStart, functionKeys, ledControl, leds;
    int dropNumber;
};

class PloverPage : public SharedListsPage<PloverRecord> {
public:
    PloverPage();
    const char* title() const override { return "Modicon D908"; }
};

} // namespace qvr::plc
