// The printouts as PDF for qvrctl, in a module of their own: qvrctl loads it (and with it Qt
// Gui) only when a command prints. Needs no display: Qt draws on its offscreen platform.
#include "document/PrintoutModuleApi.h"
#include "document/PrintoutRequest.h"
#include "print/ProjectPrintout.h"

#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <type_traits>

namespace {

// Qt's own notes (a missing runtime folder, font substitutions) are not the command's output.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

bool printPdf(const QvrPrintoutRequest& request, std::string& error)
{
    CQVRProApp project;
    PrintoutKind kind = PrintoutKind::Messages;
    if (!qvr::readPrintoutRequest(request, project, kind, error))
        return false;
    // Fonts need a QGuiApplication; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    int argc = 1;
    char name[] = "qvrctl";
    char* argv[] = {name, nullptr};
    QGuiApplication gui(argc, argv);
    return writePrintoutPdf(project, kind, request.pdfPath, error);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int qvrPrintoutPdfV2(const QvrPrintoutRequest* request)
{
    if (request == nullptr)
        return 0;
    std::string error;
    try {
        if (printPdf(*request, error))
            return 1;
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "The print module failed.";
    }
    qvr::reportPrintoutError(*request, error);
    return 0;
}

static_assert(std::is_same_v<decltype(&qvrPrintoutPdfV2), QvrPrintoutPdfEntry>,
    "the entry point must keep the signature qvrctl calls it with");
