/*
 * Gathers the project's figures into one ProjectSummary, then renders that value as an optional
 * problem sentence and as captioned lines. summarizeProject reads the header, the message list and
 * the network once; memoryOptionProblem and summaryLines work only on the returned value. The
 * free-bytes text and the problem sentence both branch on fitsMemoryOption, so they always agree
 * on whether the project is over its option.
 */
#include "document/ProjectSummary.h"

#include "document/ProjectInfoRules.h"
#include "document/ProjectPlc.h"
#include "message/MessageImageBuilder.h"
#include "message/PanelMemory.h"

#include <cstdio>

namespace qvr {

namespace {

// Our own: the check of a project against the memory option its header names.
constexpr const char* kProjectOverMemoryOptionFormat
    = "The project needs %llu bytes of panel memory, more than the %llu bytes of the project's memory "
      "option (%u K).";

std::string freeBytesText(const ProjectSummary& summary)
{
    if (summary.fitsMemoryOption())
        return std::to_string(summary.bytesFree());
    // Over the option bytesFree is negative and is negated for display: 70000 used against 65536
    // available reads "0 (over by 4464)".
    return "0 (over by " + std::to_string(-summary.bytesFree()) + ")";
}

} // namespace

ProjectSummary summarizeProject(const CQVRProApp& app)
{
    const CProjectHeader& header = app.GetHeader();
    ProjectSummary out;
    out.masterName = masterNameOf(header);
    out.plcName = MasterPlcName(app);
    out.messageCount = app.GetMessages().GetCount();
    // The builder takes the header and network because message images depend on the master model
    // and the slave groups.
    MessageImageBuilder builder(header, app.GetNetwork());
    out.bytesUsed
        = panelmemory::projectBytes(out.messageCount, builder.messageMemoryTotal(app.GetMessages()));
    out.bytesAvailable = header.GetMemoryBytes();
    // Integer division rounds down: 65536 bytes gives 64 K, and 66000 bytes also gives 64 K.
    out.memoryKb = static_cast<uint32_t>(out.bytesAvailable / 1024u);
    out.notes = header.GetDescription();
    return out;
}

std::optional<std::string> memoryOptionProblem(const ProjectSummary& summary)
{
    if (summary.fitsMemoryOption())
        return std::nullopt;
    // The fixed text plus two 20-digit numbers and a 10-digit K fit in 256 bytes; snprintf
    // truncates rather than writing past the buffer.
    char text[256];
    std::snprintf(text, sizeof text, kProjectOverMemoryOptionFormat,
        static_cast<unsigned long long>(summary.bytesUsed),
        static_cast<unsigned long long>(summary.bytesAvailable), static_cast<unsigned>(summary.memoryKb));
    return std::string(text);
}

std::vector<SummaryLine> summaryLines(const ProjectSummary& summary)
{
    return {
        {"QVR Master", summary.masterName.empty() ? std::string("?") : summary.masterName},
        {"PLC", summary.plcName},
        {"Messages", std::to_string(summary.messageCount)},
        {"Memory",
            std::to_string(summary.memoryKb) + " K (" + std::to_string(summary.bytesAvailable) + " bytes)"},
        {"Bytes used", std::to_string(summary.bytesUsed)},
        {"Bytes free", freeBytesText(summary)},
        {"Notes", summary.notes},
    };
}

} // namespace qvr
