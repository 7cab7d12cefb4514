#pragma once
// Both ends of a print job that crosses to the print module as plain data (PrintoutModuleApi.h):
// the program turns the open project into a request, the module turns the request back into a
// project of its own and reports its failure into the caller's buffer.
// [UI thread]
#include "document/PrintoutKind.h"
#include "document/PrintoutModuleApi.h"
#include "document/QVRProApp.h"

#include <string>
#include <string_view>
#include <vector>

namespace qvr {

// A request and the bytes it points into; the request stays valid while this value lives and
// is not moved.
class PrintoutJob {
public:
    PrintoutJob() = default;
    PrintoutJob(const PrintoutJob&) = delete;
    PrintoutJob& operator=(const PrintoutJob&) = delete;

    // Encodes the project as its file would hold it; false with `error` set when the project
    // cannot be written as a file (see ProjectFileWriter::encode).
    bool prepare(const CQVRProApp& app, PrintoutKind kind, const std::string& pdfPath, std::string& error);

    const QvrPrintoutRequest& request() const { return m_request; }
    // The module's reason after a failed call.
    std::string error() const { return m_error.data(); }

private:
    std::vector<uint8_t> m_projectFile;
    std::string m_projectName;
    std::string m_pdfPath;
    std::vector<char> m_error;
    QvrPrintoutRequest m_request {};
};

// The module's side: the project the request carries, named as the request names it; false
// with `error` set for a request this module cannot take (an unknown size or kind, a project
// that cannot be read).
bool readPrintoutRequest(
    const QvrPrintoutRequest& request, CQVRProApp& app, PrintoutKind& kind, std::string& error);

// Copies `text` into the request's error buffer, cut to fit and NUL-ended.
void reportPrintoutError(const QvrPrintoutRequest& request, std::string_view text);

} // namespace qvr
