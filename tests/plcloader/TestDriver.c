/* A stand-in driver for the loader's tests: its codes and behaviour come from the build. The
 * defaults write TAG at offset 4 so a test can tell which library ran; the dialog writes TAG at
 * offset 13 and answers OK (or, with CANCELS, scribbles on the block and answers Cancel). */
#include "drivers/common/PlcDriverApi.h"

const unsigned char Plc_Mfg_Code = MFG;
const unsigned char Plc_Model_Code = MODEL;
const char Plc_Name[] = "Test driver";
const unsigned char Plc_Protocol_code = 0;

#ifndef WITHOUT_DIALOG
unsigned char DisplaySystemAttribDialog(unsigned char* block, unsigned char isQVRD)
{
    block[13] = TAG;
    block[27] = isQVRD;
#ifdef CANCELS
    block[0] = 0xFF;
    return 0;
#else
    return 1;
#endif
}
#endif

unsigned char SetDefaultSystemAttrib(unsigned char* block)
{
    block[4] = TAG;
    return 1;
}
