#pragma once
// The single panel commands: warm start, panel information (status ID), clear memory, read
// and set the clock, write and read the datasets, display a stored message, and send one
// message to the master or to a slave. Each is one or two requests through the panel link on
// the Computer Interface settings; each tells the user through the prompt exactly as the
// program does (the link's status message first, then the command's own message) and returns
// what happened and what was read.
//
// The prompt and the progress sink are the caller's (not owned) and must outlive the object;
// the sink's cancelRequested() aborts a running request. The link's own prompt and progress
// attachment are restored after each command.
// [UI thread]
#include "panelops/PanelClock.h"
#include "panelops/PanelLink.h"
#include "panelops/StatusId.h"
#include "project/ProgressSink.h"
#include "project/SystemAttributes.h"
#include "project/UserPrompt.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace qvr {

enum class CommandOutcome {
    Succeeded,
    Declined, // a confirmation was answered other than Yes; nothing was sent
    Refused, // the input was refused before anything was sent (the message has been shown)
    Failed, // a request failed (its status message and the command's own have been shown)
};

template<typename T = std::monostate> struct CommandResult {
    CommandOutcome outcome = CommandOutcome::Failed;
    uint32_t status = 0; // the link status of the failing request; 0 otherwise
    T value {};
    bool ok() const { return outcome == CommandOutcome::Succeeded; }
};

using Datasets = std::array<uint16_t, 4>;

// Where a displayed message or written datasets go: the flags byte is slaves x 2 + master.
struct Destinations {
    bool master = true;
    bool slaves = false;
    uint8_t flags() const { return static_cast<uint8_t>((slaves ? 2 : 0) | (master ? 1 : 0)); }
};

// The message number typed into the Display Message dialog, checked.
struct DisplayNumberCheck {
    std::optional<uint16_t> number; // set when the text is acceptable
    const char* message = ""; // otherwise the text to show
};

// A message image that fits one request: 0x03 carries the number first (2 bytes), 0x11 the 4
// leading bytes of the system attributes block.
inline constexpr std::size_t kMaxImageToMaster = 238;
inline constexpr std::size_t kMaxImageToSlave = 245;

class PanelCommands {
public:
    PanelCommands(PanelLink& link, IUserPrompt& prompt, IProgressSink& progress);

    // ---- Menu commands with their confirmations ------------------------------------------------
    // "Is the Panel in Display Mode?" first (any answer but Yes: Declined).
    CommandResult<> warmStartCommand();
    CommandResult<StatusId> statusIdCommand();
    CommandResult<PanelClockReading> masterClockCommand();
    CommandResult<Datasets> datasetsCommand();
    // The clear-memory warning, then the display-mode question.
    CommandResult<> clearMemoryCommand();
    bool confirmDisplayMode();
    bool confirmClearMemory();

    // ---- The requests of the Communication Progress dialog ---------------------------------------
    // The progress line is set, the bar runs 0-100 and ends at 100.
    CommandResult<> warmStart(); // 0x04
    CommandResult<StatusId> readStatusId(); // 0x12
    CommandResult<> clearMemory(); // 0x0B; success also shows "Memory has been cleared from QVR"
    CommandResult<PanelClockReading> readClock(); // 0x0C
    CommandResult<Datasets> readDatasets(); // 0x1C (the values are zero unless read)

    // ---- Time and Date dialog ------------------------------------------------------------------
    // 0x0D with the clock; then, for the master, 0x0C again: its reading is the value (nullopt
    // when that read failed, after ERR_COM_08). The outcome is that of the set.
    CommandResult<std::optional<PanelClockReading>> setClock(const PanelClockReading& clock, bool master);

    // ---- Datasets dialog -----------------------------------------------------------------------
    CommandResult<> writeDatasets(const Datasets& values, Destinations to); // 0x10
    CommandResult<Datasets> refreshDatasets(); // 0x1C with the dialog's failure message

    // ---- Display Message on Panel --------------------------------------------------------------
    // Trimmed; empty, non-decimal, or above the highest message number 65534: refused.
    static DisplayNumberCheck checkDisplayNumber(const std::string& text);
    CommandResult<> displayMessage(const std::string& numberText, Destinations to); // 0x01

    // ---- Sending one message -------------------------------------------------------------------
    // 0x03 with the number and the first L bytes of the image (L its first byte), then 0x01 so
    // the master shows it. An image without a usable length byte, or too long for one request,
    // is refused before anything is sent.
    CommandResult<> sendMessageToMaster(uint16_t number, std::span<const uint8_t> image);
    // 0x11 to the message's group and unit, on the slave line (9600 baud, no parity, one stop
    // bit, XOR), with the first 4 bytes of the system attributes block; written without a
    // reply. The link's settings are restored afterwards, whatever happened.
    CommandResult<> sendMessageToSlave(uint16_t number, uint8_t group, uint16_t unit,
        const SystemAttributesBlock& systemAttributes, std::span<const uint8_t> image);

private:
    // One request with the link attached to this command's prompt and progress (stepped by
    // `step`); a reply must fill `reply` exactly. A failing status has been shown.
    uint32_t request(uint8_t code, std::span<const uint8_t> data, std::span<uint8_t> reply, int step = 1);
    // The same inside the Communication Progress dialog: its line, bar 0-100, 100 at the end.
    uint32_t progressRequest(const char* text, uint8_t code, std::span<uint8_t> reply);
    std::optional<std::span<const uint8_t>> sendableImage(
        uint16_t number, std::span<const uint8_t> image, std::size_t maxLength);

    PanelLink& m_link;
    IUserPrompt& m_prompt;
    IProgressSink& m_progress;
};

} // namespace qvr
