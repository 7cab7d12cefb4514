/*
 * Holds the table of the four drivers, picks the page model for a driver and Allen-Bradley mode,
 * converts field values to and from command-line text, and implements PlcEditor. An editor copies
 * the driver-owned bytes into its attribute set and opens a page on it. Each change goes through
 * the page's rules, and commitPage packs the page into the set. writeBack copies the set into a
 * block. Reopening a page rebuilds it from the set, so uncommitted edits are dropped.
 */
#include "drivers/common/PlcDrivers.h"
#include "drivers/common/HeronPage.h"
#include "drivers/common/KestrelBlockTransferPage.h"
#include "drivers/common/KestrelDataHighwayPage.h"
#include "drivers/common/KestrelRemoteIoPage.h"
#include "drivers/common/PloverPage.h"
#include "drivers/common/WrenPage.h"

namespace qvr::plc {

const std::vector<PlcDriverInfo>& plcDrivers()
{
    // Built once on first use and never changed, so the pointers findPlcDriver returns and the
    // reference PlcEditor keeps stay valid.
    static const std::vector<PlcDriverInfo> drivers = {
        {PlcDriverKind::Kestrel, "drvkestrel", 1, 5, "Allen-Bradley", "plc-allen-bradley"},
        {PlcDriverKind::Heron, "drvheron", 3, 2, "Modicon ModbusPlus", "plc-modbus-plus"},
        {PlcDriverKind::Plover, "drvplover", 3, 3, "Modicon S908 Remote I/O", "plc-s908"},
        {PlcDriverKind::Wren, "drvwren", 2, 3, "GE Genius Remote I/O", "plc-genius"},
    };
    return drivers;
}

const PlcDriverInfo* findPlcDriver(uint16_t mfgCode, uint16_t modelCode)
{
    for (const auto& driver : plcDrivers()) {
        if (driver.mfgCode == mfgCode && driver.modelCode == modelCode)
            return &driver;
    }
    return nullptr;
}

std::unique_ptr<PlcPage> makePlcPage(PlcDriverKind kind, kestrel::Mode mode)
{
    // Every kind but Kestrel ignores mode; Kestrel falls through to the second switch.
    switch (kind) {
    case PlcDriverKind::Heron:
        return std::make_unique<HeronPage>();
    case PlcDriverKind::Plover:
        return std::make_unique<PloverPage>();
    case PlcDriverKind::Wren:
        return std::make_unique<WrenPage>();
    case PlcDriverKind::Kestrel:
        break;
    }
    switch (mode) {
    case kestrel::Mode::BlockTransfer:
        return std::make_unique<KestrelBlockTransferPage>();
    case kestrel::Mode::DataHighway:
        return std::make_unique<KestrelDataHighwayPage>();
    case kestrel::Mode::RemoteIo:
        break;
    }
    // Remote I/O, and any mode value outside the enumerators, gets the Remote I/O page.
    return std::make_unique<KestrelRemoteIoPage>();
}

std::string shownText(const PlcPage& page, size_t field)
{
    const int value = page.value(field);
    switch (page.fields()[field].kind) {
    case PlcFieldKind::List:
    case PlcFieldKind::Radio: {
        const auto items = page.items(field);
        // An index outside the current items, such as 5 in a three-item list, is shown as the bare
        // number.
        return value >= 0 && static_cast<size_t>(value) < items.size() ? items[value] : std::to_string(value);
    }
    case PlcFieldKind::Check:
        return value ? "ticked" : "not ticked";
    case PlcFieldKind::Octal:
        return toOctal(value);
    case PlcFieldKind::Number:
        break;
    }
    return std::to_string(value);
}

std::optional<int> parseFieldText(const PlcPage& page, size_t field, const std::string& text)
{
    const PlcFieldInfo& info = page.fields()[field];
    if (info.kind == PlcFieldKind::Check) {
        if (text == "true" || text == "1" || text == "yes")
            return 1;
        if (text == "false" || text == "0" || text == "no")
            return 0;
        return std::nullopt;
    }
    if (info.kind == PlcFieldKind::Radio) {
        const auto items = page.items(field);
        // Radio text is matched exactly first; text that names no button falls through to the
        // decimal parse below, so an index is accepted too.
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == text)
                return static_cast<int>(i);
        }
    }
    // Only text longer than one character with a leading 0 is read as octal: 017 gives 15, while
    // 17 gives 17 and a lone 0 gives 0 through the decimal parse.
    if (info.kind == PlcFieldKind::Octal && text.size() > 1 && text[0] == '0') {
        const long octal = parseOctal(text.substr(1));
        return octal < 0 ? std::nullopt : std::optional<int>(static_cast<int>(octal));
    }
    const long number = parseDecimal(text);
    return number < 0 ? std::nullopt : std::optional<int>(static_cast<int>(number));
}

PlcEditor::PlcEditor(const PlcDriverInfo& driver, const uint8_t* block, bool isQVRD)
    : m_driver(driver)
    , m_isQVRD(isQVRD)
    , m_set(PlcAttributeSet::fromBlock(block))
    , m_mode(hasModes() ? kestrel::readMode(m_set) : kestrel::Mode::RemoteIo)
{
    reopenPage();
}

void PlcEditor::setMode(kestrel::Mode mode)
{
    m_mode = mode;
    reopenPage();
}

PlcPage& PlcEditor::reopenPage()
{
    m_page = makePlcPage(m_driver.kind, m_mode);
    m_page->open(m_set, m_isQVRD);
    return *m_page;
}

std::optional<std::string> PlcEditor::set(const std::string& key, const std::string& text)
{
    if (hasModes() && key == kModeKey) {
        const auto& names = kestrel::modeNames();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                // The position in modeNames is taken as the Mode value; choosing the current mode
                // does not reopen, so edits on the page survive.
                if (static_cast<kestrel::Mode>(i) != m_mode)
                    setMode(static_cast<kestrel::Mode>(i));
                return std::nullopt;
            }
        }
        return "\"mode\" allows \"Remote I/O\", \"Remote I/O Block Transfer\" or \"Data Highway\"";
    }
    const auto field = m_page->find(key);
    if (!field)
        return "\"" + key + "\" is not a field of the " + m_page->title() + " page (see qvrctl plc show)";
    if (!m_page->isEnabled(*field, m_isQVRD))
        return "\"" + key + "\" is disabled now: change the field that enables it first";
    const auto value = parseFieldText(*m_page, *field, text);
    // Text that does not parse is checked as -1, so that the message comes from the field's own
    // check.
    const auto refusal = value ? m_page->checkValue(*field, *value) : m_page->checkValue(*field, -1);
    if (refusal)
        return "\"" + key + "\": " + *refusal;
    // change() runs the field's rule and then normalize(), which can reset other fields, such as a
    // starting data set when its count drops to 0.
    m_page->change(*field, *value, m_isQVRD);
    return std::nullopt;
}

std::optional<std::string> PlcEditor::commitPage()
{
    if (const auto error = m_page->validate()) {
        const std::string& key = m_page->fields()[error->field].key;
        // Messages of the page's own rules already name their field.
        return error->message.find(key) != std::string::npos ? error->message
                                                             : "\"" + key + "\": " + error->message;
    }
    // The set changes only here; the block itself is written only by writeBack.
    m_page->encode(m_set);
    return std::nullopt;
}

} // namespace qvr::plc
