/*
 * Finds the PLC driver library for a master model, calls it on the serialized system attributes
 * and unloads it. candidates lists the .so files of the folders; withDriver checks, loads and
 * tests each, handing the first whose two codes match to a callback before closing it. The public
 * operations differ in the callback and in what happens to the block.
 */
#include "document/PlcDriverLoader.h"

#include "base/ProgramFolder.h"
#include "document/SharedObjectCheck.h"
#include "drivers/common/PlcDriverApi.h"

#include <dlfcn.h>

#include <algorithm>
#include <system_error>

namespace qvr {

namespace fs = std::filesystem;

namespace {

// Keep in step with the install folder of the plug-ins (drivers/CMakeLists.txt).
constexpr const char* kDriverFolderFromBin = "../lib/qvrpro/drivers";

// Every driver exports these; the program reads or calls the codes and the two functions.
constexpr const char* kDriverExports[] = {"Plc_Mfg_Code", "Plc_Model_Code", "Plc_Name", "Plc_Protocol_code",
    "DisplaySystemAttribDialog", "SetDefaultSystemAttrib"};

// The first export the library lacks; nullptr when it has them all.
const char* missingExport(void* library)
{
    // Stops at the first absent name, so the recorded reason names one export even when several
    // are missing.
    for (const char* name : kDriverExports) {
        if (dlsym(library, name) == nullptr)
            return name;
    }
    return nullptr;
}

} // namespace

struct PlcDriverLoader::Driver {
    PlcDisplaySystemAttribDialogFn dialog;
    PlcSetDefaultSystemAttribFn defaults;
};

PlcDriverLoader::PlcDriverLoader()
    : PlcDriverLoader(std::vector<fs::path> {programDriverFolder()})
{
}

PlcDriverLoader::PlcDriverLoader(std::vector<fs::path> folders)
    : m_folders(std::move(folders))
{
}

fs::path PlcDriverLoader::programDriverFolder()
{
    const fs::path bin = programFolder();
    if (bin.empty())
        return {};
    return (bin / kDriverFolderFromBin).lexically_normal();
}

std::vector<fs::path> PlcDriverLoader::candidates() const
{
    std::vector<fs::path> libraries;
    for (const fs::path& folder : m_folders) {
        // Only absolute folders: a relative one would be read against the current directory.
        if (folder.empty() || !folder.is_absolute())
            continue;
        std::error_code error;
        std::vector<fs::path> found;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            if (it->path().extension() == ".so" && it->is_regular_file(error))
                found.push_back(it->path());
        }
        // Name order holds within each folder; folders keep their given order, so a match in an
        // earlier folder wins.
        std::sort(found.begin(), found.end());
        libraries.insert(libraries.end(), found.begin(), found.end());
    }
    return libraries;
}

template<class Use>
bool PlcDriverLoader::withDriver(const PANELDETAILS& master, IUserPrompt* prompt, Use&& use) const
{
    // Cleared on each search, so unusable() describes only the latest call; libraries after the
    // matching one are never looked at.
    m_unusable.clear();
    for (const fs::path& path : candidates()) {
        if (const std::string problem = sharedObjectProblem(path); !problem.empty()) {
            m_unusable.push_back(path.string() + ": " + problem);
            continue;
        }
        // RTLD_NOW resolves every symbol at load time, so a library with unresolved dependencies
        // fails here with dlerror's text; RTLD_LOCAL keeps its symbols from resolving references
        // in libraries loaded later.
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* error = dlerror();
            m_unusable.push_back(path.string() + ": " + (error != nullptr ? error : "it cannot be loaded"));
            continue;
        }
        if (const char* missing = missingExport(library)) {
            m_unusable.push_back(path.string() + ": it is not a PLC driver: it lacks " + missing);
            if (dlclose(library) != 0 && prompt)
                prompt->Info(kUnableToFree);
            continue;
        }
        // Each code is read as one byte and widened to uint16_t for the comparison. A library with
        // all exports but other codes is closed without an entry in unusable.
        const auto* mfg = static_cast<const unsigned char*>(dlsym(library, "Plc_Mfg_Code"));
        const auto* model = static_cast<const unsigned char*>(dlsym(library, "Plc_Model_Code"));
        Driver driver {
            reinterpret_cast<PlcDisplaySystemAttribDialogFn>(dlsym(library, "DisplaySystemAttribDialog")),
            reinterpret_cast<PlcSetDefaultSystemAttribFn>(dlsym(library, "SetDefaultSystemAttrib"))};
        const bool found = mfg && model && driver.dialog && driver.defaults
            && uint16_t {*mfg} == master.plcMfgCode && uint16_t {*model} == master.plcModelCode;
        // `use` runs before dlclose because the function pointers are valid only while the library
        // is loaded.
        if (found)
            use(driver);
        if (dlclose(library) != 0 && prompt)
            prompt->Info(kUnableToFree);
        if (found)
            return true;
    }
    return false;
}

PlcEditResult PlcDriverLoader::EditPlcAttributes(
    const PANELDETAILS& master, CSystemAttributes& attributes, IUserPrompt& prompt) const
{
    if (master.plcMfgCode == PLC_MFG_NONE)
        return PlcEditResult::NoPlcInterface;
    SystemAttributesBlock block = attributes.Serialize();
    // The driver is told with 1 or 0 whether the master's main type is a QVRD panel.
    const unsigned char isQVRD = CPanel().IsPanelQVRD(master.mainType) ? 1 : 0;
    bool confirmed = false;
    const bool found = withDriver(
        master, &prompt, [&](const Driver& driver) { confirmed = driver.dialog(block.data(), isQVRD) != 0; });
    if (!found)
        return PlcEditResult::NoDriver;
    // The block is copied back only after OK, so a cancelled dialog leaves the attributes as they
    // were.
    if (!confirmed)
        return PlcEditResult::Cancelled;
    attributes.Deserialize(block);
    return PlcEditResult::Changed;
}

bool PlcDriverLoader::ApplyPlcDefaults(
    const PANELDETAILS& master, CSystemAttributes& attributes, IUserPrompt& prompt) const
{
    if (master.plcMfgCode == PLC_MFG_NONE)
        return true;
    SystemAttributesBlock block = attributes.Serialize();
    const bool found
        = withDriver(master, &prompt, [&](const Driver& driver) { driver.defaults(block.data()); });
    if (found)
        attributes.Deserialize(block);
    return found;
}

bool PlcDriverLoader::HasDriver(const PANELDETAILS& master) const
{
    if (master.plcMfgCode == PLC_MFG_NONE)
        return false;
    // No prompt is given, so a library that cannot be unloaded is not reported here.
    return withDriver(master, nullptr, [](const Driver&) {});
}

} // namespace qvr
