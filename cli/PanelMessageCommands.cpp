// `qvrctl send-message FILE.qvr N --to master|slave` (one message of a project to the master,
// which then shows it, or to the slave unit the message names) and `qvrctl upload-driver FILE
// [--plc]` (a driver image in S-records to the panel).
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/PanelSession.h"
#include "cli/ProjectFiles.h"
#include "linkcomm/ProtocolCodes.h"
#include "linkcomm/UploadProgress.h"
#include "message/MessageImageBuilder.h"
#include "project/QVRProApp.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>

namespace qvr::cli {

namespace {

int runSendMessage(CliContext& context, const std::string& file, uint32_t number, const std::string& to)
{
    if (to != "master" && to != "slave")
        return CliContext::usageError("--to must be master or slave");
    if (number > CMessage::kMaxNumber)
        return CliContext::usageError("message numbers are 0 to 65534");
    CQVRProApp app;
    if (!loadProjectFile(context, file, app))
        return kExitFailure;
    const CMessage* message = app.GetMessages().FindByNumber(static_cast<uint16_t>(number));
    if (message == nullptr) {
        context.prompt().Error("Message " + std::to_string(number) + " is not in the project.");
        return kExitFailure;
    }
    PanelSession session(context);
    if (!session.configure(&app.GetSystemAttributes()))
        return kExitUsage;
    MessageImageBuilder builder(app.GetHeader(), app.GetNetwork());
    const std::vector<uint8_t> image = builder.build(*message);
    const uint16_t n = message->GetNumber();
    if (to == "master")
        return session.commands().sendMessageToMaster(n, image).ok() ? kExitOk : kExitFailure;
    const CMessageAttributes& a = message->GetAttributes();
    const auto result = session.commands().sendMessageToSlave(n, static_cast<uint8_t>(a.GetTargetGroup()),
        a.GetTargetUnit(), app.GetSystemAttributes().Serialize(), image);
    return result.ok() ? kExitOk : kExitFailure;
}

// The upload's bar and Cancel through the command's progress sink.
class UploadProgressAdapter final : public IUploadProgress {
public:
    explicit UploadProgressAdapter(IProgressSink& sink)
        : m_sink(sink)
    {
    }
    void setRange(int lower, int upper) override { m_sink.setRange(lower, upper); }
    void setPosition(int position) override { m_sink.setValue(position); }
    void setText(const std::string&) override { }
    bool cancelRequested() override { return m_sink.cancelRequested(); }

private:
    IProgressSink& m_sink;
};

constexpr const char* kTextUploadFailed
    = "The driver image was not uploaded: the file could not be read or the panel did not take a packet.";

int runUploadDriver(CliContext& context, const std::string& file, bool plc)
{
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    PanelLink& link = session.link();
    if (!link.initializeComputerInterface())
        return kExitFailure;
    session.progress().setText(plc ? "Uploading PLC driver..." : "Uploading driver...");
    UploadProgressAdapter progress(session.progress());
    const uint32_t result = link.comm().UploadDriverExecToPanel(file, &progress, plc);
    // The status table has no text for a failed upload; its default ("check the cable") would
    // mislead after a file that could not be opened or read.
    if (result == status::kUploadFailed)
        context.prompt().Error(kTextUploadFailed);
    else
        link.showStatus(result);
    return result == 0 ? kExitOk : kExitFailure;
}

void addPanelMessageCommands(CLI::App& app, CliContext& context)
{
    auto* send = CliContext::addCommand(app, "send-message", "Send one message of a project to the panel");
    auto file = std::make_shared<std::string>();
    auto number = std::make_shared<uint32_t>(0);
    auto to = std::make_shared<std::string>();
    send->add_option("FILE.qvr", *file, "Project file")->required();
    send->add_option("N", *number, "Message number")->required();
    send->add_option("--to", *to, "master (stored, then shown) or slave (the unit the message names)")
        ->required();
    context.setAction(
        send, [&context, file, number, to] { return runSendMessage(context, *file, *number, *to); });

    auto* upload
        = CliContext::addCommand(app, "upload-driver", "Upload a driver image (S-records) to the panel");
    auto image = std::make_shared<std::string>();
    auto plc = std::make_shared<bool>(false);
    upload->add_option("FILE", *image, "S-record file (with --plc, \".PLC\" is appended)")->required();
    upload->add_flag("--plc", *plc, "The PLC variant of the image");
    context.setAction(upload, [&context, image, plc] { return runUploadDriver(context, *image, *plc); });
}

const CommandGroup kPanelMessageGroup(51, "panel-messages", &addPanelMessageCommands);

} // namespace

} // namespace qvr::cli
