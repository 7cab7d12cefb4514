// The panel catalogue: consistency of the model table, the models the rest of the program
// relies on, and what it answers for models it does not know.
#include "panel/Panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

namespace {

// Lowercases byte by byte. The cast to unsigned char keeps std::tolower defined for bytes above
// 127, which are negative where char is signed. The uniqueness checks below compare these lowered
// texts, so two names that differ only in case count as duplicates; this matches the case-blind
// lookups tested in PanelNames.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Builds a fresh CPanel for each call. A failed lookup is recorded as a non-fatal failure, and the
// caller then gets whatever GetPanelDetails left in d. EXPECT is used rather than ASSERT because
// gtest's ASSERT macros only work in functions returning void.
PANELDETAILS detailsOf(const PANELMODELKEY& key)
{
    PANELDETAILS d;
    EXPECT_TRUE(CPanel().GetPanelDetails(key.mainType, key.subType, d));
    return d;
}

// Walks every model from GetAllModels and checks each mapping in both directions against its
// details. A table row that breaks any one mapping fails here, and SCOPED_TRACE attaches that
// model's sub name to the failure.
TEST(PanelTable, NamesAndNumbersAreUniqueAndRoundTrip)
{
    CPanel panel;
    std::set<std::string> texts; // sub names and descriptions share one namespace
    std::map<int32_t, std::string> mainNameOf;
    for (const PANELMODELKEY& key : panel.GetAllModels()) {
        SCOPED_TRACE(panel.GetPanelSubFromMainSubType(key.mainType, key.subType));
        const PANELDETAILS d = detailsOf(key);
        EXPECT_GE(d.mainType, 0);
        EXPECT_LE(d.mainType, 255) << "the project file keeps the low byte only";
        EXPECT_LE(d.subType, 255);
        // insert().second is false when the lowered text is already in the set. The set holds sub
        // names and descriptions together, so a model whose sub name equals its own description
        // fails, as does one that matches another model's text.
        EXPECT_TRUE(texts.insert(lower(d.subName)).second);
        EXPECT_TRUE(texts.insert(lower(d.description)).second);
        // Also covers the PLC name derived from the main name, since it is written alongside the
        // model texts.
        for (const std::string& s :
            {d.mainName, d.subName, d.description, panel.GetPLCNameFromPanelMainName(d.mainName)})
            EXPECT_EQ(s.find(','), std::string::npos) << "CSV writes model texts unquoted: " << s;
        // emplace keeps the first name seen for a main type, so comparing against it checks that
        // every sub type of one main type carries the same main name.
        auto [it, fresh] = mainNameOf.emplace(d.mainType, d.mainName);
        EXPECT_EQ(it->second, d.mainName);

        // The round trip goes from (main, sub) to a panel number and back to (main, sub), and both
        // the sub name and the description must map to that same number.
        const uint16_t num = panel.GetPanelNumFromMainSub(key.mainType, key.subType);
        EXPECT_NE(num, PANELNUM_UNKNOWN);
        EXPECT_EQ(panel.GetPanelNumFromDesc(d.subName), num);
        EXPECT_EQ(panel.GetPanelNumFromDesc(d.description), num);
        ENUM_UNITTYPE_MAIN main = UNITTYPE_UNKNOWN;
        // Sentinel values, so a call that returns true without writing its outputs cannot pass by
        // matching sub type 0 or an unknown main.
        uint16_t sub = 0xBEEF;
        ASSERT_TRUE(panel.GetMainSubFromPanelNum(num, main, sub));
        EXPECT_EQ(main, key.mainType);
        EXPECT_EQ(sub, key.subType);
        // The character count is derived from the display shape; for example, 4 lines of 20
        // characters gives 80.
        EXPECT_EQ(panel.GetNumCharacters(num), d.lines * d.charsPerLine);
        EXPECT_EQ(d.numCharacters, d.lines * d.charsPerLine);
        EXPECT_EQ(panel.GetPanelMainFromMainType(d.mainName), key.mainType);
        EXPECT_EQ(panel.GetPanelDesc(d.mainName, d.subName), d.description);
    }
    // Main names are unique too: a name leads back to one main type.
    std::set<std::string> mains;
    // This is the reverse direction of the map above: distinct main types must not share a name
    // once case is ignored.
    for (const auto& [main, name] : mainNameOf)
        EXPECT_TRUE(mains.insert(lower(name)).second) << name;
}

// Each master must have exactly one model, at sub type 0, while a slave family may have many.
// Masters and slave models counted together must account for every model in the table.
TEST(PanelTable, MastersHaveOneSubTypeAndListsFollowTheTable)
{
    CPanel panel;
    std::vector<std::string> masters, slaves, subs;
    panel.GetMasterPrimaryUnitTypeStrings(masters);
    panel.GetPrimarySlaveUnitTypeStrings(slaves);
    EXPECT_GE(masters.size(), 6u);
    for (const std::string& name : masters) {
        const ENUM_UNITTYPE_MAIN main = panel.GetPanelMainFromMainType(name);
        EXPECT_TRUE(panel.IsPanelMaster(main)) << name;
        EXPECT_FALSE(panel.IsPanelSlave(main)) << name;
        // subs is reused across iterations, so each call must replace its contents; PanelUnknown
        // checks that a stale entry is removed.
        panel.GetSecondaryUnitTypeStrings(subs, main);
        ASSERT_EQ(subs.size(), 1u) << name;
        EXPECT_EQ(panel.GetPanelSubFromMainSubType(main, 0), subs[0]);
    }
    size_t slaveModels = 0;
    for (const std::string& name : slaves) {
        const ENUM_UNITTYPE_MAIN main = panel.GetPanelMainFromMainType(name);
        EXPECT_TRUE(panel.IsPanelSlave(main)) << name;
        panel.GetSecondaryUnitTypeStrings(subs, main);
        slaveModels += subs.size();
    }
    EXPECT_GE(slaveModels, 10u);
    // Each master adds one model, so equality fails if any model is in neither list, or if a
    // family is listed as both master and slave.
    EXPECT_EQ(masters.size() + slaveModels, panel.GetAllModels().size());
    EXPECT_EQ(slaves.front(), "QVRG") << "a new unit starts in the QVRG family";
}

TEST(PanelTable, VersionTriple)
{
    CPanel panel;
    // Pins the CPanel version fields at 1.0.0.
    EXPECT_EQ(panel.m_VersionMajor, 1);
    EXPECT_EQ(panel.m_VersionMinor, 0);
    EXPECT_EQ(panel.m_VersionRevision, 0);
}

// Pins the generic slave's numbers, flags and 4-by-20 display, then resolves its description to a
// panel number and back to GENERIC_SLAVE_MAIN and GENERIC_SLAVE_SUB.
TEST(PanelFacts, GenericSlave)
{
    CPanel panel;
    PANELDETAILS d;
    ASSERT_TRUE(panel.GetPanelDetails(GENERIC_SLAVE_MAIN_NAME, GENERIC_SLAVE_SUB_NAME, d));
    EXPECT_EQ(d.mainType, 26);
    EXPECT_EQ(d.subType, 5);
    EXPECT_EQ(d.isMaster, 0);
    EXPECT_EQ(d.hasColour, 1);
    EXPECT_EQ(d.numericOnly, 0);
    EXPECT_EQ(d.lines, 4);
    EXPECT_EQ(d.charsPerLine, 20);
    EXPECT_EQ(panel.GetPanelMainFromMainType(UNITTYPE_QVRG), "QVRG");
    EXPECT_EQ(panel.GetPanelSubFromMainSubType(UNITTYPE_QVRG, 5), "Generic QVR (Tricolor) Slave");
    const uint16_t num = panel.GetPanelNumFromDesc("Generic QVR (Tricolor) Slave");
    ENUM_UNITTYPE_MAIN main;
    uint16_t sub;
    ASSERT_TRUE(panel.GetMainSubFromPanelNum(num, main, sub));
    EXPECT_EQ(main, GENERIC_SLAVE_MAIN);
    EXPECT_EQ(sub, GENERIC_SLAVE_SUB);
}

// One row per master: the family predicates expected to be true, the PLC codes and name expected
// in its details, and its status device type.
struct MasterCase {
    ENUM_UNITTYPE_MAIN main;
    const char* name;
    bool qvra, qvrb, qvrd, qvrf;
    uint16_t plcMfg, plcModel;
    const char* plcName;
    uint8_t statusDeviceType;
};

// clang-format off
const MasterCase kMasters[] = {
    {UNITTYPE_QVRA,      "QVRA",      true,  false, false, false, 255, 0, "", 0},
    {UNITTYPE_QVRB,      "QVRB",      false, true,  false, false, 255, 0, "", 3},
    {UNITTYPE_QVRC,      "QVRC",      false, false, false, false, 255, 0, "", 3},
    {UNITTYPE_QVRD,      "QVRD",      false, false, true,  false, 255, 0, "", 3},
    {UNITTYPE_QVRE,      "QVRE",      false, false, false, false, 255, 0, "", 3},
    {UNITTYPE_QVRF,      "QVRF",      false, false, false, true,  255, 0, "", 4},
    {UNITTYPE_QVRC_AB,   "QVRC-AB",   false, false, false, false, 1, 5, "Allen-Bradley", 3},
    {UNITTYPE_QVRD_AB,   "QVRD-AB",   false, false, true,  false, 1, 5, "Allen-Bradley", 3},
    {UNITTYPE_QVRD_MBP,  "QVRD-MBP",  false, false, true,  false, 3, 2, "Modicon ModbusPlus", 3},
    {UNITTYPE_QVRC_S908, "QVRC-S908", false, false, false, false, 3, 3, "Modicon S908 Remote I/O", 3},
    {UNITTYPE_QVRD_GE,   "QVRD-GE",   false, false, true,  false, 2, 3, "GE Genius Remote I/O", 3},
};
// clang-format on

class PanelMasters : public testing::TestWithParam<MasterCase> { };

// Runs once per kMasters row. Details are looked up with an empty sub name, and the test expects
// that to resolve to sub type 0 of the master.
TEST_P(PanelMasters, FamilyAndPlc)
{
    const MasterCase& c = GetParam();
    CPanel panel;
    EXPECT_EQ(panel.GetPanelMainFromMainType(c.main), c.name);
    EXPECT_EQ(panel.IsPanelQVRA(c.main), c.qvra);
    EXPECT_EQ(panel.IsPanelQVRB(c.main), c.qvrb);
    EXPECT_EQ(panel.IsPanelQVRD(c.main), c.qvrd);
    EXPECT_EQ(panel.IsPanelQVRF(c.main), c.qvrf);
    EXPECT_TRUE(panel.IsPanelMaster(c.main));
    EXPECT_EQ(panel.GetPLCNameFromPanelMainName(c.name), c.plcName);
    EXPECT_EQ(panel.GetStatusIdDeviceType(c.main), c.statusDeviceType);
    PANELDETAILS d;
    ASSERT_TRUE(panel.GetPanelDetails(c.name, "", d)) << "an empty sub name means the main model";
    EXPECT_EQ(d.mainType, c.main);
    EXPECT_EQ(d.subType, 0);
    EXPECT_EQ(d.plcMfgCode, c.plcMfg);
    EXPECT_EQ(d.plcModelCode, c.plcModel);
    EXPECT_EQ(d.isMaster, 1);
    // A master that shows messages shows 4 lines of 20 characters; QVRB shows none.
    EXPECT_EQ(d.lines, c.qvrb ? 0 : 4);
    EXPECT_EQ(d.charsPerLine, c.qvrb ? 0 : 20);
}

// Each test is named after its model, with '-' replaced because gtest parameter names allow only
// letters, digits and underscores; "QVRC-AB" becomes "QVRC_AB".
INSTANTIATE_TEST_SUITE_P(All, PanelMasters, testing::ValuesIn(kMasters), [](const auto& paramInfo) {
    std::string n = paramInfo.param.name;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

// Ties kMasters to the table. Equal counts mean a master added to the table without a row here
// fails, and QVRA must be listed first.
TEST(PanelFacts, EveryMasterIsInTheMasterCaseTable)
{
    std::vector<std::string> masters;
    CPanel().GetMasterPrimaryUnitTypeStrings(masters);
    EXPECT_EQ(masters.size(), std::size(kMasters));
    EXPECT_EQ(masters.front(), "QVRA");
}

// Plain integers are cast to the enum, so these checks hold for the numeric values 0, 1 and 2,
// whatever the enum calls them.
TEST(PanelFacts, LegacyFamiliesAndDefaultMaster)
{
    CPanel panel;
    // The new-project master shows messages itself and talks over the Computer Interface.
    EXPECT_FALSE(panel.IsPanelQVRA(static_cast<ENUM_UNITTYPE_MAIN>(2)));
    EXPECT_FALSE(panel.IsPanelQVRB(static_cast<ENUM_UNITTYPE_MAIN>(2)));
    EXPECT_TRUE(panel.IsPanelMaster(static_cast<ENUM_UNITTYPE_MAIN>(1)));
    EXPECT_TRUE(panel.IsPanelQVRA(static_cast<ENUM_UNITTYPE_MAIN>(0)));
}

// Every slave must have a positive display size and no PLC, and its flags must agree with
// HasPanelColour and IsPanelNumericOnly. The table must also hold at least one slave of each
// unusual shape tracked by the flags.
TEST(PanelFacts, SlaveDisplaysThePreviewAndChecksNeed)
{
    CPanel panel;
    bool oneLine = false, tallerThan4 = false, widerThan20 = false, noColour = false, numeric = false;
    for (const PANELMODELKEY& key : panel.GetAllModels()) {
        if (!panel.IsPanelSlave(key.mainType))
            continue;
        const PANELDETAILS d = detailsOf(key);
        EXPECT_GT(d.lines, 0);
        EXPECT_GT(d.charsPerLine, 0);
        EXPECT_EQ(d.plcMfgCode, PLC_MFG_NONE);
        EXPECT_EQ(panel.HasPanelColour(key.mainType, key.subType), d.hasColour == 1);
        EXPECT_EQ(panel.IsPanelNumericOnly(key.mainType, key.subType), d.numericOnly == 1);
        oneLine |= d.lines == 1;
        tallerThan4 |= d.lines > 4;
        widerThan20 |= d.charsPerLine > 20;
        noColour |= d.hasColour == 0;
        numeric |= d.numericOnly == 1;
    }
    // All five flags must be set: some slave with one line, one taller than 4 lines, one wider
    // than 20 characters, one without colour, and one numeric-only.
    EXPECT_TRUE(oneLine && tallerThan4 && widerThan20 && noColour && numeric);
}

// Unknown inputs include main type 99, QVRG sub type 77, the name "QVRZ" and undefined texts. The
// expected answers are empty strings, UNITTYPE_UNKNOWN, PANELNUM_UNKNOWN, 0 or false, never a
// neighbouring model.
TEST(PanelUnknown, EveryQueryHasADefinedAnswer)
{
    CPanel panel;
    const auto unknownMain = static_cast<ENUM_UNITTYPE_MAIN>(99);
    EXPECT_EQ(panel.GetPanelMainFromMainType(unknownMain), "");
    EXPECT_EQ(panel.GetPanelMainFromMainType(std::string("QVRZ")), UNITTYPE_UNKNOWN);
    EXPECT_EQ(panel.GetPanelSubFromMainSubType(UNITTYPE_QVRG, 77), "");
    EXPECT_EQ(panel.GetPanelDesc(unknownMain, 0), "");
    EXPECT_EQ(panel.GetPanelDesc("QVRG", "No such model"), "");
    EXPECT_EQ(panel.GetPanelNumFromDesc("No such model"), PANELNUM_UNKNOWN);
    EXPECT_EQ(panel.GetPanelNumFromDesc(""), PANELNUM_UNKNOWN);
    EXPECT_EQ(panel.GetPanelNumFromMainSub(UNITTYPE_QVRG, 77), PANELNUM_UNKNOWN);
    EXPECT_EQ(panel.GetNumCharacters(PANELNUM_UNKNOWN), 0);
    EXPECT_EQ(panel.GetPLCNameFromPanelMainName("QVRZ"), "");
    EXPECT_FALSE(panel.IsPanelQVRA(UNITTYPE_UNKNOWN));
    EXPECT_FALSE(panel.IsPanelMaster(unknownMain));
    EXPECT_FALSE(panel.IsPanelSlave(unknownMain));
    EXPECT_FALSE(panel.HasPanelColour(UNITTYPE_QVRG, 77));
    EXPECT_EQ(panel.GetStatusIdDeviceType(unknownMain), 0);

    // The list starts non-empty, so the check proves it is cleared rather than merely left
    // unfilled.
    std::vector<std::string> subs {"stale"};
    panel.GetSecondaryUnitTypeStrings(subs, unknownMain);
    EXPECT_TRUE(subs.empty());

    // Outputs are preset to a real model, so a failed lookup must leave them untouched.
    ENUM_UNITTYPE_MAIN main = UNITTYPE_QVRD;
    uint16_t sub = 3;
    EXPECT_FALSE(panel.GetMainSubFromPanelNum(PANELNUM_UNKNOWN, main, sub));
    EXPECT_EQ(main, UNITTYPE_QVRD);
    EXPECT_EQ(sub, 3);

    // The same struct goes through three failing lookups and must still hold zero and empty fields
    // afterwards, so no failure leaves part of a model in it.
    PANELDETAILS cleared;
    EXPECT_FALSE(panel.GetPanelDetails(unknownMain, 0, cleared));
    EXPECT_FALSE(panel.GetPanelDetails("QVRG", "No such model", cleared));
    EXPECT_FALSE(panel.GetPanelDetails("QVRZ", "", cleared));
    EXPECT_EQ(cleared.lines, 0);
    EXPECT_EQ(cleared.charsPerLine, 0);
    EXPECT_EQ(cleared.plcMfgCode, 0);
    EXPECT_TRUE(cleared.mainName.empty());
}

// Leading and trailing blanks and letter case are ignored for main names, descriptions and PLC
// names. A main name with an empty sub name also resolves this way.
TEST(PanelNames, LookupIgnoresBlanksAndCase)
{
    CPanel panel;
    EXPECT_EQ(panel.GetPanelMainFromMainType(std::string("  qvrd ")), UNITTYPE_QVRD);
    EXPECT_EQ(panel.GetPanelNumFromDesc(" generic qvr (TRICOLOR) slave "),
        panel.GetPanelNumFromMainSub(UNITTYPE_QVRG, 5));
    EXPECT_EQ(panel.GetPLCNameFromPanelMainName("qvrd-ge "), "GE Genius Remote I/O");
    PANELDETAILS d;
    ASSERT_TRUE(panel.GetPanelDetails("qvrg", "", d));
    EXPECT_EQ(d.subType, GENERIC_SLAVE_SUB) << "the generic slave is the QVRG family's own model";
}

} // namespace
