// `qvrctl print messages|network FILE.qvr --pdf OUT.pdf`: the printout of the program's Print
// command (the message database or the network design) as a PDF file, laid out by the same
// code as the desktop program's. Needs no display: Qt draws on its offscreen platform.
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/OutputPaths.h"
#include "cli/ProjectFiles.h"
#include "document/QVRProApp.h"
#include "print/ProjectPrintout.h"

#include <CLI/CLI.hpp>

#include <QGuiApplication>

#include <memory>

namespace qvr::cli {

namespace {

struct PrintOptions {
    std::string kind;
    std::string projectPath;
    std::string pdfPath;
};

// Qt's own notes (a missing runtime folder, font substitutions) are not the command's output.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

int runPrint(const PrintOptions& options, CliContext& context)
{
    CQVRProApp app;
    if (!loadProjectFile(context, options.projectPath, app))
        return kExitFailure;
    if (!confirmOverwrite(options.pdfPath, context.prompt()))
        return kExitFailure;
    // Fonts need a QGuiApplication; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    int argc = 1;
    char name[] = "qvrctl";
    char* argv[] = {name, nullptr};
    QGuiApplication gui(argc, argv);
    std::string error;
    const PrintoutKind kind = options.kind == "messages" ? PrintoutKind::Messages : PrintoutKind::Network;
    if (!writePrintoutPdf(app, kind, options.pdfPath, error)) {
        context.prompt().Error(error);
        return kExitFailure;
    }
    return kExitOk;
}

void addPrintCommand(CLI::App& app, CliContext& context)
{
    auto options = std::make_shared<PrintOptions>();
    CLI::App* print = CliContext::addCommand(app, "print",
        "Print the message database or the network design of a project to a PDF file, laid out as the "
        "desktop program prints it. No display is needed.",
        "qvrctl print messages plant.qvr --pdf plant-messages.pdf\n"
        "qvrctl print network plant.qvr --pdf plant-network.pdf");
    print->add_option("WHAT", options->kind, "messages or network")
        ->required()
        ->check(CLI::IsMember({"messages", "network"}));
    print->add_option("FILE.qvr", options->projectPath, "Project file")->required();
    print->add_option("--pdf", options->pdfPath, "PDF file to write")->required()->type_name("OUT.pdf");
    context.setAction(print, [options, &context] { return runPrint(*options, context); });
}

const CommandGroup kPrintGroup(45, "print", &addPrintCommand);

} // namespace

} // namespace qvr::cli
