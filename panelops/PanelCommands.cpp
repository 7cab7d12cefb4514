// PanelCommands: the requests of the Communication Progress dialog, the clock and datasets.
#include "panelops/PanelCommands.h"

#include "linkcomm/ProtocolCodes.h"
#include "panelops/PanelCommandTexts.h"

namespace qvr {

namespace {

// Every command attaches the link's bar with this range, and progressRequest sets the same range
// on the sink. setClock, writeDatasets and refreshDatasets also drive the bar to these ends
// directly.
constexpr int kBarLower = 0;
constexpr int kBarUpper = 100;

// The link tells this command's prompt and steps its bar for as long as the object lives;
// what the link had before comes back afterwards.
class LinkAttachment {
public:
    // Saves the link's current prompt and progress before replacing them, so back-to-back commands
    // each get back whatever was attached before. The bar runs kBarLower-kBarUpper and moves by
    // step.
    LinkAttachment(PanelLink& link, IUserPrompt& prompt, IProgressSink& progress, int step)
        : m_link(link)
        , m_previousPrompt(link.prompt())
        , m_previousProgress(link.attachedProgress())
    {
        m_link.setPrompt(&prompt);
        m_link.attachProgress(&progress, kBarLower, kBarUpper, step);
    }
    // Restores in the reverse of the order set, on every exit from request, including an
    // exception.
    ~LinkAttachment()
    {
        m_link.attachProgress(m_previousProgress);
        m_link.setPrompt(m_previousPrompt);
    }
    // Copying is deleted so that a second destructor cannot restore the saved state twice.
    LinkAttachment(const LinkAttachment&) = delete;
    LinkAttachment& operator=(const LinkAttachment&) = delete;

private:
    PanelLink& m_link;
    IUserPrompt* m_previousPrompt;
    IProgressSink* m_previousProgress;
};

// Reply of the read-datasets request: one unused byte, then four values high byte first.
constexpr std::size_t kDatasetsReplyBytes = 9;
// The write request holds the Destinations flags byte, a zero byte, then the four values high byte
// first.
constexpr std::size_t kDatasetsRequestBytes = 10;

// Byte 0 is skipped; value i comes from bytes 1+2i and 2+2i. For example, 0x01 and 0x02 at
// positions 1 and 2 give values[0] = 0x0102 = 258.
Datasets decodeDatasets(const std::array<uint8_t, kDatasetsReplyBytes>& reply)
{
    Datasets values {};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint16_t>((reply[1 + 2 * i] << 8) | reply[2 + 2 * i]);
    return values;
}

// A failed result carries the link status and a default-constructed value, so a caller never reads
// leftover data.
template<typename T> CommandResult<T> failed(uint32_t status)
{
    return {CommandOutcome::Failed, status, {}};
}

} // namespace

PanelCommands::PanelCommands(PanelLink& link, IUserPrompt& prompt, IProgressSink& progress)
    : m_link(link)
    , m_prompt(prompt)
    , m_progress(progress)
{
}

// Empty spans go to the link as null pointers with length zero. The attachment lasts exactly this
// call, so the link's prompt and progress are back before the caller shows its own message.
uint32_t PanelCommands::request(
    uint8_t code, std::span<const uint8_t> data, std::span<uint8_t> reply, int step)
{
    LinkAttachment attachment(m_link, m_prompt, m_progress, step);
    uint32_t received = 0;
    uint32_t result = m_link.runRequestQuiet(code, false, data.empty() ? nullptr : data.data(),
        static_cast<uint32_t>(data.size()), reply.empty() ? nullptr : reply.data(),
        static_cast<uint32_t>(reply.size()), &received);
    // A reply shorter than the command's fields is no answer to rely on.
    if (result == status::kSuccess && !reply.empty() && received != reply.size())
        result = status::kIncorrectLength;
    // The status is shown whatever it is, including the length mismatch set above.
    m_link.showStatus(result);
    return result;
}

uint32_t PanelCommands::progressRequest(const char* text, uint8_t code, std::span<uint8_t> reply)
{
    // The range and start value are reset on the sink first, so a bar left at 100 by the previous
    // command starts again from 0.
    m_progress.setRange(kBarLower, kBarUpper);
    m_progress.setValue(kBarLower);
    m_progress.setText(text);
    const uint32_t result = request(code, {}, reply);
    // The bar is set to 100 even on failure; the caller decides what else to show.
    m_progress.setValue(kBarUpper);
    return result;
}

// ---- Confirmations ------------------------------------------------------------------------------

bool PanelCommands::confirmDisplayMode()
{
    return m_prompt.AskYesNo(texts::kAskDisplayMode);
}

bool PanelCommands::confirmClearMemory()
{
    // && short-circuits, so the display-mode question is asked only after a Yes to the warning.
    return m_prompt.AskYesNo(texts::kAskClearMemory) && confirmDisplayMode();
}

CommandResult<> PanelCommands::warmStartCommand()
{
    // Nothing is sent unless the answer is Yes; Declined carries status 0.
    return confirmDisplayMode() ? warmStart() : CommandResult<> {CommandOutcome::Declined};
}

CommandResult<StatusId> PanelCommands::statusIdCommand()
{
    return confirmDisplayMode() ? readStatusId() : CommandResult<StatusId> {CommandOutcome::Declined};
}

CommandResult<PanelClockReading> PanelCommands::masterClockCommand()
{
    return confirmDisplayMode() ? readClock() : CommandResult<PanelClockReading> {CommandOutcome::Declined};
}

CommandResult<Datasets> PanelCommands::datasetsCommand()
{
    return confirmDisplayMode() ? readDatasets() : CommandResult<Datasets> {CommandOutcome::Declined};
}

CommandResult<> PanelCommands::clearMemoryCommand()
{
    return confirmClearMemory() ? clearMemory() : CommandResult<> {CommandOutcome::Declined};
}

// ---- Communication Progress requests --------------------------------------------------------------

CommandResult<> PanelCommands::warmStart()
{
    const uint32_t result = progressRequest(texts::kProgressWarmStart, code::kWarmBoot, {});
    return result == status::kSuccess ? CommandResult<> {CommandOutcome::Succeeded}
                                      : failed<std::monostate>(result);
}

CommandResult<StatusId> PanelCommands::readStatusId()
{
    std::array<uint8_t, kStatusIdBytes> reply {};
    const uint32_t result = progressRequest(texts::kProgressStatusId, code::kStatusId, reply);
    if (result != status::kSuccess)
        return failed<StatusId>(result);
    // Status is 0 on success; request has already checked that the reply is exactly kStatusIdBytes
    // long.
    return {CommandOutcome::Succeeded, 0, StatusId::decode(reply)};
}

CommandResult<> PanelCommands::clearMemory()
{
    const uint32_t result = progressRequest(texts::kProgressClearMemory, code::kClearMemory, {});
    if (result != status::kSuccess)
        return failed<std::monostate>(result);
    // The confirmation comes only after the link's status; on failure the link's status message is
    // all that appears.
    m_prompt.Info(texts::kMemoryCleared);
    return {CommandOutcome::Succeeded};
}

CommandResult<PanelClockReading> PanelCommands::readClock()
{
    std::array<uint8_t, kClockBytes> reply {};
    const uint32_t result = progressRequest(texts::kProgressReadClock, code::kReadClock, reply);
    if (result != status::kSuccess)
        return failed<PanelClockReading>(result);
    return {CommandOutcome::Succeeded, 0, PanelClockReading::decode(reply)};
}

CommandResult<Datasets> PanelCommands::readDatasets()
{
    std::array<uint8_t, kDatasetsReplyBytes> reply {};
    const uint32_t result = progressRequest(texts::kProgressReadDatasets, code::kReadDatasets, reply);
    if (result != status::kSuccess)
        return failed<Datasets>(result);
    return {CommandOutcome::Succeeded, 0, decodeDatasets(reply)};
}

// ---- Time and Date dialog ---------------------------------------------------------------------------

CommandResult<std::optional<PanelClockReading>> PanelCommands::setClock(
    const PanelClockReading& clock, bool master)
{
    using Result = CommandResult<std::optional<PanelClockReading>>;
    // The operation lives until setClock returns, so it covers both requests whichever path exits.
    const PanelOperation operation(m_link); // setting and reading back, on one port
    m_progress.setValue(kBarLower);
    const auto bytes = clock.encode();
    // This uses request, not progressRequest: no progress line or range is set, only the bar's two
    // ends.
    const uint32_t result = request(code::kSetClock, bytes, {});
    if (result != status::kSuccess) {
        m_prompt.Error(texts::kSetClockFailed);
        return {CommandOutcome::Failed, result, std::nullopt};
    }
    m_progress.setValue(kBarUpper);
    m_prompt.Info(texts::kClockSet);
    // A slave's clock is not read back, so the value stays nullopt.
    if (!master)
        return {CommandOutcome::Succeeded, 0, std::nullopt};
    std::array<uint8_t, kClockBytes> reply {};
    const uint32_t readResult = request(code::kReadClock, {}, reply);
    if (readResult != status::kSuccess) {
        m_prompt.Error(texts::kClockRefreshFailed);
        // The outcome stays Succeeded because the set worked, but the read's failing status is
        // still returned.
        return Result {CommandOutcome::Succeeded, readResult, std::nullopt};
    }
    return {CommandOutcome::Succeeded, 0, PanelClockReading::decode(reply)};
}

// ---- Datasets dialog ----------------------------------------------------------------------------------

CommandResult<> PanelCommands::writeDatasets(const Datasets& values, Destinations to)
{
    // Byte 0 is the flags byte (master plus slaves gives 3) and byte 1 is zero. The loop fills
    // bytes 2-9 high byte first, so 0x1234 becomes 0x12 0x34.
    std::array<uint8_t, kDatasetsRequestBytes> data {to.flags(), 0x00};
    for (std::size_t i = 0; i < values.size(); ++i) {
        data[2 + 2 * i] = static_cast<uint8_t>(values[i] >> 8);
        data[3 + 2 * i] = static_cast<uint8_t>(values[i] & 0xFF);
    }
    m_progress.setValue(kBarLower);
    const uint32_t result = request(code::kWriteDatasets, data, {});
    if (result != status::kSuccess) {
        m_prompt.Error(texts::kWriteDatasetsFailed);
        return failed<std::monostate>(result);
    }
    // Reached only on success, so a failed write leaves the bar where request left it.
    m_progress.setValue(kBarUpper);
    // The system's text names the master; writes that reach the slaves say so.
    m_prompt.Info(!to.slaves ? texts::kDatasetsWritten
            : to.master      ? texts::kDatasetsWrittenToBoth
                             : texts::kDatasetsWrittenToSlaves);
    return {CommandOutcome::Succeeded};
}

CommandResult<Datasets> PanelCommands::refreshDatasets()
{
    // This sends the same request as readDatasets, but without the Communication Progress line and
    // range, and with the dialog's own failure message.
    m_progress.setValue(kBarLower);
    std::array<uint8_t, kDatasetsReplyBytes> reply {};
    const uint32_t result = request(code::kReadDatasets, {}, reply);
    if (result != status::kSuccess) {
        m_prompt.Error(texts::kReadDatasetsFailed);
        return failed<Datasets>(result);
    }
    m_progress.setValue(kBarUpper);
    return {CommandOutcome::Succeeded, 0, decodeDatasets(reply)};
}

} // namespace qvr
