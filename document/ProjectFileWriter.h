#pragma once
// Writes a project as a project file: the eight sections byte for byte, into memory, then to
// disk through a temporary file that replaces the old project file only when the whole new
// one is written and synced (a failed save never loses the old project).
// [UI thread]: one writer per save.
#include "document/ProjectFileContents.h"
#include "project/ProgressSink.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qvr {

// The moment a file is saved, in UTC, as the header stores it.
struct SaveTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    static SaveTime nowUtc();
};

class ProjectFileWriter {
public:
    // `progress` (may be null) sees "Writing message(s) to file." and "Writing message(s)
    // [%d/%d]..." while the messages are written; it must outlive the writer.
    explicit ProjectFileWriter(IProgressSink* progress = nullptr);

    // A fixed saving time (tests); without it each encode takes the current UTC time.
    void setSaveTime(const SaveTime& time)
    {
        m_fixedTime = time;
        m_hasFixedTime = true;
    }

    // The whole file. False, `out` unspecified, when a part cannot be stored without a wrapped
    // length (a description over 253 bytes, a message image over 255 bytes); detail() says which.
    bool encode(const ProjectView& project, std::vector<uint8_t>& out);
    // Encodes and replaces `path` atomically. On failure lastError() is "Error : Error in Saving
    // file", detail() says why, and the file at `path` is untouched.
    bool write(const ProjectView& project, const std::filesystem::path& path);

    // Empty after a success.
    const std::string& lastError() const { return m_lastError; }
    const std::string& detail() const { return m_detail; }

private:
    bool fail(std::string detail);
    bool writeDescription(const CProjectHeader& header, std::vector<uint8_t>& out);
    bool writeMessages(const ProjectView& project, std::vector<uint8_t>& out);

    IProgressSink* m_progress;
    SaveTime m_fixedTime;
    bool m_hasFixedTime = false;
    std::string m_lastError;
    std::string m_detail;
};

} // namespace qvr
