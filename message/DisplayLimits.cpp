#include "message/DisplayLimits.h"

namespace qvr {

DisplayLimitLookup::DisplayLimitLookup(const CNetwork* network)
    : m_network(network)
{
}

DisplayLimits DisplayLimitLookup::forMessage(const CMessageAttributes& attributes, const ModelOptions& model)
{
    if (attributes.GetChained())
        return {};
    if (model.displayOnSlaves)
        return forUnit(attributes.GetTargetGroup(), attributes.GetTargetUnit());
    if (!model.suppressOnMaster)
        return kMasterDisplayLimits;
    return genericSlave();
}

DisplayLimits DisplayLimitLookup::forUnit(uint16_t groupNumber, uint16_t unitNumber)
{
    const CUnit* unit = m_network != nullptr ? m_network->FindUnit(groupNumber, unitNumber) : nullptr;
    if (unit == nullptr)
        return genericSlave();
    return forModel(unit->GetMainType(), unit->GetSubType());
}

DisplayLimits DisplayLimitLookup::forModel(ENUM_UNITTYPE_MAIN mainType, uint16_t subType)
{
    if (const auto limits = catalogueLimits(mainType, subType))
        return *limits;
    // A model this catalogue does not know (a file from a newer program, say) is measured like
    // an unknown unit rather than against a display of no lines at all.
    return genericSlave();
}

DisplayLimits DisplayLimitLookup::genericSlave()
{
    // The catalogue always carries the generic slave; the master's display is the last resort.
    return catalogueLimits(GENERIC_SLAVE_MAIN, GENERIC_SLAVE_SUB).value_or(kMasterDisplayLimits);
}

std::optional<DisplayLimits> DisplayLimitLookup::catalogueLimits(
    ENUM_UNITTYPE_MAIN mainType, uint16_t subType)
{
    for (const KnownModel& known : m_models)
        if (known.mainType == mainType && known.subType == subType)
            return known.limits;
    PANELDETAILS details {};
    std::optional<DisplayLimits> limits;
    if (CPanel().GetPanelDetails(mainType, subType, details))
        limits = DisplayLimits {details.lines, details.charsPerLine};
    m_models.push_back({mainType, subType, limits});
    return limits;
}

} // namespace qvr
