// The exports of the Modicon ModbusPlus driver plug-in.
#include "drivers/common/PlcDriverApi.h"
#include "drivers/widgets/DriverEntry.h"

#include "ui_HeronDialog.h"

using namespace qvr::plc;

extern "C" {

// extern "C" keeps these symbol names unmangled, so each can be looked up in the plug-in by its
// plain name.
const unsigned char Plc_Mfg_Code = 3;
const unsigned char Plc_Model_Code = 2;
const char Plc_Name[] = "Modicon ModbusPlus";
const unsigned char Plc_Protocol_code = 0;

unsigned char DisplaySystemAttribDialog(unsigned char* block, unsigned char isQVRD)
{
    // runDriverDialog does the null-block and QApplication checks and shows the Heron form.
    return runDriverDialog(PlcDriverKind::Heron, formOf<Ui::HeronDialog>(), block, isQVRD);
}

unsigned char SetDefaultSystemAttrib(unsigned char* block)
{
    // The defaults are the same for every driver.
    return setDriverDefaults(block);
}

} // extern "C"
