#pragma once
// What the exports of a single-dialog plug-in do, so that each plug-in only names its driver
// and its form.
// [UI thread]
#include "drivers/common/PlcDrivers.h"
#include "drivers/widgets/PlcPageDialog.h"

namespace qvr::plc {

// DisplaySystemAttribDialog of a single-dialog driver: 1 after OK with the driver-owned bytes
// written back, 0 after Cancel or without a QApplication, the block untouched.
unsigned char runDriverDialog(
    PlcDriverKind kind, const FormSetup& form, unsigned char* block, unsigned char isQVRD);
// SetDefaultSystemAttrib of every driver: every driver-owned byte 0.
unsigned char setDriverDefaults(unsigned char* block);
const PlcDriverInfo& driverInfo(PlcDriverKind kind);

} // namespace qvr::plc
