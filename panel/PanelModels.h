#pragma once
// The model table behind CPanel: one row per display model, masters first in display order,
// then the slave families. To add a model, add a row to PanelModels.cpp; main types and sub
// types already stored in projects never change.
// [any thread]: the table is immutable.
#include "panel/Panel.h"

#include <cstdint>
#include <span>

namespace qvr {

enum class PanelFamily : uint8_t { None, QVRA, QVRB, QVRD, QVRF };

struct PanelModel {
    ENUM_UNITTYPE_MAIN mainType;
    uint16_t subType;
    const char* mainName;
    const char* subName;
    const char* description;
    bool isMaster;
    uint16_t lines; // 2-inch units
    uint16_t charsPerLine; // 2-inch units
    bool hasColour;
    bool numericOnly;
    uint16_t plcMfgCode; // PLC_MFG_NONE without a PLC interface
    uint16_t plcModelCode;
    const char* plcName; // "" without a PLC interface
    PanelFamily family;
    uint8_t statusIdDeviceType;
};

// All models, in display order.
QVRPANEL_API std::span<const PanelModel> panelModels();

} // namespace qvr
