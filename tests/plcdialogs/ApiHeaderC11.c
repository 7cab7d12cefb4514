/* The driver contract compiles as strict C11 and its declarations are usable from C. */
#include "drivers/common/PlcDriverApi.h"

unsigned char plcApiFromC(unsigned char* block)
{
    PlcDisplaySystemAttribDialogFn dialog = DisplaySystemAttribDialog;
    PlcSetDefaultSystemAttribFn defaults = SetDefaultSystemAttrib;
    (void)dialog;
    return (unsigned char)(defaults(block) + Plc_Mfg_Code + Plc_Model_Code + Plc_Protocol_code + Plc_Name[0]
        + PLC_SYSTEM_ATTRIBUTES_SIZE);
}
