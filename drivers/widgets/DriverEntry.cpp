/*
 * Holds the shared bodies of the plug-in exports. driverInfo finds a driver's entry by kind.
 * runDriverDialog shows one PlcPageDialog over a PlcEditor and writes the block back only after a
 * successful commit. setDriverDefaults writes a default attribute set into the block.
 */
#include "drivers/widgets/DriverEntry.h"

#include <QApplication>

namespace qvr::plc {

const PlcDriverInfo& driverInfo(PlcDriverKind kind)
{
    for (const auto& driver : plcDrivers()) {
        if (driver.kind == kind)
            return driver;
    }
    // An unknown kind falls back to the first entry, so plcDrivers() must not be empty for front()
    // to be valid.
    return plcDrivers().front();
}

unsigned char runDriverDialog(
    PlcDriverKind kind, const FormSetup& form, unsigned char* block, unsigned char isQVRD)
{
    if (!block || !canShowDialogs())
        return 0;
    const PlcDriverInfo& driver = driverInfo(kind);
    PlcEditor editor(driver, block, isQVRD != 0);
    PlcPageDialog dialog(editor.page(), isQVRD != 0, form, driver.helpTopic, QApplication::activeWindow());
    // commitPage returns an error when it refuses to pack. That error also gives 0, leaving the
    // block unwritten.
    if (dialog.exec() != QDialog::Accepted || editor.commitPage())
        return 0;
    editor.writeBack(block);
    return 1;
}

unsigned char setDriverDefaults(unsigned char* block)
{
    if (!block)
        return 0;
    // A value-initialised attribute set is written over the block.
    PlcAttributeSet {}.toBlock(block);
    return 1;
}

} // namespace qvr::plc
