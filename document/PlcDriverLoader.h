#pragma once
// Finding, calling and freeing the PLC driver plug-ins. A driver is a shared library ("*.so")
// in the program's own driver folder whose exported Plc_Mfg_Code and Plc_Model_Code equal the
// master model's PLC codes in the panel catalogue. Each operation loads the driver, calls it
// on the 64-byte system attributes block and unloads it before it returns; nothing of a driver
// outlives the call.
//
// Only the folders given to the loader are searched - by default the program's own driver
// folder - never the current directory or a project's folder, so a library placed beside a
// project is never loaded. Files are tried in name order; the first matching library wins. A
// library that is not a complete shared object of this computer (checked before it is loaded:
// a file cut short would end the program inside the loader), cannot be loaded, or lacks any of
// the six exports of a driver, is skipped - and named, with the reason, in unusable().
// [UI thread]: the driver's dialog runs on the calling thread.
#include "panel/Panel.h"
#include "project/SystemAttributes.h"
#include "project/UserPrompt.h"

#include <filesystem>
#include <string>
#include <vector>

namespace qvr {

// What Edit PLC attributes did.
enum class PlcEditResult {
    NoPlcInterface, // the master has none (manufacturer code 255): nothing loaded
    NoDriver, // no library in the driver folders matched
    Cancelled, // the driver's dialog was cancelled (or could not be shown): attributes unchanged
    Changed, // confirmed with OK: the attributes hold the driver's bytes
};

class PlcDriverLoader {
public:
    // Text shown when a library cannot be unloaded.
    static constexpr const char* kUnableToFree = "Unable to free the dll library";

    // Searches the program's own driver folder.
    PlcDriverLoader();
    explicit PlcDriverLoader(std::vector<std::filesystem::path> folders);

    // lib/qvrpro/drivers beside the folder of the running program (its bin/): the installed
    // drivers, or those of the build tree when the program runs from there.
    static std::filesystem::path programDriverFolder();
    const std::vector<std::filesystem::path>& folders() const { return m_folders; }

    // Shows the master's driver dialog on the attributes; on OK the attributes take the
    // driver's bytes. `prompt` hears of a library that cannot be unloaded.
    PlcEditResult EditPlcAttributes(
        const PANELDETAILS& master, CSystemAttributes& attributes, IUserPrompt& prompt) const;
    // Resets the driver-owned bytes to the driver's defaults. True when a driver was applied or
    // the master has no PLC interface; false when no driver matched (attributes unchanged).
    bool ApplyPlcDefaults(
        const PANELDETAILS& master, CSystemAttributes& attributes, IUserPrompt& prompt) const;
    // Whether a driver for the master's codes is present (false for a master without PLC).
    bool HasDriver(const PANELDETAILS& master) const;

    // The libraries the last search had to skip, one line each: "<file>: <why>" (the loader's
    // own words, or the export it lacks). Empty when every library could be looked at.
    const std::vector<std::string>& unusable() const { return m_unusable; }

private:
    struct Driver;
    // Calls `use` with the first matching driver; false when none matched.
    template<class Use> bool withDriver(const PANELDETAILS& master, IUserPrompt* prompt, Use&& use) const;
    std::vector<std::filesystem::path> candidates() const;

    std::vector<std::filesystem::path> m_folders;
    mutable std::vector<std::string> m_unusable;
};

} // namespace qvr
