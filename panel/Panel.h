#pragma once
// The panel catalogue: every display model the program knows, masters and slaves, with its
// names, display size, colour, PLC interface and family. The program builds a short-lived
// CPanel around each query; the model table behind it is fixed at build time.
// [any thread]: a CPanel holds only its version bytes and the table is immutable.
//
// A model is named three ways: by main type (ENUM_UNITTYPE_MAIN) with a 16-bit sub type, by
// main model name ("QVRG") with sub type name ("Generic QVR (Tricolor) Slave"), or by a 16-bit
// panel number (main type * 256 + sub type). Master main types carry exactly one sub type (0),
// the main model itself; slave families carry several.
//
// Unknown models (a main type, sub type, name or panel number that is not in the table):
//   - name getters return an empty string;
//   - GetPanelMainFromMainType(name) returns UNITTYPE_UNKNOWN (-1);
//   - GetPanelNumFromDesc / GetPanelNumFromMainSub return PANELNUM_UNKNOWN (0xFFFF);
//   - GetMainSubFromPanelNum and GetPanelDetails return false and leave their outputs untouched
//     (callers clear PANELDETAILS first, so it reads 0 lines of 0 characters, PLC codes 0);
//   - GetNumCharacters returns 0; list getters leave the list empty;
//   - every IsPanel... / HasPanel... test returns false, GetStatusIdDeviceType returns 0.
// Names are matched after trimming blanks, without regard to letter case.
#include "panel/PanelApi.h"

#include <cstdint>
#include <string>
#include <vector>

// Main type of a display model. The value is stored in project files (low byte) and chosen by
// the legacy Q7T31 files (1 and 2), so existing values never change; new models take new values.
enum ENUM_UNITTYPE_MAIN : int32_t {
    UNITTYPE_UNKNOWN = -1,
    // Masters.
    UNITTYPE_QVRA = 0, // tape communication only
    UNITTYPE_QVRB = 1, // network master without a display of its own
    UNITTYPE_QVRC = 2, // Computer Interface master (default of a new project)
    UNITTYPE_QVRD = 3, // keypad master with dataset keys
    UNITTYPE_QVRE = 4, // Computer Interface master with expander port
    UNITTYPE_QVRF = 5, // master that carries frame rows for its slaves
    UNITTYPE_QVRC_AB = 6, // QVRC with Allen-Bradley interface
    UNITTYPE_QVRD_AB = 7, // QVRD with Allen-Bradley interface
    UNITTYPE_QVRD_MBP = 8, // QVRD with Modicon Modbus Plus interface
    UNITTYPE_QVRC_S908 = 9, // QVRC with Modicon S908 Remote I/O interface
    UNITTYPE_QVRD_GE = 10, // QVRD with GE Genius Remote I/O interface
    // Slave families.
    UNITTYPE_QVRS = 20, // single-colour (red) slaves
    UNITTYPE_QVRN = 21, // numeric-only slaves
    UNITTYPE_QVRG = 26, // tricolor slaves, including the generic slave
};

// Panel number of a model: main type * 256 + sub type.
inline constexpr uint16_t PANELNUM_UNKNOWN = 0xFFFF;
// PLC manufacturer code of a model without a PLC interface.
inline constexpr uint16_t PLC_MFG_NONE = 255;

// The generic slave: measures messages for slaves whose unit is not known.
inline constexpr ENUM_UNITTYPE_MAIN GENERIC_SLAVE_MAIN = UNITTYPE_QVRG;
inline constexpr uint16_t GENERIC_SLAVE_SUB = 5;
inline constexpr const char* GENERIC_SLAVE_MAIN_NAME = "QVRG";
inline constexpr const char* GENERIC_SLAVE_SUB_NAME = "Generic QVR (Tricolor) Slave";

// Status ID device type (first byte of the panel's status reply) of the QVRB/QVRC/QVRD/QVRE
// families; QVRF masters answer STATUSID_DEVICE_QVRF; 0 means "does not answer a status ID".
inline constexpr uint8_t STATUSID_DEVICE_QVRBCDE = 3;
inline constexpr uint8_t STATUSID_DEVICE_QVRF = 4;

// Details of one model, in the order callers read them. Callers clear it before a query.
struct PANELDETAILS {
    ENUM_UNITTYPE_MAIN mainType = UNITTYPE_QVRA;
    uint16_t subType = 0;
    uint16_t lines = 0; // display lines, in 2-inch units
    uint16_t charsPerLine = 0; // characters per line, in 2-inch units
    uint8_t hasColour = 0; // 1: red, green and yellow; 0: every character shows red
    uint8_t numericOnly = 0; // 1: only '0'-'9' are shown, anything else is a blank
    uint8_t isMaster = 0; // 1: master model, 0: slave model
    uint32_t numCharacters = 0; // GetNumCharacters of the model
    uint16_t plcMfgCode = 0; // PLC_MFG_NONE (255) without a PLC interface
    uint16_t plcModelCode = 0;
    std::string mainName; // "QVRG"
    std::string subName; // "Generic QVR (Tricolor) Slave"
    std::string description; // one-line model description
};

// One model as listed by GetAllModels.
struct PANELMODELKEY {
    ENUM_UNITTYPE_MAIN mainType;
    uint16_t subType;
};

class QVRPANEL_API CPanel {
public:
    CPanel();
    virtual ~CPanel();

    // Catalogue version, copied into the project header as the project-format version.
    uint8_t m_VersionMajor;
    uint8_t m_VersionMinor;
    uint8_t m_VersionRevision;

    // Main model names of the masters, in display order (the "QVR (Master)" list). Clears the list.
    void GetMasterPrimaryUnitTypeStrings(std::vector<std::string>& names) const;
    // Main model names of the slave families ("Product Family"), in display order. Clears the list.
    void GetPrimarySlaveUnitTypeStrings(std::vector<std::string>& names) const;
    // Sub type names ("Model") of a main type, in display order. Clears the list.
    void GetSecondaryUnitTypeStrings(std::vector<std::string>& names, ENUM_UNITTYPE_MAIN mainType) const;

    // Main type to main model name ("" when unknown).
    std::string GetPanelMainFromMainType(ENUM_UNITTYPE_MAIN mainType) const;
    // Main model name to main type (UNITTYPE_UNKNOWN when unknown).
    ENUM_UNITTYPE_MAIN GetPanelMainFromMainType(const std::string& mainName) const;
    // Sub type name of a model ("" when unknown).
    std::string GetPanelSubFromMainSubType(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const;

    // One-line description of a model ("" when unknown). An empty sub name means the main model.
    std::string GetPanelDesc(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const;
    std::string GetPanelDesc(const std::string& mainName, const std::string& subName) const;

    // Panel number of a model named by its sub type name or by its description text
    // (PANELNUM_UNKNOWN when neither matches).
    uint16_t GetPanelNumFromDesc(const std::string& desc) const;
    // Panel number of a model (PANELNUM_UNKNOWN when unknown).
    uint16_t GetPanelNumFromMainSub(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const;
    // Main and sub type of a panel number; false (outputs untouched) when unknown.
    bool GetMainSubFromPanelNum(uint16_t panelNum, ENUM_UNITTYPE_MAIN& mainType, uint16_t& subType) const;

    // Number of 2-inch characters the model shows in all (lines * characters per line); 0 when
    // unknown.
    uint16_t GetNumCharacters(uint16_t panelNum) const;

    // Fills the details of a model named by main and sub name (an empty sub name means the main
    // model itself) or by main and sub type. False, details untouched, when unknown.
    bool GetPanelDetails(
        const std::string& mainName, const std::string& subName, PANELDETAILS& details) const;
    bool GetPanelDetails(ENUM_UNITTYPE_MAIN mainType, uint16_t subType, PANELDETAILS& details) const;

    // PLC family name of a master model ("Allen-Bradley"); "" for a model without a PLC
    // interface and for an unknown name.
    std::string GetPLCNameFromPanelMainName(const std::string& mainName) const;

    // Family tests on a main type.
    bool IsPanelQVRA(ENUM_UNITTYPE_MAIN mainType) const; // tape communication only
    bool IsPanelQVRB(ENUM_UNITTYPE_MAIN mainType) const; // never shows messages itself
    bool IsPanelQVRD(ENUM_UNITTYPE_MAIN mainType) const; // has dataset keys
    // Masters built to send framed messages to their slaves. The frame-row option itself is
    // refused only by QVRA and QVRB masters; this test names the family, for lists and reports.
    bool IsPanelQVRF(ENUM_UNITTYPE_MAIN mainType) const;
    bool IsPanelMaster(ENUM_UNITTYPE_MAIN mainType) const;
    bool IsPanelSlave(ENUM_UNITTYPE_MAIN mainType) const;
    // Per-model display tests.
    bool HasPanelColour(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const;
    bool IsPanelNumericOnly(ENUM_UNITTYPE_MAIN mainType, uint16_t subType) const;

    // Device type the master model reports in its status ID reply (0 for QVRA, slaves, unknown).
    uint8_t GetStatusIdDeviceType(ENUM_UNITTYPE_MAIN mainType) const;

    // Every model of the catalogue: masters first, in display order, then the slave families.
    std::vector<PANELMODELKEY> GetAllModels() const;
};
