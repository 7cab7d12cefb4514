// `qvrctl print messages|network FILE.qvr --pdf OUT.pdf`: the printout of the program's Print
// command (the message database or the network design) as a PDF file, laid out by the same
// code as the desktop program's. Needs no display. The printing itself lives in the print
// module (document/PrintoutModuleApi.h), loaded here only, so that Qt Gui stays out of every
// other command's start.
#include "base/ProgramFolder.h"
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/OutputPaths.h"
#include "cli/ProjectFiles.h"
#include "document/PrintoutModuleApi.h"
#include "document/QVRProApp.h"

#include <CLI/CLI.hpp>

#include <dlfcn.h>

#include <filesystem>
#include <memory>

namespace qvr::cli {

namespace {

struct PrintOptions {
    std::string kind;
    std::string projectPath;
    std::string pdfPath;
};

// The print module's entry point, or null with the reason in `error`. The module stays loaded
// for the rest of the run: the graphics libraries it brings in register exit handlers.
PrintoutPdfEntry loadPrintoutModule(std::string& error)
{
    const std::filesystem::path bin = programFolder();
    if (bin.empty()) {
        error = "Cannot print: the folder of qvrctl, where its print module lies, is unknown.";
        return nullptr;
    }
    const std::filesystem::path path = (bin / kPrintoutModuleFromBin).lexically_normal();
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = ::dlerror();
        error = "Cannot print: the print module of qvrctl could not be loaded ("
            + std::string(reason ? reason : path.string()) + "). Reinstall the qvrpro package.";
        return nullptr;
    }
    auto* entry = reinterpret_cast<PrintoutPdfEntry>(::dlsym(module, kPrintoutPdfEntry));
    if (!entry) {
        ::dlclose(module);
        error = "Cannot print: " + path.string() + " is not the print module of this qvrctl (it lacks "
            + kPrintoutPdfEntry + "). Reinstall the qvrpro package.";
    }
    return entry;
}

int runPrint(const PrintOptions& options, CliContext& context)
{
    CQVRProApp app;
    if (!loadProjectFile(context, options.projectPath, app))
        return kExitFailure;
    std::string error;
    const PrintoutPdfEntry printPdf = loadPrintoutModule(error);
    if (!printPdf) {
        context.prompt().Error(error);
        return kExitFailure;
    }
    if (!confirmOverwrite(options.pdfPath, context.prompt()))
        return kExitFailure;
    const PrintoutKind kind = options.kind == "messages" ? PrintoutKind::Messages : PrintoutKind::Network;
    if (!printPdf(app, kind, options.pdfPath.c_str(), error)) {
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
