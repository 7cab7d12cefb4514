// The display models of the catalogue. Descriptions and sub type names are unique and carry no
// comma: the network CSV writes a unit's model as its text without quoting.
#include "panel/PanelModels.h"

#include <array>

namespace qvr {
namespace {

constexpr uint16_t kAllenBradleyMfg = 1, kAllenBradleyModel = 5;
constexpr uint16_t kModbusPlusMfg = 3, kModbusPlusModel = 2;
constexpr uint16_t kS908Mfg = 3, kS908Model = 3;
constexpr uint16_t kGeniusMfg = 2, kGeniusModel = 3;

constexpr const char* kAllenBradley = "Allen-Bradley";
constexpr const char* kModbusPlus = "Modicon ModbusPlus";
constexpr const char* kS908 = "Modicon S908 Remote I/O";
constexpr const char* kGenius = "GE Genius Remote I/O";

constexpr uint8_t kNoStatus = 0;
constexpr uint8_t kBCDE = STATUSID_DEVICE_QVRBCDE;

using F = PanelFamily;

// clang-format off
    constexpr std::array kModels{
        // Masters: one sub type each, 4 lines of 20 characters (QVRB has no display).
        PanelModel{UNITTYPE_QVRA, 0, "QVRA", "QVRA Tape Master",
            "QVRA master 4 x 20 tricolor display with tape communication only",
            true, 4, 20, true, false, PLC_MFG_NONE, 0, "", F::QVRA, kNoStatus},
        PanelModel{UNITTYPE_QVRB, 0, "QVRB", "QVRB Network Master",
            "QVRB network master without display that drives slave units only",
            true, 0, 0, false, false, PLC_MFG_NONE, 0, "", F::QVRB, kBCDE},
        PanelModel{UNITTYPE_QVRC, 0, "QVRC", "QVRC Computer Interface Master",
            "QVRC master 4 x 20 tricolor display with Computer Interface",
            true, 4, 20, true, false, PLC_MFG_NONE, 0, "", F::None, kBCDE},
        PanelModel{UNITTYPE_QVRC_AB, 0, "QVRC-AB", "QVRC Allen-Bradley Master",
            "QVRC master 4 x 20 tricolor display with Allen-Bradley PLC interface",
            true, 4, 20, true, false, kAllenBradleyMfg, kAllenBradleyModel, kAllenBradley, F::None, kBCDE},
        PanelModel{UNITTYPE_QVRC_S908, 0, "QVRC-S908", "QVRC S908 Remote I/O Master",
            "QVRC master 4 x 20 tricolor display with Modicon S908 Remote I/O PLC interface",
            true, 4, 20, true, false, kS908Mfg, kS908Model, kS908, F::None, kBCDE},
        PanelModel{UNITTYPE_QVRD, 0, "QVRD", "QVRD Keypad Master",
            "QVRD master 4 x 20 tricolor display with keypad and dataset keys",
            true, 4, 20, true, false, PLC_MFG_NONE, 0, "", F::QVRD, kBCDE},
        PanelModel{UNITTYPE_QVRD_AB, 0, "QVRD-AB", "QVRD Allen-Bradley Master",
            "QVRD keypad master 4 x 20 tricolor display with Allen-Bradley PLC interface",
            true, 4, 20, true, false, kAllenBradleyMfg, kAllenBradleyModel, kAllenBradley, F::QVRD, kBCDE},
        PanelModel{UNITTYPE_QVRD_MBP, 0, "QVRD-MBP", "QVRD Modbus Plus Master",
            "QVRD keypad master 4 x 20 tricolor display with Modicon Modbus Plus PLC interface",
            true, 4, 20, true, false, kModbusPlusMfg, kModbusPlusModel, kModbusPlus, F::QVRD, kBCDE},
        PanelModel{UNITTYPE_QVRD_GE, 0, "QVRD-GE", "QVRD GE Genius Master",
            "QVRD keypad master 4 x 20 tricolor display with GE Genius Remote I/O PLC interface",
            true, 4, 20, true, false, kGeniusMfg, kGeniusModel, kGenius, F::QVRD, kBCDE},
        PanelModel{UNITTYPE_QVRE, 0, "QVRE", "QVRE Expander Master",
            "QVRE master 4 x 20 tricolor display with Computer Interface and expander port",
            true, 4, 20, true, false, PLC_MFG_NONE, 0, "", F::None, kBCDE},
        PanelModel{UNITTYPE_QVRF, 0, "QVRF", "QVRF Frame Master",
            "QVRF master 4 x 20 tricolor display that sends framed messages to its slaves",
            true, 4, 20, true, false, PLC_MFG_NONE, 0, "", F::QVRF, STATUSID_DEVICE_QVRF},

        // Tricolor slaves; sub type 5 is the generic slave.
        PanelModel{UNITTYPE_QVRG, 5, "QVRG", "Generic QVR (Tricolor) Slave",
            "Generic tricolor slave 4 lines of 20 characters",
            false, 4, 20, true, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRG, 0, "QVRG", "QVRG 1x20 Tricolor Slave",
            "Tricolor slave 1 line of 20 characters",
            false, 1, 20, true, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRG, 1, "QVRG", "QVRG 2x20 Tricolor Slave",
            "Tricolor slave 2 lines of 20 characters",
            false, 2, 20, true, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRG, 2, "QVRG", "QVRG 2x40 Tricolor Slave",
            "Tricolor slave 2 lines of 40 characters",
            false, 2, 40, true, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRG, 3, "QVRG", "QVRG 4x40 Tricolor Slave",
            "Tricolor slave 4 lines of 40 characters",
            false, 4, 40, true, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRG, 4, "QVRG", "QVRG 8x30 Tricolor Slave",
            "Tricolor slave 8 lines of 30 characters",
            false, 8, 30, true, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRG, 6, "QVRG", "QVRG 16x80 Tricolor Slave",
            "Tricolor slave 16 lines of 80 characters",
            false, 16, 80, true, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},

        // Single-colour slaves: every character shows red.
        PanelModel{UNITTYPE_QVRS, 0, "QVRS", "QVRS 1x16 Red Slave",
            "Red slave 1 line of 16 characters",
            false, 1, 16, false, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRS, 1, "QVRS", "QVRS 2x20 Red Slave",
            "Red slave 2 lines of 20 characters",
            false, 2, 20, false, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRS, 2, "QVRS", "QVRS 4x20 Red Slave",
            "Red slave 4 lines of 20 characters",
            false, 4, 20, false, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRS, 3, "QVRS", "QVRS 6x32 Red Slave",
            "Red slave 6 lines of 32 characters",
            false, 6, 32, false, false, PLC_MFG_NONE, 0, "", F::None, kNoStatus},

        // Numeric-only slaves: anything but a digit shows as a blank.
        PanelModel{UNITTYPE_QVRN, 0, "QVRN", "QVRN 1x6 Red Numeric Slave",
            "Red numeric slave 1 line of 6 digits",
            false, 1, 6, false, true, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
        PanelModel{UNITTYPE_QVRN, 1, "QVRN", "QVRN 2x8 Tricolor Numeric Slave",
            "Tricolor numeric slave 2 lines of 8 digits",
            false, 2, 8, true, true, PLC_MFG_NONE, 0, "", F::None, kNoStatus},
    };
// clang-format on

} // namespace

std::span<const PanelModel> panelModels()
{
    return kModels;
}

} // namespace qvr
