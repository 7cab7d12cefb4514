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
#include "document/PrintoutRequest.h"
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

// The loaded print module; closed when it goes. RTLD_NODELETE keeps the module, and the Qt Gui
// it brought in, mapped after the close (see PrintoutModuleApi.h: Qt's exit handlers must find
// their code).
class PrintModule {
public:
    PrintModule() = default;
    PrintModule(const PrintModule&) = delete;
    PrintModule& operator=(const PrintModule&) = delete;
    ~PrintModule()
    {
        if (m_handle != nullptr)
            ::dlclose(m_handle);
    }

    // False with the reason in `error` when the module is missing or not this program's.
    bool load(std::string& error)
    {
        const std::filesystem::path bin = programFolder();
        if (bin.empty()) {
            error = "Cannot print: the folder of qvrctl, where its print module lies, is unknown.";
            return false;
        }
        const std::filesystem::path path = (bin / kPrintoutModuleFromBin).lexically_normal();
        m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (m_handle == nullptr) {
            const char* reason = ::dlerror();
            error = "Cannot print: the print module of qvrctl could not be loaded ("
                + std::string(reason ? reason : path.string()) + "). Reinstall the qvrpro package.";
            return false;
        }
        m_entry = reinterpret_cast<QvrPrintoutPdfEntry>(::dlsym(m_handle, kPrintoutPdfEntry));
        if (m_entry == nullptr) {
            error = "Cannot print: " + path.string() + " is not the print module of this qvrctl (it lacks "
                + kPrintoutPdfEntry + "). Reinstall the qvrpro package.";
            return false;
        }
        return true;
    }

    bool print(const PrintoutJob& job) const { return m_entry(&job.request()) == 1; }

private:
    void* m_handle = nullptr;
    QvrPrintoutPdfEntry m_entry = nullptr;
};

int runPrint(const PrintOptions& options, CliContext& context)
{
    CQVRProApp app;
    if (!loadProjectFile(context, options.projectPath, app))
        return kExitFailure;
    std::string error;
    PrintModule module;
    if (!module.load(error)) {
        context.prompt().Error(error);
        return kExitFailure;
    }
    if (!confirmOverwrite(options.pdfPath, context.prompt()))
        return kExitFailure;
    const PrintoutKind kind = options.kind == "messages" ? PrintoutKind::Messages : PrintoutKind::Network;
    PrintoutJob job;
    if (!job.prepare(app, kind, options.pdfPath, error)) {
        context.prompt().Error(error);
        return kExitFailure;
    }
    if (!module.print(job)) {
        context.prompt().Error(job.error());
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
