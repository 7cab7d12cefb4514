/* The contract between QVRPro and a PLC driver plug-in: plain C, so that any compiler can build
 * a driver and the host can look every export up by name with dlsym().
 *
 * A driver is a shared library that exports exactly these six symbols and nothing else:
 *   - Plc_Mfg_Code, Plc_Model_Code: the PLC manufacturer and model codes the driver serves; the
 *     host loads the driver whose codes equal those of the master model in the panel catalogue.
 *   - Plc_Name: the PLC family name, for people reading the library (the host shows the
 *     catalogue's name instead).
 *   - Plc_Protocol_code: one byte, always 0; nothing reads it.
 *   - DisplaySystemAttribDialog: shows the driver's modal dialog on the 64-byte system attributes
 *     block, preloaded from the driver-owned bytes. isQVRD non-zero enables the controls that only
 *     a QVRD master has. Returns non-zero after OK (the driver-owned bytes rewritten), 0 after
 *     Cancel (the block untouched). A host without a running QApplication gets 0 and an untouched
 *     block: the dialog needs one, and a command-line host never opens dialogs.
 *   - SetDefaultSystemAttrib: sets every driver-owned byte of the block to the driver's default
 *     and returns 1.
 *
 * Threads and ownership: call from the host's user-interface thread. The block belongs to the
 * host; a driver reads and writes it only during a call and keeps nothing between calls. No
 * pointer into the driver outlives the library being unloaded.
 */
#ifndef QVR_PLC_DRIVER_API_H
#define QVR_PLC_DRIVER_API_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define PLC_DRIVER_EXPORT __attribute__((visibility("default")))
#else
#define PLC_DRIVER_EXPORT
#endif

/* Size of the system attributes block handed to a driver. */
#define PLC_SYSTEM_ATTRIBUTES_SIZE 64

PLC_DRIVER_EXPORT extern const unsigned char Plc_Mfg_Code;
PLC_DRIVER_EXPORT extern const unsigned char Plc_Model_Code;
PLC_DRIVER_EXPORT extern const char Plc_Name[];
PLC_DRIVER_EXPORT extern const unsigned char Plc_Protocol_code;

PLC_DRIVER_EXPORT unsigned char DisplaySystemAttribDialog(unsigned char* block, unsigned char isQVRD);
PLC_DRIVER_EXPORT unsigned char SetDefaultSystemAttrib(unsigned char* block);

/* The host's view of the two functions, for dlsym(). */
typedef unsigned char (*PlcDisplaySystemAttribDialogFn)(unsigned char* block, unsigned char isQVRD);
typedef unsigned char (*PlcSetDefaultSystemAttribFn)(unsigned char* block);

#ifdef __cplusplus
}
#endif

#endif /* QVR_PLC_DRIVER_API_H */
