#pragma once
// CMessageAttributes: the display and output options of one message, and the defaults that a
// new message starts with. Some options mean nothing on some master models; the getters of
// those options take the master's main type, force the option to what that master allows and
// write the forced value back, so a record read once under a master keeps the coerced values:
//   energize alarm relay   off on a QVRA master
//   suppress on master     on  on a QVRB master (a QVRB never shows messages itself)
//   log message            off on a QVRA or QVRB master
//   frame rows enabled     off on a QVRA or QVRB master
//   display on slaves      off on a QVRA master
//   dataset key disabled   all off unless the master is a QVRD
// ApplyMasterRules does all of them at once; the message image is built after it.
// [UI thread]: a record belongs to one message or to the project's defaults.
#include "panel/Panel.h"
#include "project/Unit.h"

#include <array>
#include <cstdint>

class CMessageAttributes {
public:
    // Ranges of the validated setters.
    static constexpr uint16_t kMaxTargetGroup = CUnit::kMaxGroupNumber;
    static constexpr uint16_t kMaxTargetUnit = CUnit::kMaxUnitNumber;
    static constexpr uint16_t kMinFrameRow = 1;
    static constexpr uint16_t kMaxFrameRow = 8;
    static constexpr int kDatasetCount = 4;

    CMessageAttributes() = default;
    virtual ~CMessageAttributes() = default;
    CMessageAttributes(const CMessageAttributes&) = default;
    CMessageAttributes& operator=(const CMessageAttributes&) = default;
    // Every option compared as stored (no model rules applied).
    bool operator==(const CMessageAttributes&) const = default;

    // Back to the defaults of a new project.
    void Reset() { *this = CMessageAttributes(); }

    // Forces every model-dependent option for this master, in this order: frame rows enabled,
    // log message, energize alarm relay, display on slaves, dataset keys 1..4, suppress on master.
    void ApplyMasterRules(ENUM_UNITTYPE_MAIN masterMainType);

    // Model-dependent options: read through the master's rules (and coerced in place).
    bool GetEnergizeAlarmRelay(ENUM_UNITTYPE_MAIN masterMainType);
    bool GetSuppressOnMaster(ENUM_UNITTYPE_MAIN masterMainType);
    bool GetLogMessage(ENUM_UNITTYPE_MAIN masterMainType);
    bool GetFrameRowsEnabled(ENUM_UNITTYPE_MAIN masterMainType);
    bool GetDisplayOnSlaves(ENUM_UNITTYPE_MAIN masterMainType);
    // dataset 1..4; false for any other index.
    bool GetDatasetKeyDisabled(int dataset, ENUM_UNITTYPE_MAIN masterMainType);
    // "Display this message on Master": the inverse of suppress on master.
    bool GetDisplayOnMaster(ENUM_UNITTYPE_MAIN masterMainType)
    {
        return !GetSuppressOnMaster(masterMainType);
    }
    // The same options read through the master's rules without writing the forced value back:
    // for views that must not change the record they show (the message list's cells, sorting).
    bool GetSuppressOnMaster(ENUM_UNITTYPE_MAIN masterMainType) const;
    bool GetLogMessage(ENUM_UNITTYPE_MAIN masterMainType) const;
    bool GetDisplayOnMaster(ENUM_UNITTYPE_MAIN masterMainType) const
    {
        return !GetSuppressOnMaster(masterMainType);
    }

    void SetEnergizeAlarmRelay(bool on) { m_energizeAlarmRelay = on; }
    void SetSuppressOnMaster(bool on) { m_suppressOnMaster = on; }
    void SetLogMessage(bool on) { m_logMessage = on; }
    void SetFrameRowsEnabled(bool on) { m_frameRowsEnabled = on; }
    void SetDisplayOnSlaves(bool on) { m_displayOnSlaves = on; }
    // dataset 1..4; false (nothing changed) for any other index.
    bool SetDatasetKeyDisabled(int dataset, bool on);

    // Options that hold on every master.
    bool GetScrollingEnabled() const { return m_scrollingEnabled; }
    bool GetScrollLeft() const { return m_scrollLeft; } // false: scrolls upwards
    uint16_t GetBottomLine() const { return m_bottomLine; }
    uint16_t GetTopLine() const { return m_topLine; }
    uint16_t GetScrollLine() const { return m_scrollLine; }
    bool GetRepeatScrolling() const { return m_repeatScrolling; }
    uint16_t GetScrollRate() const { return m_scrollRate; } // 0: the panel's default rate
    bool GetSendToPrinter() const { return m_sendToPrinter; }
    bool GetPrintOnOneLine() const { return m_printOnOneLine; }
    bool GetPrintCrLf() const { return m_printCrLf; }
    bool GetChained() const { return m_chained; }
    bool GetChainRepeat() const { return m_chainRepeat; }
    bool GetClearDisplay() const { return m_clearDisplay; }
    bool GetCenter() const { return m_center; }
    bool GetBlink() const { return m_blink; }
    uint16_t GetTargetUnit() const { return m_targetUnit; } // 0: all units of the group
    uint16_t GetTargetGroup() const { return m_targetGroup; }
    uint16_t GetUpperRow() const { return m_upperRow; }
    uint16_t GetLowerRow() const { return m_lowerRow; }

    void SetScrollingEnabled(bool on) { m_scrollingEnabled = on; }
    void SetScrollLeft(bool left) { m_scrollLeft = left; }
    // Line numbers and the scroll rate are stored as given; their ranges and the messages that
    // refuse them belong to the message property rules.
    void SetBottomLine(uint16_t line) { m_bottomLine = line; }
    void SetTopLine(uint16_t line) { m_topLine = line; }
    void SetScrollLine(uint16_t line) { m_scrollLine = line; }
    void SetRepeatScrolling(bool on) { m_repeatScrolling = on; }
    void SetScrollRate(uint16_t rate) { m_scrollRate = rate; }
    void SetSendToPrinter(bool on) { m_sendToPrinter = on; }
    void SetPrintOnOneLine(bool on) { m_printOnOneLine = on; }
    void SetPrintCrLf(bool on) { m_printCrLf = on; }
    void SetChained(bool on) { m_chained = on; }
    void SetChainRepeat(bool on) { m_chainRepeat = on; }
    void SetClearDisplay(bool on) { m_clearDisplay = on; }
    void SetCenter(bool on) { m_center = on; }
    void SetBlink(bool on) { m_blink = on; }
    // Validated: false and nothing changed outside 0..4095, 0..15, 1..8.
    bool SetTargetUnit(uint32_t unit);
    bool SetTargetGroup(uint32_t group);
    bool SetUpperRow(uint32_t row);
    bool SetLowerRow(uint32_t row);

private:
    std::array<bool, kDatasetCount> m_datasetKeyDisabled {};
    bool m_scrollingEnabled = false;
    bool m_scrollLeft = true;
    uint16_t m_bottomLine = 1;
    uint16_t m_topLine = 1;
    uint16_t m_scrollLine = 1;
    bool m_repeatScrolling = false;
    uint16_t m_scrollRate = 1;
    bool m_sendToPrinter = false;
    bool m_printOnOneLine = false;
    bool m_printCrLf = false;
    bool m_chained = false;
    bool m_chainRepeat = false;
    bool m_clearDisplay = true;
    bool m_center = false;
    bool m_blink = false;
    bool m_energizeAlarmRelay = false;
    bool m_suppressOnMaster = false;
    bool m_logMessage = false;
    bool m_displayOnSlaves = false;
    uint16_t m_targetUnit = 0;
    uint16_t m_targetGroup = 0;
    bool m_frameRowsEnabled = false;
    uint16_t m_upperRow = 1;
    uint16_t m_lowerRow = 4;
};
