// `qvrctl send-message FILE.qvr N --to master|slave` (one message of a project to the master,
// which then shows it, or to the slave unit the message names) and `qvrctl upload-driver FILE
// [--plc]` (a driver image in S-records to the panel).
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/PanelSession.h"
#include "cli/ProjectFiles.h"
#include "document/QVRProApp.h"
#include "linkcomm/ProtocolCodes.h"
#include "linkcomm/UploadProgress.h"
#include "message/MessageImageBuilder.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace qvr::cli {

namespace {

// group and unit are optional so that "not given" stays distinct from 0, which as a unit means
// every unit of the group.
struct SendMessageArgs {
    std::string file;
    uint32_t number = 0;
    std::string to;
    std::optional<uint32_t> group;
    std::optional<uint32_t> unit;
};

// The slave unit a message goes to: --group/--unit, else the unit the message names when it is
// to be shown on slaves. nullopt (after a usage message) when neither says where.
std::optional<std::pair<uint8_t, uint16_t>> slaveTarget(
    const SendMessageArgs& args, CMessage& message, ENUM_UNITTYPE_MAIN masterType)
{
    // Without --group, the message itself must be marked for slaves, otherwise there is nowhere to
    // send it. With --group, the message's own target is ignored.
    CMessageAttributes& a = message.GetAttributes();
    if (!args.group && !a.GetDisplayOnSlaves(masterType)) {
        CliContext::usageError("message " + std::to_string(args.number)
            + " is not to be shown on slaves: name the unit with --group G --unit U");
        return std::nullopt;
    }
    // The group is --group, or else the message's target group.
    const uint32_t group = args.group.value_or(a.GetTargetGroup());
    // --unit needs --group, so the cases are: both given, use them; --group alone, unit 0 (the
    // whole group); neither, the message's target unit. For example, "--group 2" gives (2, 0).
    const uint32_t unit = args.unit.value_or(args.group ? 0 : a.GetTargetUnit());
    return std::make_pair(static_cast<uint8_t>(group), static_cast<uint16_t>(unit));
}

int runSendMessage(CliContext& context, const SendMessageArgs& args)
{
    // The argument checks come first, then the project load and the message lookup, and only then
    // the link. Any mistake is therefore reported before the panel is touched.
    const std::string& to = args.to;
    const uint32_t number = args.number;
    if (to != "master" && to != "slave")
        return CliContext::usageError("--to must be master or slave");
    // CLI11 binds N as uint32_t with no range check, so the range is enforced here. That also
    // makes the uint16_t cast in the lookup below lossless.
    if (number > CMessage::kMaxNumber)
        return CliContext::usageError("message numbers are 0 to 65534");
    if (to == "master" && (args.group || args.unit))
        return CliContext::usageError("--group and --unit name a slave unit: use them with --to slave");
    CQVRProApp app;
    if (!loadProjectFile(context, args.file, app))
        return kExitFailure;
    CMessage* message = app.GetMessages().FindByNumber(static_cast<uint16_t>(number));
    if (message == nullptr) {
        context.prompt().Error("Message " + std::to_string(number) + " is not in the project.");
        return kExitFailure;
    }
    PanelSession session(context);
    // The project's system attributes decide the checksum kind when --checksum is not given.
    if (!session.configure(&app.GetSystemAttributes()))
        return kExitUsage;
    MessageImageBuilder builder(app.GetHeader(), app.GetNetwork());
    // One image serves both destinations; only the slave send also receives the serialized system
    // attributes.
    const std::vector<uint8_t> image = builder.build(*message);
    const uint16_t n = message->GetNumber();
    if (to == "master")
        return session.commands().sendMessageToMaster(n, image).ok() ? kExitOk : kExitFailure;
    // The target is resolved after the link is configured but before anything is sent, so a usage
    // error here leaves the panel untouched.
    const auto target = slaveTarget(args, *message, app.GetMasterMainType());
    if (!target)
        return kExitUsage;
    const auto result = session.commands().sendMessageToSlave(
        n, target->first, target->second, app.GetSystemAttributes().Serialize(), image);
    return result.ok() ? kExitOk : kExitFailure;
}

// The upload's bar and Cancel through the command's progress sink.
class UploadProgressAdapter final : public IUploadProgress {
public:
    // The adapter forwards range, position and Cancel to the session's sink, which turns Ctrl-C
    // into Cancel.
    explicit UploadProgressAdapter(IProgressSink& sink)
        : m_sink(sink)
    {
    }
    void setRange(int lower, int upper) override { m_sink.setRange(lower, upper); }
    void setPosition(int position) override { m_sink.setValue(position); }
    // The upload's own texts are dropped; the sink keeps the text set before the upload started.
    void setText(const std::string&) override { }
    bool cancelRequested() override { return m_sink.cancelRequested(); }

private:
    IProgressSink& m_sink;
};

// This text is used when the upload fault is in the file.
constexpr const char* kTextUploadFileFault
    = "The driver image was not uploaded: the file cannot be uploaded as it is (see above). Nothing was "
      "sent to the panel.";
// This text is used for every other failed upload.
constexpr const char* kTextUploadPanelFault
    = "The driver image was not uploaded: the panel did not take a packet. The file is sound; the panel "
      "holds an unfinished upload.";

// The upload drives the link directly rather than going through PanelCommands, and the link must
// be configured before the operation takes the port.
int runUploadDriver(CliContext& context, const std::string& file, bool plc)
{
    PanelSession session(context);
    if (!session.configure(nullptr))
        return kExitUsage;
    PanelLink& link = session.link();
    const PanelOperation operation(link); // the port locked and open for the whole upload
    if (!link.initializeComputerInterface())
        return kExitFailure;
    // The text is set on the sink here because the adapter discards the texts the upload sends.
    session.progress().setText(plc ? "Uploading PLC driver..." : "Uploading driver...");
    UploadProgressAdapter progress(session.progress());
    // A result of 0 means success. kUploadFailed gets one of the two texts above, and any other
    // code is reported through the link's status table.
    const uint32_t result = link.comm().UploadDriverExecToPanel(file, &progress, plc);
    // The status table has no text for a failed upload; its default ("check the cable") would
    // mislead after a file that could not be opened or read.
    if (result == status::kUploadFailed)
        context.prompt().Error(link.comm().lastUploadFault() == CSerialComm::UploadFault::File
                ? kTextUploadFileFault
                : kTextUploadPanelFault);
    else
        link.showStatus(result);
    return result == 0 ? kExitOk : kExitFailure;
}

void addPanelMessageCommands(CLI::App& app, CliContext& context)
{
    auto* send = CliContext::addCommand(app, "send-message",
        "Send message N of a project to the master (stored, then shown) or to a slave unit.",
        "qvrctl send-message plant.qvr 12 --to master\nqvrctl send-message plant.qvr 12 --to slave --group 1 "
        "--unit 3");
    auto args = std::make_shared<SendMessageArgs>();
    send->add_option("FILE.qvr", args->file, "Project file")->required();
    send->add_option("N", args->number, "Message number")->required();
    send->add_option("--to", args->to,
            "master (stored there, then shown) or slave (the unit the message is addressed to, or the one "
            "--group and --unit name)")
        ->required()
        ->option_text("master|slave");
    // Unlike in preview, --group does not need --unit, so "--group G" alone addresses unit 0 of
    // that group.
    auto* group = send->add_option("--group", args->group, "Group of the slave unit (0-15)")
                      ->check(CLI::Range(0, 15))
                      ->option_text("G");
    // The 0-4095 range lets the value fit in the uint16_t that slaveTarget casts it to.
    send->add_option("--unit", args->unit, "Unit of that group (0-4095; 0: every unit of the group)")
        ->check(CLI::Range(0, 4095))
        ->option_text("U")
        ->needs(group);
    context.setAction(send, [&context, args] { return runSendMessage(context, *args); });

    auto* upload
        = CliContext::addCommand(app, "upload-driver", "Upload a driver image (S-records) to the panel.",
            "qvrctl upload-driver firmware.s19\nqvrctl upload-driver kestrel --plc");
    auto image = std::make_shared<std::string>();
    auto plc = std::make_shared<bool>(false);
    upload->add_option("FILE", *image, "S-record file (with --plc, \".PLC\" is appended)")->required();
    upload->add_flag("--plc", *plc, "The PLC variant of the image");
    context.setAction(upload, [&context, image, plc] { return runUploadDriver(context, *image, *plc); });
}

const CommandGroup kPanelMessageGroup(51, "panel-messages", &addPanelMessageCommands);

} // namespace

} // namespace qvr::cli
