// The exports of the Allen-Bradley driver plug-in.
#include "drivers/common/PlcDriverApi.h"
#include "drivers/kestrel/KestrelDialog.h"
#include "drivers/widgets/DriverEntry.h"

#include <QApplication>

using namespace qvr::plc;

extern "C" {

// Exported unmangled, like every plug-in's identity symbols.
const unsigned char Plc_Mfg_Code = 1;
const unsigned char Plc_Model_Code = 5;
const char Plc_Name[] = "Allen-Bradley";
const unsigned char Plc_Protocol_code = 0;

// This driver needs its own mode dialog, so it builds the editor itself instead of calling
// runDriverDialog.
unsigned char DisplaySystemAttribDialog(unsigned char* block, unsigned char isQVRD)
{
    if (!block || !canShowDialogs())
        return 0;
    // The dialog and any page it opens edit this editor's attribute set; the block is written only
    // after OK.
    PlcEditor editor(driverInfo(PlcDriverKind::Kestrel), block, isQVRD != 0);
    KestrelDialog dialog(editor, QApplication::activeWindow());
    // Cancel returns 0 here, before writeBack is reached.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    editor.writeBack(block);
    return 1;
}

unsigned char SetDefaultSystemAttrib(unsigned char* block)
{
    // The defaults are shared with every other driver.
    return setDriverDefaults(block);
}

} // extern "C"
