// The printouts as PDF for qvrctl, in a module of their own: qvrctl loads it (and with it Qt
// Gui) only when a command prints. Needs no display: Qt draws on its offscreen platform.
#include "document/PrintoutModuleApi.h"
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

} // namespace

extern "C" __attribute__((visibility("default"))) bool qvrPrintoutPdfV1(
    const CQVRProApp& project, PrintoutKind kind, const char* pdfPath, std::string& error)
{
    try {
        // Fonts need a QGuiApplication; the offscreen platform needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quietQtMessages);
        int argc = 1;
        char name[] = "qvrctl";
        char* argv[] = {name, nullptr};
        QGuiApplication gui(argc, argv);
        return writePrintoutPdf(project, kind, pdfPath, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

static_assert(std::is_same_v<decltype(&qvrPrintoutPdfV1), PrintoutPdfEntry>,
    "the entry point must keep the signature qvrctl calls it with");
