#pragma once
// The project at a glance: the master model and its PLC, the number of messages, the panel
// memory the project takes against the memory option of its header, and the project's notes.
// One value that the main window, Edit > Project Information, `qvrctl check` and the printout
// all show, so that their figures cannot disagree.
// [UI thread]: built from the open project; afterwards a plain value.
#include "document/QVRProApp.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

struct ProjectSummary {
    std::string masterName; // the catalogue's main model name; empty when the catalogue does not know it
    std::string plcName; // "No PLC", or the PLC family of the master ("PLC associated")
    size_t messageCount = 0;
    uint32_t memoryKb = 0; // the memory option in K; 0 for an option outside the list
    uint64_t bytesUsed = 0; // what a transfer writes into the panel's memory (see message/PanelMemory.h)
    uint64_t bytesAvailable = 0; // the memory option in bytes
    std::string notes; // the header's description, Latin-1 bytes as stored

    // Negative when the project is larger than its memory option.
    int64_t bytesFree() const
    {
        return static_cast<int64_t>(bytesAvailable) - static_cast<int64_t>(bytesUsed);
    }
    bool fitsMemoryOption() const { return bytesUsed <= bytesAvailable; }

    bool operator==(const ProjectSummary&) const = default;
};

// Builds every message image once, in the project's context (master model and network).
ProjectSummary summarizeProject(const CQVRProApp& app);

// "The project needs N bytes of panel memory, more than the M bytes of the project's memory
// option (K K).", or nullopt when the project fits.
std::optional<std::string> memoryOptionProblem(const ProjectSummary& summary);

// One shown line of the summary: a caption and its value, both Latin-1 bytes (the notes are the
// project's own text). Every program lists these in this order with these captions.
struct SummaryLine {
    std::string caption;
    std::string value;
};
// "QVR Master", "PLC", "Messages", "Memory", "Bytes used", "Bytes free", "Notes". An unknown master
// reads "?"; a project over its memory option reads "0 (over by N)" as its free bytes.
std::vector<SummaryLine> summaryLines(const ProjectSummary& summary);

} // namespace qvr
