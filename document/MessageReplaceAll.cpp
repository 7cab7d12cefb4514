/*
 * Works out Replace All as a plan by running replaceInMessage over every message, applies it to
 * the list as a separate step, and fills the texts for refusals and the summary.
 */
#include "document/MessageReplaceAll.h"

namespace qvr {

namespace {

// The system's texts carry one "%d" and one "%s" at most: filled without printf, so that a
// reason holding '%' is shown as it is.
std::string filled(std::string_view format, const std::string& number, std::string_view text = {})
{
    std::string out(format);
    // Only the first "%d" and then the first "%s" are replaced; the text put in for "%s" is never
    // scanned again, so a '%' in a reason stays as it is.
    if (const size_t at = out.find("%d"); at != std::string::npos)
        out.replace(at, 2, number);
    if (const size_t at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, text);
    return out;
}

} // namespace

std::string refusedMessageText(uint16_t number, std::string_view reason)
{
    return filled(replacetext::kRefusedMessage, std::to_string(number), reason);
}

std::string badReplacementText(std::string_view problem)
{
    // The number is empty; the format holds no "%d", so only the problem is filled in.
    return filled(replacetext::kBadReplacement, {}, problem);
}

std::string ReplaceAllPlan::summaryText() const
{
    std::string out = filled(replacetext::kReplacedCount, std::to_string(changes.size()));
    if (refused.empty())
        return out;
    out += "\n" + filled(replacetext::kRefusedCount, std::to_string(refused.size()));
    for (const ReplaceAllRefusal& refusal : refused)
        out += "\n" + refusedMessageText(refusal.number, refusal.reason);
    return out;
}

ReplaceAllPlan planReplaceAll(const CMessageList& messages, const FindOptions& options,
    std::string_view replacement, MessageChecker& checker)
{
    ReplaceAllPlan plan;
    for (size_t i = 0; i < messages.GetCount(); ++i) {
        const CMessage& message = *messages.GetAt(i);
        MessageReplacement result = replaceInMessage(message, options, replacement, checker);
        // NoMatch results are dropped; the index is the row when the plan is made.
        if (result.status == ReplaceStatus::Replaced)
            plan.changes.push_back({i, std::move(result.message)});
        else if (result.status == ReplaceStatus::Refused)
            plan.refused.push_back({message.GetNumber(), std::move(result.reason)});
    }
    return plan;
}

bool applyReplaceAll(CMessageList& messages, const ReplaceAllPlan& plan)
{
    bool all = true;
    for (const ReplaceAllChange& change : plan.changes)
        all = messages.ReplaceAt(change.index, change.message) && all;
    return all;
}

} // namespace qvr
