// CPanel: queries over the model table of PanelModels.cpp.
#include "panel/Panel.h"

#include "panel/PanelModels.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

using qvr::PanelFamily;
using qvr::PanelModel;

// The constructor copies these into every CPanel.
constexpr uint8_t kVersionMajor = 1;
constexpr uint8_t kVersionMinor = 0;
constexpr uint8_t kVersionRevision = 0;

std::string_view trimmed(std::string_view s)
{
    // Only space, tab, CR and LF are trimmed; any other whitespace stays part of the name.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Names are compared trimmed and without regard to letter case: they come from lists, typed
// fields and interchange files alike.
bool sameName(std::string_view stored, std::string_view asked)
{
    // Only the asked name is trimmed, because table names are compared as stored. For example, "
    // qvrg " matches "QVRG".
    asked = trimmed(asked);
    return stored.size() == asked.size()
        && std::equal(stored.begin(), stored.end(), asked.begin(), [](char a, char b) {
               // The cast to unsigned char keeps std::tolower defined for Latin-1 bytes, which a
               // signed char would hold as negative values.
               return std::tolower(static_cast<unsigned char>(a))
                   == std::tolower(static_cast<unsigned char>(b));
           });
}

// Linear search in table order; the first row with both types wins.
const PanelModel* findModel(ENUM_UNITTYPE_MAIN mainType, uint16_t subType)
{
    for (const PanelModel& m : qvr::panelModels())
        if (m.mainType == mainType && m.subType == subType)
            return &m;
    return nullptr;
}

// The first row of a main type: the main model itself.
const PanelModel* findMain(ENUM_UNITTYPE_MAIN mainType)
{
    for (const PanelModel& m : qvr::panelModels())
        if (m.mainType == mainType)
            return &m;
    return nullptr;
}

const PanelModel* findMainByName(std::string_view mainName)
{
    for (const PanelModel& m : qvr::panelModels())
        if (sameName(m.mainName, mainName))
            return &m;
    return nullptr;
}

const PanelModel* findByNames(std::string_view mainName, std::string_view subName)
{
    // An empty or blank sub name returns the main row. Otherwise the sub name is searched only
    // within that main type, and a sub name that is not found gives nullptr, not the main row.
    const PanelModel* main = findMainByName(mainName);
    if (main == nullptr || trimmed(subName).empty())
        return main;
    for (const PanelModel& m : qvr::panelModels())
        if (m.mainType == main->mainType && sameName(m.subName, subName))
            return &m;
    return nullptr;
}

uint16_t panelNumOf(const PanelModel& m)
{
    // For example, QVRG (26) with sub type 5 gives 26*256+5 = 6661. The sum is cut to 16 bits, so
    // the number leads back to a single row only while sub types stay below 256.
    return static_cast<uint16_t>(static_cast<uint32_t>(m.mainType) * 256u + m.subType);
}

uint16_t numCharactersOf(const PanelModel& m)
{
    // The product is cut to 16 bits, the width that GetNumCharacters returns.
    return static_cast<uint16_t>(m.lines * m.charsPerLine);
}

void fillDetails(const PanelModel& m, PANELDETAILS& d)
{
    d.mainType = m.mainType;
    d.subType = m.subType;
    d.lines = m.lines;
    d.charsPerLine = m.charsPerLine;
    // The flags become 0/1 bytes for the PANELDETAILS fields.
    d.hasColour = m.hasColour ? 1 : 0;
    d.numericOnly = m.numericOnly ? 1 : 0;
    d.isMaster = m.isMaster ? 1 : 0;
    d.numCharacters = numCharactersOf(m);
    d.plcMfgCode = m.plcMfgCode;
    d.plcModelCode = m.plcModelCode;
    d.mainName = m.mainName;
    d.subName = m.subName;
    d.description = m.description;
}

// Main names of masters or of slaves, each once, in table order.
void mainNames(std::vector<std::string>& names, bool masters)
{
    names.clear();
    // A slave family has one row per sub type under the same main name, so the find keeps each
    // name once, at the position of its first row.
    for (const PanelModel& m : qvr::panelModels())
        if (m.isMaster == masters && std::find(names.begin(), names.end(), m.mainName) == names.end())
            names.emplace_back(m.mainName);
}

bool familyIs(ENUM_UNITTYPE_MAIN mainType, PanelFamily family)
{
    // The family is read from the main row, the first row of the type.
    const PanelModel* m = findMain(mainType);
    return m != nullptr && m->family == family;
}

} // namespace

CPanel::CPanel()
    : m_VersionMajor(kVersionMajor)
    , m_VersionMinor(kVersionMinor)
    , m_VersionRevision(kVersionRevision)
{
}

CPanel::~CPanel() = default;

void CPanel::GetMasterPrimaryUnitTypeStrings(std::vector<std::string>& names) const
{
    mainNames(names, true);
}

void CPanel::GetPrimarySlaveUnitTypeStrings(std::vector<std::string>& names) const
{
    mainNames(names, false);
}

void CPanel::GetSecondaryUnitTypeStrings(std::vector<std::string>& names, ENUM_UNITTYPE_MAIN mainType) const
{
    // Every row of the type contributes its sub name, including the main row, so a master lists
    // its single sub type.
    names.clear();
    for (const PanelModel& m : qvr::panelModels())
        if (m.mainType == mainType)
            names.emplace_back(m.subName);
}

std::string CPanel::GetPanelMainFromMainType(ENUM_UNITTYPE_MAIN mainType) const
{
    const PanelModel* m = findMain(mainType);
    return m != nullptr ? m->mainName : "";
}

ENUM_UNITTYPE_MAIN CPanel::GetPanelMainFromMainType(const std::string& mainName) const
{
    const PanelModel* m = findMainByName(mainName);
    return m != nullptr ? m->mainType : UNITTYPE_UNKNOWN;
}

std::string CPanel::GetPanelSubFromMainSubType(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const
{
    const PanelModel* m = findModel(mainType, subType);
    return m != nullptr ? m->subName : "";
}

std::string CPanel::GetPanelDesc(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const
{
    const PanelModel* m = findModel(mainType, subType);
    return m != nullptr ? m->description : "";
}

std::string CPanel::GetPanelDesc(const std::string& mainName, const std::string& subName) const
{
    const PanelModel* m = findByNames(mainName, subName);
    return m != nullptr ? m->description : "";
}

uint16_t CPanel::GetPanelNumFromDesc(const std::string& desc) const
{
    // Within each row the sub name is tried before the description, and the first row that matches
    // either wins.
    for (const PanelModel& m : qvr::panelModels())
        if (sameName(m.subName, desc) || sameName(m.description, desc))
            return panelNumOf(m);
    return PANELNUM_UNKNOWN;
}

uint16_t CPanel::GetPanelNumFromMainSub(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const
{
    const PanelModel* m = findModel(mainType, subType);
    return m != nullptr ? panelNumOf(*m) : PANELNUM_UNKNOWN;
}

bool CPanel::GetMainSubFromPanelNum(uint16_t panelNum, ENUM_UNITTYPE_MAIN& mainType, uint16_t& subType) const
{
    // Each row's number is recomputed and compared, so a number that no row produces returns false
    // and the outputs are not written.
    for (const PanelModel& m : qvr::panelModels()) {
        if (panelNumOf(m) == panelNum) {
            mainType = m.mainType;
            subType = m.subType;
            return true;
        }
    }
    return false;
}

uint16_t CPanel::GetNumCharacters(uint16_t panelNum) const
{
    for (const PanelModel& m : qvr::panelModels())
        if (panelNumOf(m) == panelNum)
            return numCharactersOf(m);
    return 0;
}

bool CPanel::GetPanelDetails(
    const std::string& mainName, const std::string& subName, PANELDETAILS& details) const
{
    const PanelModel* m = findByNames(mainName, subName);
    if (m == nullptr)
        return false;
    fillDetails(*m, details);
    return true;
}

bool CPanel::GetPanelDetails(ENUM_UNITTYPE_MAIN mainType, uint16_t subType, PANELDETAILS& details) const
{
    const PanelModel* m = findModel(mainType, subType);
    if (m == nullptr)
        return false;
    fillDetails(*m, details);
    return true;
}

std::string CPanel::GetPLCNameFromPanelMainName(const std::string& mainName) const
{
    const PanelModel* m = findMainByName(mainName);
    return m != nullptr ? m->plcName : "";
}

bool CPanel::IsPanelQVRA(ENUM_UNITTYPE_MAIN mainType) const
{
    return familyIs(mainType, PanelFamily::QVRA);
}

bool CPanel::IsPanelQVRB(ENUM_UNITTYPE_MAIN mainType) const
{
    return familyIs(mainType, PanelFamily::QVRB);
}

bool CPanel::IsPanelQVRD(ENUM_UNITTYPE_MAIN mainType) const
{
    return familyIs(mainType, PanelFamily::QVRD);
}

bool CPanel::IsPanelQVRF(ENUM_UNITTYPE_MAIN mainType) const
{
    return familyIs(mainType, PanelFamily::QVRF);
}

bool CPanel::IsPanelMaster(ENUM_UNITTYPE_MAIN mainType) const
{
    const PanelModel* m = findMain(mainType);
    // The main row's flag decides for the whole main type.
    return m != nullptr && m->isMaster;
}

bool CPanel::IsPanelSlave(ENUM_UNITTYPE_MAIN mainType) const
{
    const PanelModel* m = findMain(mainType);
    // An unknown main type is neither master nor slave; both tests return false.
    return m != nullptr && !m->isMaster;
}

bool CPanel::HasPanelColour(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const
{
    const PanelModel* m = findModel(mainType, subType);
    return m != nullptr && m->hasColour;
}

bool CPanel::IsPanelNumericOnly(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const
{
    const PanelModel* m = findModel(mainType, subType);
    return m != nullptr && m->numericOnly;
}

uint8_t CPanel::GetStatusIdDeviceType(ENUM_UNITTYPE_MAIN mainType) const
{
    const PanelModel* m = findMain(mainType);
    // 0 covers both an unknown main type and a model that answers no status ID.
    return m != nullptr ? m->statusIdDeviceType : 0;
}

std::vector<PANELMODELKEY> CPanel::GetAllModels() const
{
    std::vector<PANELMODELKEY> keys;
    // Keys follow table order, the same order the name lists use.
    for (const PanelModel& m : qvr::panelModels())
        keys.push_back({m.mainType, m.subType});
    return keys;
}
