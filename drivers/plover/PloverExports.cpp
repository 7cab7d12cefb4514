// The exports of the Modicon S908 Remote I/O driver plug-in.
#include "drivers/common/PlcDriverApi.h"
#include "drivers/widgets/DriverEntry.h"

#include "ui_PloverDialog.h"

using namespace qvr::plc;

extern "C" {

// Exported unmangled, so each symbol is found in the plug-in by its plain name.
const unsigned char Plc_Mfg_Code = 3;
const unsigned char Plc_Model_Code = 3;
const char Plc_Name[] = "Modicon S908 Remote I/O";
const unsigned char Plc_Protocol_code = 0;

unsigned char DisplaySystemAttribDialog(unsigned char* block, unsigned char isQVRD)
{
    // The guards, the dialog and the write-back all live in runDriverDialog; only the kind and the
    // form are this driver's.
    return runDriverDialog(PlcDriverKind::Plover, formOf<Ui::PloverDialog>(), block, isQVRD);
}

unsigned char SetDefaultSystemAttrib(unsigned char* block)
{
    return setDriverDefaults(block);
}

} // extern "C"
