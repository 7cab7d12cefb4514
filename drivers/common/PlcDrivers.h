#pragma once
// The four PLC drivers: their identity codes, names and help topics, and the editing model of
// a driver's dialog over a system attributes block. The plug-ins, the dialogs and the command
// line all use these, so the codes and the packing are written once.
// [any thread]: the table is immutable; an editor is used by one thread at a time.
#include "drivers/common/KestrelLists.h"
#include "drivers/common/PlcAttributeSet.h"
#include "drivers/common/PlcPage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qvr::plc {

enum class PlcDriverKind { Kestrel, Heron, Plover, Wren };

struct PlcDriverInfo {
    PlcDriverKind kind;
    const char* library; // "drvkestrel": the plug-in's file is "lib" + library + ".so"
    uint8_t mfgCode;
    uint8_t modelCode;
    const char* name; // Plc_Name
    const char* helpTopic; // anchor of the driver's topic in the user manual
};

const std::vector<PlcDriverInfo>& plcDrivers();
// The driver with these codes, or nullptr.
const PlcDriverInfo* findPlcDriver(uint16_t mfgCode, uint16_t modelCode);
// A fresh page model of a single-dialog driver, or of an Allen-Bradley mode.
std::unique_ptr<PlcPage> makePlcPage(PlcDriverKind kind, kestrel::Mode mode = kestrel::Mode::RemoteIo);

// The text a dialog shows for a value: the item of a list or radio group, "ticked" or
// "not ticked", the number (octal for an octal field).
std::string shownText(const PlcPage& page, size_t field);
// A value typed on the command line for a field: a list's index, a check's true/false (1/0,
// yes/no), a radio button's text (or index), a number; an octal field takes the number or, with
// a leading 0, its octal text. nullopt when the text is none of these.
std::optional<int> parseFieldText(const PlcPage& page, size_t field, const std::string& text);

// Editing the driver-owned bytes of one block as the driver's dialog does: opened on the
// block, changed field by field, then written back.
class PlcEditor {
public:
    PlcEditor(const PlcDriverInfo& driver, const uint8_t* block, bool isQVRD);

    const PlcDriverInfo& driver() const { return m_driver; }
    bool isQVRD() const { return m_isQVRD; }
    bool hasModes() const { return m_driver.kind == PlcDriverKind::Kestrel; }
    kestrel::Mode mode() const { return m_mode; }
    // The mode the attribute set holds now (its markers).
    kestrel::Mode storedMode() const { return kestrel::readMode(m_set); }
    // The Allen-Bradley mode: its page opened on the same bytes, as "Edit Attributes" does.
    void setMode(kestrel::Mode mode);
    // The page as the dialog shows it on opening (reopened from the bytes).
    PlcPage& reopenPage();
    PlcPage& page() { return *m_page; }
    const PlcPage& page() const { return *m_page; }

    // One field changed by name, with the dialog's rules: a disabled field or a value the
    // field does not allow is refused with a message naming the field.
    std::optional<std::string> set(const std::string& key, const std::string& text);
    // OK on the page: validated and packed into the attribute set. The error names the field.
    std::optional<std::string> commitPage();
    // The attribute set into the block (driver-owned bytes only).
    void writeBack(uint8_t* block) const { m_set.toBlock(block); }

private:
    const PlcDriverInfo& m_driver;
    bool m_isQVRD;
    PlcAttributeSet m_set;
    kestrel::Mode m_mode = kestrel::Mode::RemoteIo;
    std::unique_ptr<PlcPage> m_page;
};

inline constexpr const char* kModeKey = "mode";

} // namespace qvr::plc
