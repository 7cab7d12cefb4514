/*
 * Compares the panel's read-back memory with the image a transfer of the project would write, in
 * three passes: system attributes, messages matched by number, then the time-of-day block. Each
 * pass returns at once when the raw bytes are equal. Otherwise it decodes both sides the same way
 * and lets the shared diff functions explain the difference. If decoding finds nothing, it appends
 * one item with both sides as spaced hex. The public entry point first rejects a read back that is
 * too short, damaged or incomplete, then builds the project image and runs the passes in that
 * order.
 */
#include "panelops/PanelCompare.h"

#include "base/HexText.h"
#include "message/MessageImage.h"
#include "panelops/PanelProjectImage.h"
#include "panelops/PanelRecords.h"
#include "project/TodTable.h"

#include <algorithm>
#include <map>
#include <span>

namespace qvr {

namespace {

constexpr const char* kMissingOnPanel = "missing on the panel";
constexpr const char* kOnlyOnPanel = "only on the panel";

// A message as the panel would show it from its image (the project's side goes through the same
// decoding, so only what the image carries is compared).
CMessage messageOf(const PanelMessageRecord& record, ENUM_UNITTYPE_MAIN master)
{
    CMessage message;
    message.SetNumber(record.number);
    // The image is decoded only when it has more than one byte; with zero or one byte the message
    // carries just its number.
    if (record.image.size() > 1)
        decodeMessageImage(record.image, message, master);
    return message;
}

std::string plainOf(const PanelMessageRecord& record, ENUM_UNITTYPE_MAIN master)
{
    return diffPlainText(messageOf(record, master).GetText());
}

void compareAttributes(const CQVRProApp& project, const PanelProjectImage& image, const PanelReadBack& panel,
    std::vector<DiffItem>& out)
{
    const auto& reply = panel.systemAttributesReply;
    SystemAttributesBlock panelBlock {};
    // The size check in comparePanelWithProject guarantees the reply holds the whole block past
    // kOffsetBlock, so this copy stays inside the reply.
    std::copy_n(reply.begin() + panelrecord::kOffsetBlock, panelBlock.size(), panelBlock.begin());
    if (panelBlock == image.block)
        return;
    CSystemAttributes onPanel;
    CSystemAttributes inProject;
    onPanel.Deserialize(panelBlock);
    inProject.Deserialize(image.block);
    // Counting items before and after tells whether the decoded diff explained the byte
    // difference; if it added nothing, the raw bytes are reported instead.
    const size_t before = out.size();
    diffSystemAttributes(onPanel, project.GetHeader(), inProject, project.GetHeader(), out);
    if (out.size() == before)
        out.push_back({DiffArea::SystemAttributes, DiffKind::Changed, {}, "System attributes", "Block bytes",
            bytesToSpacedHex(panelBlock), bytesToSpacedHex(image.block)});
}

void compareMessage(const PanelMessageRecord& onPanel, const PanelMessageRecord& inProject,
    ENUM_UNITTYPE_MAIN master, std::vector<DiffItem>& out)
{
    if (onPanel.image == inProject.image)
        return;
    const size_t before = out.size();
    diffMessages(messageOf(onPanel, master), master, messageOf(inProject, master), master, out);
    if (out.size() == before)
        out.push_back({DiffArea::Message, DiffKind::Changed, onPanel.number,
            "Message " + std::to_string(onPanel.number), "Message image", bytesToSpacedHex(onPanel.image),
            bytesToSpacedHex(inProject.image)});
}

void compareMessages(const std::vector<PanelMessageRecord>& panelRecords, const PanelProjectImage& image,
    ENUM_UNITTYPE_MAIN master, std::vector<DiffItem>& out)
{
    // Keyed by number, so each side comes out in ascending order; a number repeated on one side
    // keeps only its last record.
    std::map<uint16_t, const PanelMessageRecord*> onPanel, inProject;
    for (const auto& r : panelRecords)
        onPanel[r.number] = &r;
    for (const auto& r : image.messages)
        inProject[r.number] = &r;
    auto p = onPanel.begin();
    auto q = inProject.begin();
    // This is a merge of two sorted lists. For example, panel {1,3} and project {1,2} give: 1
    // compared, 2 Added (project only), 3 Removed (panel only).
    while (p != onPanel.end() || q != inProject.end()) {
        // When q is at the end, p cannot also be at the end, because the loop condition requires
        // one of them to remain.
        if (q == inProject.end() || (p != onPanel.end() && p->first < q->first)) {
            out.push_back({DiffArea::Message, DiffKind::Removed, p->first,
                "Message " + std::to_string(p->first), kOnlyOnPanel, plainOf(*p->second, master), {}});
            ++p;
        } else if (p == onPanel.end() || q->first < p->first) {
            out.push_back({DiffArea::Message, DiffKind::Added, q->first,
                "Message " + std::to_string(q->first), kMissingOnPanel, {}, plainOf(*q->second, master)});
            ++q;
        } else {
            compareMessage(*p->second, *q->second, master, out);
            ++p;
            ++q;
        }
    }
}

void compareTimeOfDay(const PanelProjectImage& image, const PanelReadBack& panel, std::vector<DiffItem>& out)
{
    if (image.timeOfDayBlock == panel.timeOfDayReply)
        return;
    CTodMessageList onPanel;
    CTodMessageList inProject;
    decodeTimeOfDayReply(panel.timeOfDayReply, onPanel);
    decodeTimeOfDayReply(image.timeOfDayBlock, inProject);
    const size_t before = out.size();
    diffTimeOfDay(onPanel, inProject, out);
    if (out.size() == before)
        out.push_back({DiffArea::TimeOfDay, DiffKind::Changed, {}, "Time of day", "Block bytes",
            bytesToSpacedHex(panel.timeOfDayReply), bytesToSpacedHex(image.timeOfDayBlock)});
}

} // namespace

std::optional<std::vector<DiffItem>> comparePanelWithProject(
    const CQVRProApp& project, const PanelReadBack& panel, std::string& error)
{
    // When the reply is too short to hold the block, it is decoded only for the error text this
    // sets; the decoded attributes are discarded.
    if (panel.systemAttributesReply.size() < panelrecord::kOffsetBlock + sizeof(SystemAttributesBlock)) {
        CSystemAttributes unused;
        decodeSystemAttributesReply(panel.systemAttributesReply, unused, error);
        return std::nullopt;
    }
    const auto records = splitMessageMemory(panel.messageMemory, error);
    if (!records)
        return std::nullopt;
    // An empty count skips this check; only a count that says the read was incomplete rejects it.
    if (const auto count = countReadBack(panel); count && !count->complete()) {
        error = incompleteReadText(*count);
        return std::nullopt;
    }
    // Built into the same record form as the panel's memory, so equal content compares byte for
    // byte.
    const PanelProjectImage image = buildPanelProjectImage(project);
    const ENUM_UNITTYPE_MAIN master = project.GetMasterMainType();
    std::vector<DiffItem> items;
    compareAttributes(project, image, panel, items);
    compareMessages(*records, image, master, items);
    compareTimeOfDay(image, panel, items);
    return items;
}

} // namespace qvr
