/*
 * Copying, comparison, reset and the validated setters of a message. The copy constructor carries
 * only the stored fields, and assignment also clears the working fields, so a copied or assigned
 * message starts with no line metrics, a preview step of 0 and no error texts.
 */
#include "project/Message.h"

#include "project/MessageTexts.h"

CMessage::CMessage(const CMessage& other)
{
    copyStoredFields(other);
}

CMessage& CMessage::operator=(const CMessage& other)
{
    // Self-assignment returns early; otherwise the message would lose its own working fields.
    if (this == &other)
        return *this;
    copyStoredFields(other);
    // The metrics and errors describe the old content, so they are dropped along with it.
    m_lineMetrics.clear();
    m_previewStep = 0;
    m_lastError.clear();
    m_lastPropertyError.clear();
    return *this;
}

void CMessage::copyStoredFields(const CMessage& other)
{
    m_number = other.m_number;
    m_text = other.m_text;
    m_dataLogCommand = other.m_dataLogCommand;
    m_chainList = other.m_chainList;
    m_attributes = other.m_attributes;
}

bool CMessage::operator==(const CMessage& other) const
{
    // The number and the chained flag decide first; a chained message never equals an unchained
    // one.
    if (m_number != other.m_number || m_attributes.GetChained() != other.m_attributes.GetChained())
        return false;
    // A chained message's image carries only its chain and the chain's repeat option.
    if (m_attributes.GetChained())
        return m_chainList == other.m_chainList
            && m_attributes.GetChainRepeat() == other.m_attributes.GetChainRepeat();
    return m_text == other.m_text && m_dataLogCommand == other.m_dataLogCommand
        && m_attributes == other.m_attributes;
}

void CMessage::Reset()
{
    *this = CMessage();
}

bool CMessage::SetNumber(int64_t number, bool allowReserved)
{
    // For example, 65535 passes only with allowReserved, while -1 and 65536 always fail.
    const int64_t highest = allowReserved ? kReservedNumber : kMaxNumber;
    if (number < 0 || number > highest) {
        m_lastError = InvalidNumberText(allowReserved);
        return false;
    }
    m_number = static_cast<uint16_t>(number);
    return true;
}

std::string CMessage::InvalidNumberText(bool allowReserved)
{
    return qvr::msgtext::formatMessageText(
        qvr::msgtext::kInvalidNumber, 0, allowReserved ? kReservedNumber : kMaxNumber);
}

void CMessage::SetText(std::string text)
{
    m_text = std::move(text);
    // The old text's metrics no longer apply; an empty set leaves the measuring to the message
    // rules.
    m_lineMetrics.clear();
}

bool CMessage::SetDataLogCommand(uint32_t command)
{
    // The parameter is unsigned, so only the upper bound needs testing.
    if (command > kMaxDataLogCommand)
        return false;
    m_dataLogCommand = static_cast<uint16_t>(command);
    return true;
}
