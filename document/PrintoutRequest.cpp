/*
 * Builds the plain C print request on the caller's side and reads it back inside the print module.
 * PrintoutJob owns the encoded project, name, path and error buffer its request points into, so
 * the job must outlive the request's use and not be prepared again meanwhile.
 */
#include "document/PrintoutRequest.h"

#include "document/ProjectFileReader.h"
#include "document/ProjectFileWriter.h"
#include "document/ProjectFlows.h"

#include <algorithm>
#include <cstring>

namespace qvr {

namespace {

constexpr size_t kErrorCapacity = 1024;

} // namespace

bool PrintoutJob::prepare(
    const CQVRProApp& app, PrintoutKind kind, const std::string& pdfPath, std::string& error)
{
    ProjectFileWriter writer;
    m_projectFile.clear();
    if (!writer.encode(projectView(app), m_projectFile)) {
        error = "Cannot print: the project cannot be written as a file (" + writer.detail() + ").";
        return false;
    }
    m_projectName = app.GetFileName();
    m_pdfPath = pdfPath;
    // Filled with NULs so the module gets an empty, NUL-ended buffer; errorCapacity below is its
    // whole size.
    m_error.assign(kErrorCapacity, '\0');
    m_request = QvrPrintoutRequest {};
    m_request.size = sizeof(QvrPrintoutRequest);
    m_request.projectFile = m_projectFile.data();
    m_request.projectFileSize = m_projectFile.size();
    m_request.projectName = m_projectName.c_str();
    m_request.kind = static_cast<int32_t>(kind);
    m_request.pdfPath = m_pdfPath.c_str();
    m_request.error = m_error.data();
    m_request.errorCapacity = m_error.size();
    return true;
}

bool readPrintoutRequest(
    const QvrPrintoutRequest& request, CQVRProApp& app, PrintoutKind& kind, std::string& error)
{
    // A smaller size comes from a caller lacking fields; a larger one is accepted, since later
    // fields only append.
    if (request.size < sizeof(QvrPrintoutRequest)) {
        error = "The print request is of an older contract than this print module's.";
        return false;
    }
    // Checked before the cast, so no PrintoutKind value outside the two named ones is made.
    if (request.kind != static_cast<int32_t>(PrintoutKind::Messages)
        && request.kind != static_cast<int32_t>(PrintoutKind::Network)) {
        error
            = "The print request names no printout this module knows (" + std::to_string(request.kind) + ").";
        return false;
    }
    if (request.projectFile == nullptr || request.pdfPath == nullptr) {
        error = "The print request carries no project or no PDF file name.";
        return false;
    }
    kind = static_cast<PrintoutKind>(request.kind);
    ProjectFileContents contents;
    const ProjectReadResult read
        = ProjectFileReader().decode(std::span(request.projectFile, request.projectFileSize), contents);
    if (!read.ok) {
        error = "The print module could not read the project it was given: " + read.error;
        return false;
    }
    applyToProject(std::move(contents), app);
    app.SetFileName(request.projectName != nullptr ? request.projectName : "");
    return true;
}

void reportPrintoutError(const QvrPrintoutRequest& request, std::string_view text)
{
    if (request.error == nullptr || request.errorCapacity == 0)
        return;
    // One byte is kept for the NUL: with capacity 1024, a 2000-byte text is cut to 1023 bytes with
    // the NUL at index 1023. Zero capacity returned above, which keeps capacity - 1 from wrapping.
    const size_t length = std::min(text.size(), request.errorCapacity - 1);
    std::memcpy(request.error, text.data(), length);
    request.error[length] = '\0';
}

} // namespace qvr
