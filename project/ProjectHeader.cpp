/*
 * Sets the defaults of a project head and keeps its bounded fields in range. Reset fills every
 * field, taking the version triple from a default-constructed CPanel. Each checked setter returns
 * false and leaves its field unchanged when the value is out of range.
 */
#include "project/ProjectHeader.h"

void CProjectHeader::Reset()
{
    // A fresh panel is built only to read its version bytes, so a new project carries the
    // catalogue's version.
    const CPanel panel;
    m_signature = kSignature;
    m_programName = kProgramName;
    m_versionMajor = panel.m_VersionMajor;
    m_versionMinor = panel.m_VersionMinor;
    m_versionRevision = panel.m_VersionRevision;
    m_description.clear();
    m_masterMainType = kDefaultMasterMainType;
    m_masterSubType = 0;
    m_memoryOption = kDefaultMemoryOption;
    m_masterGroup = 0;
    m_masterUnit = 1;
}

void CProjectHeader::SetVersion(uint8_t major, uint8_t minor, uint8_t revision)
{
    m_versionMajor = major;
    m_versionMinor = minor;
    m_versionRevision = revision;
}

bool CProjectHeader::SetDescription(std::string description)
{
    if (description.size() > kMaxDescription)
        return false;
    m_description = std::move(description);
    return true;
}

void CProjectHeader::SetMasterModel(ENUM_UNITTYPE_MAIN mainType, uint16_t subType)
{
    m_masterMainType = mainType;
    m_masterSubType = subType;
}

bool CProjectHeader::SetMemoryOption(int32_t option)
{
    if (option < 0 || option >= static_cast<int32_t>(kMemoryOptionKb.size()))
        return false;
    m_memoryOption = option;
    return true;
}

uint32_t CProjectHeader::GetMemoryBytes() const
{
    if (m_memoryOption < 0 || m_memoryOption >= static_cast<int32_t>(kMemoryOptionKb.size()))
        return 0;
    // The default option 1 gives 16 * 1024 = 16384 bytes.
    return kMemoryOptionKb[static_cast<size_t>(m_memoryOption)] * 1024u;
}

bool CProjectHeader::SetMasterGroup(uint32_t group)
{
    // The check comes before the narrowing cast, so 256 is refused instead of wrapping to 0 in the
    // uint8_t.
    if (group > kMaxMasterGroup)
        return false;
    m_masterGroup = static_cast<uint8_t>(group);
    return true;
}

bool CProjectHeader::SetMasterUnit(uint32_t unit)
{
    if (unit > kMaxMasterUnit)
        return false;
    m_masterUnit = static_cast<uint16_t>(unit);
    return true;
}
