// `qvrctl preview FILE.qvr N --png OUT.png [--ticks K] [--group G --unit U]
//  [--time "YYYY-MM-DD HH:MM:SS"] [--whole] [--sheet K]`: message N as a slave display shows it
// after K timer ticks, saved as a PNG picture (the 480 x 128 field at 1:1, or the whole display).
#include "cli/CliContext.h"
#include "cli/CommandRegistry.h"
#include "cli/OutputPaths.h"
#include "cli/ProjectFiles.h"
#include "document/ProjectFileNames.h"
#include "document/ProjectFlows.h"
#include "document/QVRProApp.h"
#include "message/PngImage.h"
#include "message/PreviewGeometry.h"
#include "message/PreviewSetup.h"
#include "message/PreviewSheet.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

namespace qvr::cli {

namespace {

// Enough ticks for any scrolling cycle; stepping beyond this only repeats.
constexpr int kMaxTicks = 1000000;
// Frames of a sheet: 256 fields make a picture of 480 x 33 788 pixels.
constexpr int kMaxSheetFrames = 256;
// A sheet of whole large displays is limited by its pixels (3 bytes each in memory).
constexpr int64_t kMaxSheetPixels = int64_t(32) << 20;

struct PreviewOptions {
    std::string projectPath;
    int messageNumber = 0;
    std::string pngPath;
    int ticks = 0;
    std::optional<int> group;
    std::optional<int> unit;
    std::string time;
    bool whole = false;
    int sheet = 1;
};

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "YYYY-MM-DD HH:MM:SS" as a clock reading; nullopt when it is not a valid date and time.
std::optional<ClockReading> parseClock(const std::string& text)
{
    ClockReading c;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &c.year, &c.month, &c.day, &c.hour, &c.minute,
            &c.second, &tail)
        != 6)
        return std::nullopt;
    static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (c.month < 1 || c.month > 12 || c.hour > 23 || c.minute > 59 || c.second > 59 || c.hour < 0
        || c.minute < 0 || c.second < 0 || c.year < 0)
        return std::nullopt;
    const int days = kDaysInMonth[c.month - 1] + (c.month == 2 && isLeapYear(c.year) ? 1 : 0);
    if (c.day < 1 || c.day > days)
        return std::nullopt;
    return c;
}

ClockReading clockNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return clockReadingFromTm(local);
}

// The unit whose display is previewed: the one named on the command line (which must exist),
// else the message's own target unit; nullopt for the generic slave. False after an error.
bool chooseUnit(const PreviewOptions& o, const CQVRProApp& app, const CMessage& message,
    std::optional<SlaveAddress>& unit, TerminalPrompt& prompt)
{
    unit = previewStartUnit(message, app.GetMasterMainType());
    if (!o.group)
        return true;
    const auto group = static_cast<uint16_t>(*o.group), number = static_cast<uint16_t>(*o.unit);
    if (!app.GetNetwork().FindGroup(group)) {
        prompt.Error(noSuchGroupText(group));
        return false;
    }
    if (!app.GetNetwork().FindUnit(group, number)) {
        prompt.Error("Unit number " + std::to_string(number) + " is not defined in group "
            + std::to_string(group) + ".");
        return false;
    }
    unit = SlaveAddress {group, number};
    return true;
}

int runPreview(const PreviewOptions& o, const ClockReading& clock, CliContext& context)
{
    TerminalPrompt& prompt = context.prompt();
    CQVRProApp app;
    if (!loadProjectFile(context, o.projectPath, app))
        return kExitFailure;
    const CMessage* message = app.GetMessages().PeekByNumber(static_cast<uint16_t>(o.messageNumber));
    if (!message) {
        prompt.Error("Message " + std::to_string(o.messageNumber) + " is not in the project.");
        return kExitFailure;
    }
    std::optional<SlaveAddress> unit;
    if (!chooseUnit(o, app, *message, unit, prompt))
        return kExitFailure;
    DisplaySimulation simulation = makePreviewSimulation(*message, app.GetMessages(), app.GetNetwork(), unit);
    const PixelSize frame = o.whole ? wholeDisplaySize(simulation.display())
                                    : PixelSize {preview::kFieldWidth, preview::kFieldHeight};
    if (int64_t(frame.width) * (frame.height + kSheetGap) * o.sheet > kMaxSheetPixels) {
        prompt.Error("A sheet of " + std::to_string(o.sheet) + " pictures of " + std::to_string(frame.width)
            + " x " + std::to_string(frame.height) + " pixels is too large; ask for fewer.");
        return kExitFailure;
    }
    for (int i = 0; i < o.ticks; ++i)
        simulation.step();
    const PixelBuffer picture = renderSheet(simulation, clock, o.sheet, o.whole);
    if (!confirmOverwrite(o.pngPath, prompt))
        return kExitFailure;
    std::string error;
    if (!writePngFile(o.pngPath, picture, error)) {
        prompt.Error(error);
        return kExitFailure;
    }
    return kExitOk;
}

void addPreviewCommand(CLI::App& app, CliContext& context)
{
    CLI::App* command = CliContext::addCommand(app, "preview",
        "Save a PNG picture of message N as the display shows it: the 480 x 128 field at 1:1, or the "
        "whole display of a unit with --whole.",
        "qvrctl preview plant.qvr 12 --png msg12.png\nqvrctl preview plant.qvr 12 --png msg12.png --sheet 8");
    auto o = std::make_shared<PreviewOptions>();
    command->add_option("FILE", o->projectPath, "Project file (.qvr)")->required();
    command->add_option("N", o->messageNumber, "Message number")->required()->check(CLI::Range(0, 65534));
    command->add_option("--png", o->pngPath, "Picture to write")->required();
    command->add_option("--ticks", o->ticks, "Timer ticks before the (first) picture, default 0")
        ->check(CLI::Range(0, kMaxTicks));
    auto* group = command->add_option("--group", o->group, "Group of the slave unit whose display is shown")
                      ->check(CLI::Range(0, 15));
    auto* unit = command->add_option("--unit", o->unit, "Unit of that group (0 stands for all its units)")
                     ->check(CLI::Range(0, 4095));
    group->needs(unit);
    unit->needs(group);
    command->add_option("--time", o->time,
        "Clock shown by time and date fields, \"YYYY-MM-DD HH:MM:SS\" "
        "(default: now)");
    command->add_flag("--whole", o->whole, "The whole display of the unit instead of the 480 x 128 field");
    command
        ->add_option("--sheet", o->sheet,
            "Consecutive ticks in one picture, one below the other with a 4-pixel grey gap")
        ->check(CLI::Range(1, kMaxSheetFrames));
    context.setAction(command, [o, &context] {
        ClockReading clock = clockNow();
        if (!o->time.empty()) {
            const std::optional<ClockReading> parsed = parseClock(o->time);
            if (!parsed)
                return CliContext::usageError(
                    "--time wants \"YYYY-MM-DD HH:MM:SS\", not \"" + o->time + "\"");
            clock = *parsed;
        }
        return runPreview(*o, clock, context);
    });
}

const CommandGroup kPreviewGroup(60, "preview", &addPreviewCommand);

} // namespace

} // namespace qvr::cli
