/*
 * Enforces the per-master model rules on message options. Each non-const getter asks a temporary
 * CPanel whether the master is a QVRA, QVRB or QVRD. It forces the option when that model does not
 * allow it and returns the stored value, which may now be forced, so reading the option changes
 * the record. The const overloads give the same answer without writing. The target and frame-row
 * setters refuse out-of-range values without changing anything.
 */
#include "project/MessageAttributes.h"

void CMessageAttributes::ApplyMasterRules(ENUM_UNITTYPE_MAIN masterMainType)
{
    // The results are discarded; these calls are made only for the coercion they perform.
    GetFrameRowsEnabled(masterMainType);
    GetLogMessage(masterMainType);
    GetEnergizeAlarmRelay(masterMainType);
    GetDisplayOnSlaves(masterMainType);
    // Datasets are numbered from 1, matching the getter's range check.
    for (int dataset = 1; dataset <= kDatasetCount; ++dataset)
        GetDatasetKeyDisabled(dataset, masterMainType);
    // The image reads "Display this message on Master" too, and a QVRB never shows a message.
    GetSuppressOnMaster(masterMainType);
}

bool CMessageAttributes::GetEnergizeAlarmRelay(ENUM_UNITTYPE_MAIN masterMainType)
{
    // The option is only ever forced off. On other models the stored value is returned unchanged,
    // and a value forced earlier stays forced even if the master type changes later.
    if (CPanel().IsPanelQVRA(masterMainType))
        m_energizeAlarmRelay = false;
    return m_energizeAlarmRelay;
}

bool CMessageAttributes::GetSuppressOnMaster(ENUM_UNITTYPE_MAIN masterMainType)
{
    if (CPanel().IsPanelQVRB(masterMainType))
        m_suppressOnMaster = true;
    return m_suppressOnMaster;
}

bool CMessageAttributes::GetSuppressOnMaster(ENUM_UNITTYPE_MAIN masterMainType) const
{
    // This gives the same answer as the non-const overload without writing: a QVRB master reads
    // true whatever is stored.
    return CPanel().IsPanelQVRB(masterMainType) || m_suppressOnMaster;
}

bool CMessageAttributes::GetLogMessage(ENUM_UNITTYPE_MAIN masterMainType) const
{
    const CPanel panel;
    return !(panel.IsPanelQVRA(masterMainType) || panel.IsPanelQVRB(masterMainType)) && m_logMessage;
}

bool CMessageAttributes::GetLogMessage(ENUM_UNITTYPE_MAIN masterMainType)
{
    const CPanel panel;
    if (panel.IsPanelQVRA(masterMainType) || panel.IsPanelQVRB(masterMainType))
        m_logMessage = false;
    return m_logMessage;
}

bool CMessageAttributes::GetFrameRowsEnabled(ENUM_UNITTYPE_MAIN masterMainType)
{
    const CPanel panel;
    if (panel.IsPanelQVRA(masterMainType) || panel.IsPanelQVRB(masterMainType))
        m_frameRowsEnabled = false;
    return m_frameRowsEnabled;
}

bool CMessageAttributes::GetDisplayOnSlaves(ENUM_UNITTYPE_MAIN masterMainType)
{
    if (CPanel().IsPanelQVRA(masterMainType))
        m_displayOnSlaves = false;
    return m_displayOnSlaves;
}

bool CMessageAttributes::GetDatasetKeyDisabled(int dataset, ENUM_UNITTYPE_MAIN masterMainType)
{
    if (dataset < 1 || dataset > kDatasetCount)
        return false;
    bool& flag = m_datasetKeyDisabled[static_cast<size_t>(dataset - 1)];
    // The sense is the reverse of the other rules: the flag survives only on a QVRD and is cleared
    // on every other model.
    if (!CPanel().IsPanelQVRD(masterMainType))
        flag = false;
    return flag;
}

bool CMessageAttributes::SetDatasetKeyDisabled(int dataset, bool on)
{
    // The index is checked before conversion, so a bad index neither reads nor writes any element.
    if (dataset < 1 || dataset > kDatasetCount)
        return false;
    m_datasetKeyDisabled[static_cast<size_t>(dataset - 1)] = on;
    return true;
}

bool CMessageAttributes::SetTargetUnit(uint32_t unit)
{
    if (unit > kMaxTargetUnit)
        return false;
    m_targetUnit = static_cast<uint16_t>(unit);
    return true;
}

bool CMessageAttributes::SetTargetGroup(uint32_t group)
{
    if (group > kMaxTargetGroup)
        return false;
    m_targetGroup = static_cast<uint16_t>(group);
    return true;
}

bool CMessageAttributes::SetUpperRow(uint32_t row)
{
    // Each row is checked on its own; nothing here requires the upper row to be at or above the
    // lower row.
    if (row < kMinFrameRow || row > kMaxFrameRow)
        return false;
    m_upperRow = static_cast<uint16_t>(row);
    return true;
}

bool CMessageAttributes::SetLowerRow(uint32_t row)
{
    if (row < kMinFrameRow || row > kMaxFrameRow)
        return false;
    m_lowerRow = static_cast<uint16_t>(row);
    return true;
}
