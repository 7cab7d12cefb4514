#pragma once
// Reads a project file into temporary records: every section in its order, each checked for
// its type and for reads that come up short. Nothing is read outside the file's bytes. The
// caller copies the temporaries over the project only when the whole file was read, so a
// failed load changes nothing.
// [UI thread]: one reader per load.
#include "document/ProjectFileContents.h"
#include "project/ProgressSink.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace qvr {

enum class ProjectFileSection {
    None,
    File, // the file could not be opened or read
    Header,
    Description,
    PanelInfo,
    SystemAttributes,
    Network,
    DefaultAttributes,
    TimeOfDay,
    MessageList,
};

struct ProjectReadResult {
    bool ok = false;
    ProjectFileSection failedSection = ProjectFileSection::None;
    // The last-error text of the failed section ("Error : Error in Reading groups").
    std::string error;
    // The header carries a later version than the program's: the caller shows the stop
    // message kLaterRelease (ProjectFileLayout.h) before the error.
    bool laterRelease = false;
    // read() only: the line that says which file and why ("/p/x.qvr: no such file", "...: is a
    // folder", "...: is not a project file"); empty when the section's text says it all.
    std::string detail;
};

// The version the program compares a file's version with (major, minor).
struct ProgramVersion {
    uint8_t major = 0;
    uint8_t minor = 0;

    // The panel catalogue's version: the program's own.
    static ProgramVersion current();
};

class ProjectFileReader {
public:
    // `progress` (may be null) sees "Reading message(s) from file." and "Reading message(s)
    // [%d/%d]..." while the messages are read; it must outlive the reader.
    explicit ProjectFileReader(
        IProgressSink* progress = nullptr, ProgramVersion version = ProgramVersion::current());

    // Reads the file's bytes into `out`, which is first reset to a new project. The header of
    // `out` keeps the program's own signature, name and version; its description and panel
    // information come from the file. On failure `out` holds whatever was read so far and must
    // be dropped.
    ProjectReadResult decode(std::span<const uint8_t> file, ProjectFileContents& out);
    // The same from a file; "Error : Error in Reading file" when it cannot be read.
    ProjectReadResult read(const std::filesystem::path& path, ProjectFileContents& out);

private:
    IProgressSink* m_progress;
    ProgramVersion m_version;
};

} // namespace qvr
